// abt050-report run as users run it: a separate process without a display,
// on database files made by the test, its PDF read back with pdftotext.
#include "KaldoFixture.h"
#include "XlsxReader.h"
#include "OdbcSources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <QElapsedTimer>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Company 1 has three days in March 2026 and an order whose installment
// falls due on the third; company 2 has nothing; company 3 is nobody's; user
// TESTE may see company 1, the program's default user KALDO_DEMO 1 and 2.
const char* const Dados =
    "INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz'), (2, 'Filial'), (3, 'Outra');"
    "INSERT INTO kaldo.permissao_empresa (usuario, codigo_empresa) VALUES ('TESTE', 1), ('KALDO_DEMO', 1), ('KALDO_DEMO', 2);"
    "INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES (1001, 'João da Silva');"
    "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) VALUES"
    " (1, '2026-03-01', 1234.5, 0, NULL, 1234.5),"
    " (1, '2026-03-02', 1000, 0, 0, 1000),"
    " (1, '2026-03-03', 2469, 250, 0, 2219);"
    "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate)"
    " VALUES (7, 1, 1001, 'AB', 1000, '2026-02-27');"
    "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem)"
    " VALUES (7, '2026-03-03', NULL, 25);";

struct Saida {
    int codigo = -1;
    QString erro;
};

} // namespace

class TestAbt050Report : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    QTemporaryDir saida;
    // Ten years of 20,000 orders, made at the first need: the analytic
    // statement over them sorts in temporary files.
    std::unique_ptr<QTemporaryDir> dezAnos_;

    QString dezAnos()
    {
        if (!dezAnos_) {
            dezAnos_ = std::make_unique<QTemporaryDir>();
            QProcess demo;
            demo.start(QStringLiteral(ABT050_DEMO_DB_PATH), {QStringLiteral("--out"), dezAnos_->path(), QStringLiteral("--years"),
                                                             QStringLiteral("10"), QStringLiteral("--orders"), QStringLiteral("20000")});
            if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
                qFatal("abt050-demo-db: %s", demo.readAllStandardError().constData());
        }
        return dezAnos_->path();
    }

    // The program without a display and without a platform chosen for it.
    // `sob`: a program (and its arguments) the run goes under, as strace.
    static void iniciar(QProcess& p, const QStringList& argumentos, const QStringList& ambiente = {},
                        const QStringList& sob = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The site's login is the test's to give.
        for (const char* v : {"ABT050_SETTINGS", "ABT050_USER_NAME", "ABT050_PASSWORD", "ABT050_ROLE_PASSWORD"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        // Qt's runtime folder in a place of its own, not in the run's TMPDIR.
        static const QTemporaryDir execucao;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao.path());
        for (const QString& v : ambiente)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        if (sob.isEmpty())
            p.start(QStringLiteral(ABT050_REPORT_PATH), argumentos);
        else
            p.start(sob.first(), sob.mid(1) + QStringList{QStringLiteral(ABT050_REPORT_PATH)} + argumentos);
    }

    Saida executar(const QStringList& argumentos, const QStringList& ambiente = {})
    {
        QProcess p;
        iniciar(p, argumentos, ambiente);
        return terminar(p);
    }

    static Saida terminar(QProcess& p)
    {
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(120000))
            qFatal("abt050-report did not finish");
        Saida s;
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.erro = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    QString pdf() const { return saida.filePath(QStringLiteral("abt050.pdf")); }

    QStringList argumentos(const QString& empresa, const QString& de, const QString& ate, const QString& forma) const
    {
        return {QStringLiteral("--db"), fx->path(), QStringLiteral("--empresa"), empresa, QStringLiteral("--de"), de,
                QStringLiteral("--ate"), ate, forma, QStringLiteral("--pdf"), pdf()};
    }

    static QString texto(const QString& arquivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("pdftotext failed on %s", qPrintable(arquivo));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QStringList arquivosDaSaida() const { return QDir(saida.path()).entryList(QDir::Files | QDir::Hidden); }

    static QStringList tudoEm(const QString& pasta)
    {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static void gravar(const QString& arquivo, const QByteArray& conteudo, int modo = 0644)
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(arquivo).constData(), mode_t(modo)), 0);
    }

    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
    }

    static int modo(const QString& arquivo)
    {
        struct stat st;
        return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // Twenty years of days for company 1: a report of a few hundred pages.
    void vinteAnos()
    {
        fx->exec(QStringLiteral(
            "WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 7300) "
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, "
            "valor_faturado, caixa_disponivel) SELECT 1, date('2000-01-01', '+' || n || ' day'), n, 1, 2, n - 3 FROM d"));
    }

    // The arguments for the twenty years, writing the PDF, the workbook or
    // both ("pdf", "xlsx", "ambos") to `pdf` and `xlsx`.
    QStringList vinteAnosEm(const QString& saidas, const QString& pdf, const QString& xlsx) const
    {
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/01/2000"), QStringLiteral("31/12/2019"),
                                      QStringLiteral("--sintetico"));
        args.last() = pdf;
        if (saidas == QLatin1String("xlsx"))
            args.remove(args.indexOf(QStringLiteral("--pdf")), 2);
        if (saidas != QLatin1String("pdf"))
            args << QStringLiteral("--xlsx") << xlsx;
        return args;
    }

private slots:
    void init()
    {
        fx = std::make_unique<KaldoFixture>(QStringLiteral("TESTE"), 1);
        fx->exec(QString::fromUtf8(Dados));
        for (const QString& f : tudoEm(saida.path()))
            QFile::remove(saida.filePath(f));
    }

    void cleanup() { fx.reset(); }

    void recusa_data()
    {
        QTest::addColumn<QStringList>("args");   // {db} and {pdf} stand for the fixture's folder and the output
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");

        const QStringList bom{"--db", "{db}", "--empresa", "1", "--de", "01/03/2026", "--ate", "03/03/2026",
                              "--sintetico", "--pdf", "{pdf}"};
        auto sem = [&](const QString& opcao, bool valor = true) {
            QStringList a = bom;
            const int i = a.indexOf(opcao);
            a.remove(i, valor ? 2 : 1);
            return a;
        };
        auto com = [&](const QString& opcao, const QString& valor) {
            QStringList a = bom;
            a[a.indexOf(opcao) + 1] = valor;
            return a;
        };

        QTest::newRow("no --db") << sem("--db") << 2 << "informe exatamente uma das opções --db e --odbc";
        QTest::newRow("no --empresa") << sem("--empresa") << 2 << "--empresa é obrigatório";
        QTest::newRow("no --de") << sem("--de") << 2 << "--de é obrigatório";
        QTest::newRow("neither --pdf nor --xlsx") << sem("--pdf") << 2 << "informe --pdf, --xlsx ou ambos";
        QTest::newRow("--xlsx the same file as --pdf") << bom + QStringList{"--xlsx", "{pdf}"} << 2
                                                       << "--pdf e --xlsx não podem ser o mesmo arquivo";
        QTest::newRow("both to standard output") << com("--pdf", "-") + QStringList{"--xlsx", "-"} << 2
                                                 << "--pdf e --xlsx não podem ser ambos a saída padrão";
        QTest::newRow("--xlsx a link to the PDF") << bom + QStringList{"--xlsx", "{ligacao}"} << 2
                                                  << "--pdf e --xlsx não podem ser o mesmo arquivo";
        QTest::newRow("--xlsx the PDF through a linked folder") << bom + QStringList{"--xlsx", "{pastaLigada}/abt050.pdf"}
                                                                << 2 << "--pdf e --xlsx não podem ser o mesmo arquivo";
        QTest::newRow("--db without a value") << QStringList{bom.mid(2)} + QStringList{"--db"} << 2 << "Faltando valor após '--db'";
        QTest::newRow("company not a number") << com("--empresa", "um") << 2 << "'um' não é um código de empresa";
        QTest::newRow("negative company") << com("--empresa", "-1") << 2 << "não é um código de empresa";
        QTest::newRow("day that does not exist") << com("--de", "31/02/2026") << 2 << "--de: data inválida '31/02/2026'";
        QTest::newRow("ISO date") << com("--ate", "2026-03-03") << 2 << "--ate: data inválida '2026-03-03'";
        QTest::newRow("negative year") << com("--de", "01/01/-2026") << 2 << "--de: data inválida '01/01/-2026'";
        QTest::newRow("year before 1900") << com("--de", "31/12/1899") << 2 << "--de: data inválida '31/12/1899'";
        QTest::newRow("neither form") << sem("--sintetico", false) << 2 << "exatamente uma das opções --sintetico e --analitico";
        QTest::newRow("both forms") << bom + QStringList{"--analitico"} << 2 << "exatamente uma das opções --sintetico e --analitico";
        QTest::newRow("company twice") << bom + QStringList{"--empresa", "2"} << 2 << "--empresa informado mais de uma vez";
        QTest::newRow("unknown option") << bom + QStringList{"--planilha"} << 2 << "Opção desconhecida 'planilha'";
        QTest::newRow("--xlsx without a value") << bom + QStringList{"--xlsx"} << 2 << "Faltando valor após '--xlsx'";
        QTest::newRow("stray argument") << bom + QStringList{"extra"} << 2 << "argumento inesperado 'extra'";
        QTest::newRow("start after end") << com("--de", "04/03/2026") << 2
                                         << "Atenção! A Data Inicial não pode ser maior que a Data Final";
        QTest::newRow("company without rows") << com("--empresa", "2") << 3 << "Não há dados para a Impressão do Relatório! ";
        // Only a company the window would list for the user.
        QStringList analitico = com("--empresa", "42");
        analitico[analitico.indexOf("--sintetico")] = "--analitico";
        QTest::newRow("unknown company, analytic") << analitico << 2 << "o usuário KALDO_DEMO não tem acesso à empresa 42";
        QTest::newRow("nobody's company") << com("--empresa", "3") << 2 << "o usuário KALDO_DEMO não tem acesso à empresa 3";
        QTest::newRow("another user's company") << com("--empresa", "2") + QStringList{"--usuario", "TESTE"} << 2
                                                 << "o usuário TESTE não tem acesso à empresa 2";
        QStringList planilhaAlheia = sem("--pdf");
        planilhaAlheia[planilhaAlheia.indexOf("--empresa") + 1] = "3";
        QTest::newRow("nobody's company, workbook only") << planilhaAlheia + QStringList{"--xlsx", "{pdf}.xlsx"} << 2
                                                         << "o usuário KALDO_DEMO não tem acesso à empresa 3";
        QTest::newRow("all companies") << com("--empresa", "0") << 3 << "Não há dados para a Impressão do Relatório! ";
        QStringList abril = com("--de", "01/04/2026");
        abril[abril.indexOf("--ate") + 1] = "30/04/2026";
        QTest::newRow("period without rows") << abril << 3 << "Não há dados para a Impressão do Relatório! ";
        QTest::newRow("missing database folder") << com("--db", "{db}/nada") << 1 << "não foi possível abrir o banco de dados em";
        QTest::newRow("files that are not databases") << com("--db", "{ruim}") << 1 << "não foi possível abrir o banco de dados em";
        QTest::newRow("output folder missing") << com("--pdf", "{pdf}.d/abt050.pdf") << 1 << "não foi possível gravar";
        // Neither file is written when one of them cannot be.
        QTest::newRow("workbook folder missing, with a PDF") << bom + QStringList{"--xlsx", "{pdf}.d/abt050.xlsx"} << 1
                                                             << "não foi possível gravar";
        QTest::newRow("PDF folder missing, with a workbook")
            << com("--pdf", "{pdf}.d/abt050.pdf") + QStringList{"--xlsx", "{pdf}.xlsx"} << 1 << "não foi possível gravar";
        QStringList soPlanilha = sem("--pdf");
        soPlanilha << "--xlsx" << "{pdf}.xlsx";
        soPlanilha[soPlanilha.indexOf("--empresa") + 1] = "2";
        QTest::newRow("workbook of a company without rows") << soPlanilha << 3 << "Não há dados para a Impressão do Relatório! ";
    }

    void recusa()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        for (QString& a : args)
            a.replace(QStringLiteral("{db}"), fx->path()).replace(QStringLiteral("{pdf}"), pdf());
        // A folder whose schema files hold something else than a database.
        const QString ruim = fx->path() + QStringLiteral("/ruim");
        QVERIFY(QDir().mkpath(ruim));
        for (const QString& schema : kaldo::schemaNames()) {
            QFile f(kaldo::schemaFile(ruim, schema));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        // A link to the PDF (dangling until it is written) and one to its folder.
        const QString ligacao = fx->path() + QStringLiteral("/ligacao.pdf");
        const QString pastaLigada = fx->path() + QStringLiteral("/pasta");
        QVERIFY(QFile::link(pdf(), ligacao));
        QVERIFY(QFile::link(saida.path(), pastaLigada));
        for (QString& a : args)
            a.replace(QStringLiteral("{ruim}"), ruim)
                .replace(QStringLiteral("{ligacao}"), ligacao)
                .replace(QStringLiteral("{pastaLigada}"), pastaLigada);

        const Saida s = executar(args);
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QCOMPARE(s.codigo, codigo);
        QVERIFY2(arquivosDaSaida().isEmpty(), qPrintable(arquivosDaSaida().join(QLatin1Char(' '))));
    }
    void erroDoBancoComoODialogo_data()
    {
        QTest::addColumn<QString>("sql");        // run on the fixture before the program
        QTest::addColumn<QStringList>("linhas"); // what the program tells, line by line

        const QString tecnica = QStringLiteral("Mensagem Técnica: no such table: kaldo_pec.alcada_compra_diaria");
        QTest::newRow("the database's text")
            << "DROP TABLE kaldo_pec.alcada_compra_diaria;"
               "INSERT INTO kaldo.mensagem_erro VALUES ('no such table', 'Tabela inexistente.' || char(10) || 'Avise o suporte.', 1);"
            << QStringList{"Tabela inexistente.", "Avise o suporte.", tecnica};
        QTest::newRow("lookup fails: the raw message, once")
            << "DROP TABLE kaldo_pec.alcada_compra_diaria; DROP TABLE kaldo.mensagem_erro;"
            << QStringList{"no such table: kaldo_pec.alcada_compra_diaria"};
        QTest::newRow("no text of the database's own: the raw message, once")
            << "DROP TABLE kaldo_pec.alcada_compra_diaria;"
            << QStringList{"no such table: kaldo_pec.alcada_compra_diaria"};
    }

    void erroDoBancoComoODialogo()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, linhas);
        fx->exec(sql);
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"),
                                            QStringLiteral("03/03/2026"), QStringLiteral("--sintetico")));
        QStringList esperado;
        for (const QString& l : linhas)
            esperado << QStringLiteral("abt050-report: ") + l;
        QVERIFY2(s.erro.contains(esperado.join(QLatin1Char('\n')) + QLatin1Char('\n')), qPrintable(s.erro));
        // The raw message is told once, as the text or as its detail.
        QVERIFY2(s.erro.count(QStringLiteral("no such table")) == 1, qPrintable(s.erro));
        QCOMPARE(s.codigo, 1);
        QVERIFY(arquivosDaSaida().isEmpty());
    }

    void sintetico()
    {
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                            QStringLiteral("--sintetico"))
                                 + QStringList{QStringLiteral("--usuario"), QStringLiteral("TESTE")});
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QVERIFY2(s.erro.contains(QStringLiteral("3 linhas lidas")) && s.erro.contains(QStringLiteral("gravado ")), qPrintable(s.erro));
        QCOMPARE(arquivosDaSaida(), QStringList{QStringLiteral("abt050.pdf")});

        const QString t = texto(pdf());
        for (const char* esperado : {"Relatório de Caixa Disponível (Síntetico)", "ABT05", "( 01) Matriz",
                                     "01/03/2026 à 03/03/2026", "Usuário: TESTE"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        // The day lines, then TOTAL with the sums of the same rows.
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("03/03/2026\\s+TER\\s+2.469,00\\s+250,00\\s+0,00\\s+250,00\\s+2.219,00"))),
                 qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("01/03/2026\\s+DOM\\s+1.234,50\\s+0,00\\s+0,00\\s+0,00\\s+1.234,50"))),
                 qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(
                     QStringLiteral("TOTAL\\s+4.703,50\\s+250,00\\s+0,00\\s+250,00\\s+4.453,50"))),
                 qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+1\\b"))), qPrintable(t));
    }

    // The chosen report's rows as the export dialog writes them, alone or
    // beside the PDF.
    void planilha_data()
    {
        QTest::addColumn<bool>("comPdf");
        QTest::newRow("workbook only") << false;
        QTest::newRow("workbook and PDF") << true;
    }

    void planilha()
    {
        QFETCH(bool, comPdf);
        const QString xlsx = saida.filePath(QStringLiteral("abt050.xlsx"));
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        if (!comPdf)
            args.remove(args.indexOf(QStringLiteral("--pdf")), 2);
        args << QStringLiteral("--xlsx") << xlsx;
        const Saida s = executar(args);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QCOMPARE(arquivosDaSaida(), comPdf ? (QStringList{QStringLiteral("abt050.pdf"), QStringLiteral("abt050.xlsx")})
                                           : QStringList{QStringLiteral("abt050.xlsx")});
        const xlsxtest::Workbook wb = xlsxtest::readBack(xlsx);
        QCOMPARE(wb.sheets, (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
        QCOMPARE(wb.rows.size(), 4);
        QCOMPARE(wb.rows[0].mid(2, 2), (QStringList{QStringLiteral("s:data_alcada"), QStringLiteral("s:caixa_previsto")}));
        QStringList previstos;
        for (const QStringList& r : wb.rows.mid(1))
            previstos << r.value(3);
        previstos.sort();
        QCOMPARE(previstos, (QStringList{QStringLiteral("n:1000.0"), QStringLiteral("n:1234.5"), QStringLiteral("n:2469.0")}));
    }

    // Codes stay codes and amounts stay money, by the columns' declared
    // types on either engine: the day's first row has a null amount that
    // coalesce() makes an integer 0, which SQLite's ODBC driver then
    // describes as an integer column.
    void planilhaComoORelatorio_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::newRow("native SQLite") << false;
        QTest::newRow("SQLite through ODBC") << true;
    }

    void planilhaComoORelatorio()
    {
        QFETCH(bool, odbc);
        static OdbcSources sources({});
        const QString xlsx = saida.filePath(QStringLiteral("abt050.xlsx"));
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        args.remove(args.indexOf(QStringLiteral("--pdf")), 2);
        args << QStringLiteral("--xlsx") << xlsx;
        if (odbc) {
            args[args.indexOf(QStringLiteral("--db"))] = QStringLiteral("--odbc");
            args[args.indexOf(fx->path())] = OdbcSources::rendition(fx->path());
        }
        const Saida s = executar(args);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        const xlsxtest::Workbook wb = xlsxtest::readBack(xlsx);
        QCOMPARE(wb.rows.size(), 4);
        QCOMPARE(wb.rows[0].mid(0, 2), (QStringList{QStringLiteral("s:id_alcada_compra_diaria"), QStringLiteral("s:codigo_empresa")}));
        QCOMPARE(wb.rows[0].value(5), QStringLiteral("s:valor_faturado"));
        QCOMPARE(wb.rows[1].mid(0, 2), (QStringList{QStringLiteral("n:1.0"), QStringLiteral("n:1.0")}));
        QCOMPARE(wb.rows[1].value(5), QStringLiteral("n:0.0"));
        const QString valor = QStringLiteral("#,##0.00");
        QCOMPARE(wb.secondRowFormats.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(wb.secondRowFormats.mid(3), (QStringList{valor, valor, valor, valor, valor}));
    }

    // The default user: the company line as the window's list shows it to
    // that user. An earlier file is replaced.
    void analitico()
    {
        {
            QFile antigo(pdf());
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("anterior");
        }
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                            QStringLiteral("--analitico")));
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QCOMPARE(arquivosDaSaida(), QStringList{QStringLiteral("abt050.pdf")});

        const QString t = texto(pdf());
        for (const char* esperado : {"Relatório de Caixa Disponível (Analitico)", "ABT05", "( 01) Matriz",
                                     "Usuário: KALDO_DEMO", "OC 7", "Abate: 27/02/2026",
                                     "Pecuarista: 1001 - João da Silva"})
            QVERIFY2(t.contains(QString::fromUtf8(esperado)), esperado);
        // A day with nothing due: its line and one empty detail line.
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("02/03/2026\\s+SEG\\s+1.000,00\\s+0,00\\s+0,00\\s+0,00\\s+1.000,00\\s+0,00\\s+0,00\\n"))),
                 qPrintable(t));
        // The installment of 25 % of 1.000,00 under "Valor Comprado".
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("João da Silva\\s+250,00\\s+0,00"))), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(
                     QStringLiteral("TOTAL\\s+4.703,50\\s+250,00\\s+0,00\\s+250,00\\s+4.453,50"))),
                 qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+1\\b"))), qPrintable(t));
    }

    // An owner's name with a character the report's font lacks, drawn from
    // the face that has it, through --pdf alone (rows read once, forward
    // only): the file is written whole and the name copies back.
    void caracteresEstrangeiros_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("CJK") << QStringLiteral("牛 da Silva");
        QTest::newRow("only in a name-keyed CFF face (STIX)") << QStringLiteral("Fazenda ⌖ da Silva");
        QTest::newRow("only in a CID-keyed CFF face (Noto Sans CJK)") << QStringLiteral("㐂 da Silva");
    }

    void caracteresEstrangeiros()
    {
        QFETCH(QString, nome);
        fx->exec(QStringLiteral("UPDATE kaldo_ven.entidade SET nome = '%1' WHERE id_entidade = 1001").arg(nome));
        // Days enough after the name's for the rows before them to be let
        // go of: a second layout could not read them again.
        fx->exec(QStringLiteral(
            "WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 88) "
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, "
            "valor_faturado, caixa_disponivel) SELECT 1, date('2026-03-04', '+' || n || ' day'), n, 0, 0, n FROM d"));
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("31/05/2026"),
                                            QStringLiteral("--analitico")));
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        const QString t = texto(pdf());
        QVERIFY2(t.contains(QStringLiteral("Pecuarista: 1001 - ") + nome), qPrintable(t));
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf()});
        QVERIFY(qpdf.waitForFinished(60000));
        const QString verificacao = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
        QVERIFY2(qpdf.exitCode() == 0 && !verificacao.contains(QStringLiteral("WARNING")), qPrintable(verificacao));
    }

    // Another program holds a write lock on the database. In WAL mode (the
    // rendition's files) the run reads on without waiting; in rollback-journal
    // mode (a host's database may be) it waits a bounded time, then fails
    // with a clear message and writes nothing.
    void bancoOcupado_data()
    {
        QTest::addColumn<bool>("diario");   // rollback journal, not WAL
        QTest::addColumn<int>("segurarMs");
        QTest::addColumn<QString>("espera");
        QTest::addColumn<int>("codigo");
        QTest::newRow("WAL, held past the wait") << false << 4000 << "300" << 0;
        QTest::newRow("journal, released in time") << true << 500 << "5000" << 0;
        QTest::newRow("journal, held past the wait") << true << 4000 << "300" << 1;
    }

    void bancoOcupado()
    {
        QFETCH(bool, diario);
        QFETCH(int, segurarMs);
        QFETCH(QString, espera);
        QFETCH(int, codigo);
        QTemporaryDir copia;
        QString pasta = fx->path();
        if (diario) {
            for (const QString& esquema : kaldo::schemaNames())
                fx->exec(QStringLiteral("PRAGMA %1.wal_checkpoint(TRUNCATE)").arg(esquema));
            for (const QString& esquema : kaldo::schemaNames())
                QVERIFY(QFile::copy(kaldo::schemaFile(fx->path(), esquema), kaldo::schemaFile(copia.path(), esquema)));
            const auto c = kaldo::openDatabase(copia.path());
            for (const QString& esquema : kaldo::schemaNames())
                data::sqlite::exec(c.get(), QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(esquema));
            pasta = copia.path();
        }
        const auto outro = data::sqlite::open(kaldo::schemaFile(pasta, QStringLiteral("kaldo_pec")), SQLITE_OPEN_READWRITE);
        data::sqlite::exec(outro.get(), QStringLiteral("BEGIN EXCLUSIVE"));
        data::sqlite::exec(outro.get(), QStringLiteral("UPDATE alcada_compra_diaria SET caixa_previsto = caixa_previsto"));
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        args[1] = pasta;
        QProcess p;
        iniciar(p, args, {QStringLiteral("ABT050_BUSY_TIMEOUT_MS=") + espera});
        QTest::qWait(segurarMs);
        data::sqlite::exec(outro.get(), QStringLiteral("ROLLBACK"));
        const Saida s = terminar(p);
        QVERIFY2(s.codigo == codigo, qPrintable(s.erro));
        if (codigo != 0) {
            QVERIFY2(s.erro.contains(QStringLiteral("em uso por outro programa")), qPrintable(s.erro));
            QVERIFY(arquivosDaSaida().isEmpty());
        } else {
            QCOMPARE(arquivosDaSaida(), QStringList{QStringLiteral("abt050.pdf")});
        }
    }

    // A run stopped while it writes leaves no partial report and nothing
    // beside the files or in its temporary folder, even after a hard kill;
    // the earlier files stay whole and the next run writes them.
    void interrompido_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::addColumn<QString>("saidas");   // "pdf", "xlsx" or "ambos"
        QTest::addColumn<QString>("momento");  // the progress line the run is stopped at
        QTest::newRow("Ctrl+C") << int(SIGINT) << "pdf" << "páginas gravadas";
        QTest::newRow("terminate") << int(SIGTERM) << "pdf" << "páginas gravadas";
        QTest::newRow("kill") << int(SIGKILL) << "pdf" << "páginas gravadas";
        QTest::newRow("Ctrl+C, both") << int(SIGINT) << "ambos" << "páginas gravadas";
        // The workbook is written and waits for the PDF.
        QTest::newRow("kill, both, in the PDF") << int(SIGKILL) << "ambos" << "páginas gravadas";
        QTest::newRow("kill, both, in the workbook") << int(SIGKILL) << "ambos" << "linhas exportadas";
        QTest::newRow("kill, workbook") << int(SIGKILL) << "xlsx" << "linhas exportadas";
    }

    void interrompido()
    {
        QFETCH(int, sinal);
        QFETCH(QString, saidas);
        QFETCH(QString, momento);
        vinteAnos();
        const QString xlsx = saida.filePath(QStringLiteral("abt050.xlsx"));
        const QStringList args = vinteAnosEm(saidas, pdf(), xlsx);
        QStringList anteriores;
        if (saidas != QLatin1String("xlsx"))
            anteriores << pdf();
        if (saidas != QLatin1String("pdf"))
            anteriores << xlsx;
        for (const QString& f : anteriores)
            gravar(f, "anterior");
        const QStringList nomes = arquivosDaSaida();
        QTemporaryDir temporaria;
        QProcess p;
        iniciar(p, args, {QStringLiteral("TMPDIR=") + temporaria.path()});
        QString erro;
        QVERIFY(QTest::qWaitFor(
            [&] {
                erro += QString::fromUtf8(p.readAllStandardError());
                return erro.contains(momento) || p.state() == QProcess::NotRunning;
            },
            60000));
        QVERIFY2(p.state() == QProcess::Running, qPrintable(erro));
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(60000));
        erro += QString::fromUtf8(p.readAllStandardError());
        if (sinal != SIGKILL) {
            QCOMPARE(p.exitCode(), 130);
            QVERIFY2(erro.contains(QStringLiteral("interrompido")), qPrintable(erro));
        }
        for (const QString& f : anteriores)
            QCOMPARE(conteudo(f), QByteArray("anterior"));
        QCOMPARE(arquivosDaSaida(), nomes);
        QVERIFY2(tudoEm(temporaria.path()).isEmpty(), qPrintable(tudoEm(temporaria.path()).join(' ')));

        const Saida s = executar(args, {QStringLiteral("TMPDIR=") + temporaria.path()});
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        if (saidas != QLatin1String("xlsx"))
            QVERIFY(texto(pdf()).contains(QStringLiteral("31/12/2019")));
        if (saidas != QLatin1String("pdf"))
            QCOMPARE(xlsxtest::readBack(xlsx).rows.size(), 7302);
        QCOMPARE(arquivosDaSaida(), nomes);
        QVERIFY2(tudoEm(temporaria.path()).isEmpty(), qPrintable(tudoEm(temporaria.path()).join(' ')));
    }

    // Kills at moments spread over whole runs (the queries, the workbook,
    // the PDF, the commit): each leaves the earlier files whole and nothing
    // beside them or in TMPDIR, and the next run writes both.
    void mortoAQualquerMomento_data()
    {
        QTest::addColumn<QString>("saidas");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("workbook") << "xlsx";
        QTest::newRow("both") << "ambos";
    }

    void mortoAQualquerMomento()
    {
#if defined(__SANITIZE_ADDRESS__)
        // A killed run reports nothing to the sanitizer, and a twenty-year
        // run under it takes long: the optimised suite does the killing.
        QSKIP("kills are run by the optimised suite");
#endif
        QFETCH(QString, saidas);
        vinteAnos();
        const QString xlsx = saida.filePath(QStringLiteral("abt050.xlsx"));
        const QStringList args = vinteAnosEm(saidas, pdf(), xlsx);
        QTemporaryDir temporaria;
        const QStringList ambiente{QStringLiteral("TMPDIR=") + temporaria.path()};
        QStringList anteriores;
        if (saidas != QLatin1String("xlsx"))
            anteriores << pdf();
        if (saidas != QLatin1String("pdf"))
            anteriores << xlsx;
        // How long a whole run takes here, to spread the kills over it.
        QElapsedTimer relogio;
        relogio.start();
        const Saida inteira = executar(args, ambiente);
        QVERIFY2(inteira.codigo == 0, qPrintable(inteira.erro));
        const qint64 duracao = relogio.elapsed();
        for (const QString& f : anteriores)
            gravar(f, "anterior");
        const QStringList nomes = arquivosDaSaida();

        constexpr int Mortes = 10;
        for (int i = 0; i < Mortes; ++i) {
            QProcess p;
            iniciar(p, args, ambiente);
            QVERIFY(p.waitForStarted(30000));
            // Once the run has ended its id is 0, which kill() takes as
            // the whole process group: the id is kept from the start.
            const pid_t id = pid_t(p.processId());
            QVERIFY(id > 0);
            QTest::qWait(int(duracao * (2 * i + 1) / (2 * Mortes)));
            if (p.state() == QProcess::Running) {
                ::kill(id, SIGKILL);
                QVERIFY(p.waitForFinished(60000));
            }
            const QString onde = QStringLiteral("kill %1 of %2").arg(i + 1).arg(Mortes);
            for (const QString& f : anteriores) {
                const QByteArray c = conteudo(f);
                QVERIFY2(c == "anterior" || c.startsWith("%PDF") || c.startsWith("PK\x03\x04"), qPrintable(onde));
            }
            // A kill between the link of the whole copy and its rename over
            // the target leaves that copy, named ".NAME.abt050-PID-XXXXXX"
            // beside it (SaveFile.h); the next run removes it.
            QStringList achados = tudoEm(saida.path());
            for (const QString& n : tudoEm(saida.path())) {
                if (!n.startsWith(QLatin1Char('.')) || !n.contains(QLatin1String(".abt050-")))
                    continue;
                const QByteArray c = conteudo(saida.filePath(n));
                QVERIFY2(c.startsWith("%PDF") || c.startsWith("PK\x03\x04"), qPrintable(onde + QLatin1Char(' ') + n));
                achados.removeAll(n);
            }
            QVERIFY2(achados == nomes, qPrintable(onde + QLatin1Char(' ') + tudoEm(saida.path()).join(' ')));
            QVERIFY2(tudoEm(temporaria.path()).isEmpty(), qPrintable(onde + QLatin1Char(' ') + tudoEm(temporaria.path()).join(' ')));
        }
        const Saida s = executar(args, ambiente);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        if (saidas != QLatin1String("xlsx"))
            QVERIFY(texto(pdf()).contains(QStringLiteral("31/12/2019")));
        if (saidas != QLatin1String("pdf"))
            QCOMPARE(xlsxtest::readBack(xlsx).rows.size(), 7302);
        QCOMPARE(tudoEm(saida.path()), nomes);
    }

    // A kill at the commit itself, the moment strace makes the run's Nth
    // rename or link its last: what it leaves is whole (the earlier files,
    // a new PDF beside the earlier workbook, a whole named copy beside a
    // target), and the next run removes the copy a killed run left, but
    // not one a live writer holds.
    void mortoNoCommit_data()
    {
        QTest::addColumn<QString>("chamada");
        QTest::addColumn<int>("vez");
        QTest::addColumn<bool>("comPlanilha");
        QTest::addColumn<QStringList>("copias");   // the named copies left
        QTest::addColumn<bool>("pdfNovo");
        QTest::newRow("at the link") << "linkat" << 1 << false << QStringList{} << false;
        QTest::newRow("at the rename") << "rename,renameat,renameat2" << 1 << false << QStringList{".abt050.pdf."} << false;
        QTest::newRow("at the first of two renames") << "rename,renameat,renameat2" << 1 << true
                                                     << QStringList{".abt050.pdf."} << false;
        QTest::newRow("between the two renames") << "linkat" << 2 << true << QStringList{} << true;
        QTest::newRow("at the second rename") << "rename,renameat,renameat2" << 2 << true
                                              << QStringList{".abt050.xlsx."} << true;
    }

    void mortoNoCommit()
    {
        QFETCH(QString, chamada);
        QFETCH(int, vez);
        QFETCH(bool, comPlanilha);
        QFETCH(QStringList, copias);
        QFETCH(bool, pdfNovo);
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QVERIFY2(!strace.isEmpty(), "strace is installed by scripts/install-deps.sh --tests");
        const QString xlsx = saida.filePath(QStringLiteral("abt050.xlsx"));
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        if (comPlanilha)
            args << QStringLiteral("--xlsx") << xlsx;
        gravar(pdf(), "anterior");
        gravar(xlsx, "anterior");

        QProcess p;
        iniciar(p, args, {},
                {strace, QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                 QStringLiteral("trace=") + chamada, QStringLiteral("-e"),
                 QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(chamada).arg(vez)});
        const Saida morto = terminar(p);
        QVERIFY2(morto.codigo != 0, qPrintable(morto.erro));
        QCOMPARE(conteudo(pdf()).startsWith("%PDF"), pdfNovo);
        QCOMPARE(conteudo(xlsx), QByteArray("anterior"));
        QStringList deixadas;
        for (const QString& nome : tudoEm(saida.path()))
            if (nome != QLatin1String("abt050.pdf") && nome != QLatin1String("abt050.xlsx"))
                deixadas << nome;
        QCOMPARE(deixadas.size(), copias.size());
        for (int i = 0; i < copias.size(); ++i) {
            QVERIFY2(deixadas[i].startsWith(copias[i]), qPrintable(deixadas.join(' ')));
            // Whole: a copy of a PDF is a PDF to its end.
            const QByteArray c = conteudo(saida.filePath(deixadas[i]));
            QVERIFY(c.startsWith("%PDF") || c.startsWith("PK\x03\x04"));
        }

        // Another writer of the same PDF, alive, between its link and its
        // rename: its copy is locked.
        const QString viva = saida.filePath(QStringLiteral(".abt050.pdf.abt050-%1-vIvA01").arg(::getpid()));
        gravar(viva, "%PDF de outro");
        const int trava = ::open(QFile::encodeName(viva).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(trava >= 0);
        const auto soltar = qScopeGuard([&] { ::close(trava); });
        QCOMPARE(::flock(trava, LOCK_EX | LOCK_NB), 0);

        const Saida s = executar(args);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QVERIFY(texto(pdf()).contains(QStringLiteral("03/03/2026")));
        QStringList esperado{QStringLiteral("abt050.pdf"), QStringLiteral("abt050.xlsx"), QFileInfo(viva).fileName()};
        esperado.sort();
        QCOMPARE(tudoEm(saida.path()), esperado);
        QCOMPARE(conteudo(viva), QByteArray("%PDF de outro"));
    }

    // No file of a run ever has a name in TMPDIR, not even for an instant,
    // so no moment of a kill can leave one there: the workbook writer's
    // temporary parts are made without a name.
    void nadaComNomeNoTemporario_data() { mortoAQualquerMomento_data(); }

    void nadaComNomeNoTemporario()
    {
        QFETCH(QString, saidas);
        vinteAnos();
        QTemporaryDir temporaria;
        const int avisos = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(avisos >= 0);
        const auto fechar = qScopeGuard([&] { ::close(avisos); });
        QVERIFY(inotify_add_watch(avisos, QFile::encodeName(temporaria.path()).constData(), IN_CREATE | IN_MOVED_TO) >= 0);
        const Saida s = executar(vinteAnosEm(saidas, pdf(), saida.filePath(QStringLiteral("abt050.xlsx"))),
                                 {QStringLiteral("TMPDIR=") + temporaria.path()});
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QStringList criados;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(avisos, buffer, sizeof buffer)) > 0;)
            for (char* e = buffer; e < buffer + n;) {
                const auto* evento = reinterpret_cast<const inotify_event*>(e);
                criados << QString::fromLocal8Bit(evento->len ? evento->name : "?");
                e += sizeof(inotify_event) + evento->len;
            }
        QVERIFY2(criados.isEmpty(), qPrintable(criados.join(QLatin1Char(' '))));
    }

    // A file named through a link is written through it: the link stays, the
    // file it points to is replaced and keeps its mode; a new file gets the
    // mode the umask gives.
    void ligacoesEModos_data()
    {
        QTest::addColumn<QString>("saidas");
        QTest::addColumn<bool>("ligacao");     // the names in the output folder link to files elsewhere
        QTest::addColumn<int>("modoAnterior"); // 0: no earlier file
        QTest::newRow("PDF through a link") << "pdf" << true << 0604;
        QTest::newRow("workbook through a link") << "xlsx" << true << 0600;
        QTest::newRow("both through links") << "ambos" << true << 0604;
        QTest::newRow("both through dangling links") << "ambos" << true << 0;
        QTest::newRow("both over earlier files") << "ambos" << false << 0604;
        QTest::newRow("both new") << "ambos" << false << 0;
        QTest::newRow("new workbook") << "xlsx" << false << 0;
    }

    void ligacoesEModos()
    {
        QFETCH(QString, saidas);
        QFETCH(bool, ligacao);
        QFETCH(int, modoAnterior);
        const QString alvos = fx->path() + QStringLiteral("/alvos");
        QVERIFY(QDir().mkpath(alvos));
        QStringList nomes;
        if (saidas != QLatin1String("xlsx"))
            nomes << QStringLiteral("abt050.pdf");
        if (saidas != QLatin1String("pdf"))
            nomes << QStringLiteral("abt050.xlsx");
        for (const QString& n : nomes) {
            const QString alvo = ligacao ? QDir(alvos).filePath(n) : saida.filePath(n);
            if (ligacao)
                QVERIFY(QFile::link(alvo, saida.filePath(n)));
            if (modoAnterior)
                gravar(alvo, "anterior", modoAnterior);
        }
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        if (saidas == QLatin1String("xlsx"))
            args.remove(args.indexOf(QStringLiteral("--pdf")), 2);
        if (saidas != QLatin1String("pdf"))
            args << QStringLiteral("--xlsx") << saida.filePath(QStringLiteral("abt050.xlsx"));
        QProcess p;
        p.setChildProcessModifier([] { ::umask(027); });
        iniciar(p, args);
        const Saida s = terminar(p);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));

        QDir pastaSaida(saida.path());
        QCOMPARE(pastaSaida.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), nomes);
        QCOMPARE(tudoEm(alvos), ligacao ? nomes : QStringList());
        for (const QString& n : nomes) {
            QCOMPARE(QFileInfo(saida.filePath(n)).isSymLink(), ligacao);
            const QString alvo = ligacao ? QDir(alvos).filePath(n) : saida.filePath(n);
            QCOMPARE(conteudo(alvo).left(4), n.endsWith(QLatin1String(".pdf")) ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
            QCOMPARE(modo(alvo), modoAnterior ? modoAnterior : 0640);
        }
    }

    // A full disk: the message says so, the earlier files stay whole and
    // nothing is left beside them. A small file system of its own where this
    // user may mount one, else a file size limit on the run. The disk that
    // fills may be the temporary folder's, where the workbook writer keeps
    // its parts: the workbook is then as cut short as on a full target.
    void discoCheio_data()
    {
        QTest::addColumn<QString>("saidas");
        QTest::addColumn<bool>("temporaria");  // the full disk is TMPDIR's, not the targets'
        QTest::newRow("PDF") << "pdf" << false;
        QTest::newRow("workbook") << "xlsx" << false;
        QTest::newRow("both") << "ambos" << false;
        QTest::newRow("workbook, full temporary folder") << "xlsx" << true;
        QTest::newRow("both, full temporary folder") << "ambos" << true;
    }

    void discoCheio()
    {
        QFETCH(QString, saidas);
        QFETCH(bool, temporaria);
        vinteAnos();
        const QString pasta = fx->path() + QStringLiteral("/cheio");
        QVERIFY(QDir().mkpath(pasta));
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), pasta});
        const bool montado = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit
                             && mount.exitCode() == 0;
        const auto desmontar = qScopeGuard([&] {
            if (montado)
                QProcess::execute(QStringLiteral("umount"), {pasta});
        });
        QTemporaryDir outra;
        const QString alvos = temporaria ? saida.path() : pasta;
        const QString pastaTemporaria = temporaria ? pasta : outra.path();
        const QString pdfCheio = alvos + QStringLiteral("/abt050.pdf");
        const QString xlsxCheio = alvos + QStringLiteral("/abt050.xlsx");
        gravar(pdfCheio, "anterior");
        gravar(xlsxCheio, "anterior");
        QProcess p;
        if (!montado)
            p.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limite{64 * 1024, 64 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limite);
            });
        iniciar(p, vinteAnosEm(saidas, pdfCheio, xlsxCheio), {QStringLiteral("TMPDIR=") + pastaTemporaria});
        const Saida s = terminar(p);
        QCOMPARE(s.codigo, 1);
        const QString motivo = montado ? QStringLiteral("disco cheio") : QStringLiteral("arquivo maior que o limite");
        QVERIFY2(s.erro.contains(QStringLiteral("não foi possível gravar")) && s.erro.contains(motivo), qPrintable(s.erro));
        QCOMPARE(conteudo(pdfCheio), QByteArray("anterior"));
        QCOMPARE(conteudo(xlsxCheio), QByteArray("anterior"));
        QCOMPARE(tudoEm(alvos), (QStringList{QStringLiteral("abt050.pdf"), QStringLiteral("abt050.xlsx")}));
        QVERIFY2(tudoEm(pastaTemporaria).isEmpty(), qPrintable(tudoEm(pastaTemporaria).join(' ')));
    }

    // A ten-year analytic report sorts and groups in SQLite's temporary
    // files, in $TMPDIR: when that folder fills while the database's disk has
    // room, the one line told names the folder.
    void pastaTemporariaCheia()
    {
        QTemporaryDir temporaria;
        const QString dados = dezAnos();
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=1m"), QStringLiteral("tmpfs"), temporaria.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("no file system of its own can be mounted here (mount needs root)");
        const auto desmontar = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {temporaria.path()}); });
        const Saida s = executar({QStringLiteral("--db"), dados, QStringLiteral("--empresa"), QStringLiteral("1"),
                                  QStringLiteral("--de"), QStringLiteral("01/01/2017"), QStringLiteral("--ate"),
                                  QStringLiteral("31/12/2026"), QStringLiteral("--analitico"), QStringLiteral("--pdf"), pdf()},
                                 {QStringLiteral("TMPDIR=") + temporaria.path()});
        QCOMPARE(s.codigo, 1);
        const QString linha = QStringLiteral("abt050-report: A pasta temporária \"%1\" está cheia (database or disk is full)\n")
                                  .arg(temporaria.path());
        QVERIFY2(s.erro.endsWith(linha), qPrintable(s.erro));
        QVERIFY2(s.erro.count(QStringLiteral("database or disk is full")) == 1, qPrintable(s.erro));
        QVERIFY(arquivosDaSaida().isEmpty());
    }

    // A kill while SQLite's temporary file still has its name (at SQLite's
    // unlink of it, the run's first) leaves it in the temporary folder; the
    // next run removes it, and nothing else there.
    void mortoComTemporarioDoSqlite()
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QVERIFY2(!strace.isEmpty(), "strace is installed by scripts/install-deps.sh --tests");
        QTemporaryDir temporaria;
        const QStringList ambiente{QStringLiteral("TMPDIR=") + temporaria.path()};
        QStringList args{QStringLiteral("--db"), dezAnos(), QStringLiteral("--empresa"), QStringLiteral("1"),
                         QStringLiteral("--de"), QStringLiteral("01/01/2017"), QStringLiteral("--ate"),
                         QStringLiteral("31/12/2026"), QStringLiteral("--analitico"), QStringLiteral("--pdf"), pdf()};
        QProcess p;
        iniciar(p, args, ambiente,
                {strace, QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                 QStringLiteral("trace=unlink"), QStringLiteral("-e"), QStringLiteral("inject=unlink:signal=SIGKILL:when=1")});
        const Saida morto = terminar(p);
        QVERIFY2(morto.codigo != 0, qPrintable(morto.erro));
        const auto deixados = [&] { return tudoEm(temporaria.path()); };
        const QStringList antes = deixados();
        QVERIFY2(antes.filter(QStringLiteral("etilqs_")).size() == 1, qPrintable(antes.join(' ')));

        // Anything else there is someone else's.
        gravar(QDir(temporaria.path()).filePath(QStringLiteral("etilqs.txt")), "outro");
        args[7] = QStringLiteral("31/01/2017");
        const Saida s = executar(args, ambiente);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QCOMPARE(deixados(), QStringList{QStringLiteral("etilqs.txt")});
    }

    // The program draws with the GUI's painting alone: neither Qt's widgets
    // nor print support (which needs them) is among its libraries, so a
    // server without them runs it.
    void semWidgets()
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(ABT050_REPORT_PATH)});
        QVERIFY(ldd.waitForFinished(30000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString bibliotecas = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(bibliotecas.contains(QStringLiteral("libQt6Gui")), qPrintable(bibliotecas));
        for (const char* proibida : {"libQt6Widgets", "libQt6PrintSupport"})
            QVERIFY2(!bibliotecas.contains(QLatin1String(proibida)), qPrintable(bibliotecas));
    }

    // A name as long as the file system takes is written whole all the same.
    void nomeLongo()
    {
        const QString nome = QString(251, QLatin1Char('r')) + QStringLiteral(".pdf");
        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        args.last() = saida.filePath(nome);
        const Saida s = executar(args);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QCOMPARE(arquivosDaSaida(), QStringList{nome});
        QVERIFY(texto(saida.filePath(nome)).contains(QStringLiteral("TOTAL")));
    }

    // Amounts that are no finite number print as a visible mark, totals
    // included, and the run says so.
    void valorInvalido()
    {
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, "
            "valor_faturado, caixa_disponivel) VALUES (1, '2026-03-04', 'abc', 0, 0, 0), (1, '2026-03-05', 1e999, 0, 0, 0)"));
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("05/03/2026"),
                                            QStringLiteral("--sintetico")));
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QVERIFY2(s.erro.contains(QStringLiteral("atenção")), qPrintable(s.erro));
        const QString t = texto(pdf());
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("04/03/2026\\s+QUA\\s+#ERRO"))), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("05/03/2026\\s+QUI\\s+#ERRO"))), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("TOTAL\\s+#ERRO"))), qPrintable(t));
        QVERIFY(!t.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }

    // The demo tool does not overwrite a database unless told to.
    void demoNaoSobrescreve()
    {
        const auto demo = [&](const QStringList& extra) {
            QProcess p;
            p.start(QStringLiteral(ABT050_DEMO_DB_PATH), QStringList{QStringLiteral("--out"), fx->path()} + extra);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
        };
        const QString antes = fx->scalar(QStringLiteral("select count(*) from kaldo_pec.alcada_compra_diaria"));
        const auto [codigo, erro] = demo({QStringLiteral("--empty")});
        QCOMPARE(codigo, 2);
        QVERIFY2(erro.contains(QStringLiteral("--substituir")), qPrintable(erro));
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from kaldo_pec.alcada_compra_diaria")), antes);
        const auto [codigo2, erro2] = demo({QStringLiteral("--empty"), QStringLiteral("--substituir")});
        QVERIFY2(codigo2 == 0, qPrintable(erro2));
        const auto novo = kaldo::openDatabase(fx->path());
        const auto st = data::sqlite::prepare(novo.get(), QStringLiteral("select count(*) from kaldo_pec.alcada_compra_diaria"));
        QCOMPARE(sqlite3_step(st.get()), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st.get(), 0), 0);
        QVERIFY(QDir(fx->path()).entryList({QStringLiteral(".abt050-demo-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    // A target that is not a regular file (a FIFO a reader waits on, a
    // character device) gets the bytes and stays what it was; one that
    // refuses them (/dev/full) ends the run as a failure. "-" is standard
    // output, which then carries the file and nothing else.
    void alvoQueNaoEArquivo_data()
    {
        QTest::addColumn<QString>("opcao");   // --pdf or --xlsx
        QTest::addColumn<QString>("alvo");    // fifo, null (1,3), full (1,7) or -
        for (const QString& opcao : {QStringLiteral("--pdf"), QStringLiteral("--xlsx")})
            for (const QString& alvo : {QStringLiteral("fifo"), QStringLiteral("null"), QStringLiteral("full"),
                                       QStringLiteral("-")})
                QTest::newRow(qPrintable(opcao + QLatin1Char(' ') + alvo)) << opcao << alvo;
    }

    void alvoQueNaoEArquivo()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, alvo);
        QString destino = alvo;
        const QByteArray no = QFile::encodeName(saida.filePath(alvo));
        if (alvo == QLatin1String("fifo")) {
            destino = saida.filePath(alvo);
            QCOMPARE(::mkfifo(no.constData(), 0600), 0);
        } else if (alvo != QLatin1String("-")) {
            destino = saida.filePath(alvo);
            if (::mknod(no.constData(), S_IFCHR | 0600, makedev(1, alvo == QLatin1String("null") ? 3 : 7)) != 0)
                QSKIP(qPrintable(QStringLiteral("mknod não é permitido aqui: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        }
        const auto tipoDoNo = [&] {
            struct stat st;
            return ::lstat(no.constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : -1;
        };
        const int tipoAntes = tipoDoNo();
        // The FIFO's reader, as a printer's queue would read it. The test
        // holds the FIFO open too, so that the reader never waits for a
        // writer that does not come (a FIFO replaced by a file): it reads to
        // the end once the program has ended and the test let go.
        std::future<QByteArray> leitor;
        int segura = -1;
        if (alvo == QLatin1String("fifo")) {
            segura = ::open(no.constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(segura >= 0);
        }
        if (alvo == QLatin1String("fifo"))
            leitor = std::async(std::launch::async, [destino] {
                QFile f(destino);
                return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray();
            });

        QStringList args = argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                      QStringLiteral("--sintetico"));
        args.remove(args.indexOf(QStringLiteral("--pdf")), 2);
        args << opcao << destino;
        QProcess p;
        iniciar(p, args);
        const Saida s = terminar(p);
        const QByteArray padrao = p.readAllStandardOutput();
        if (segura >= 0)
            ::close(segura);
        QByteArray recebido = alvo == QLatin1String("-") ? padrao : QByteArray();
        if (leitor.valid())
            recebido = leitor.get();
        if (alvo != QLatin1String("-"))
            QVERIFY2(padrao.isEmpty(), padrao.constData());

        if (alvo == QLatin1String("full")) {
            QCOMPARE(s.codigo, 1);
            QVERIFY2(s.erro.contains(QStringLiteral("não foi possível gravar")) && s.erro.contains(QStringLiteral("disco cheio"))
                         && !s.erro.contains(QStringLiteral("gravado ")),
                     qPrintable(s.erro));
        } else {
            QVERIFY2(s.codigo == 0 && s.erro.contains(QStringLiteral("gravado ")), qPrintable(s.erro));
        }
        // Never replaced, and nothing left beside it.
        if (alvo != QLatin1String("-"))
            QCOMPARE(tipoDoNo(), tipoAntes);
        QVERIFY2(arquivosDaSaida().isEmpty(), qPrintable(arquivosDaSaida().join(QLatin1Char(' '))));
        if (alvo != QLatin1String("fifo") && alvo != QLatin1String("-"))
            return;

        // What the reader got is the whole file, and only it; the program
        // says how much it gave.
        QVERIFY2(s.erro.contains(QStringLiteral("(%1 bytes)").arg(recebido.size())), qPrintable(s.erro));
        if (alvo == QLatin1String("-"))
            QVERIFY2(s.erro.contains(QStringLiteral("gravado na saída padrão")), qPrintable(s.erro));
        QTemporaryDir copia;
        const QString arquivo = copia.filePath(opcao == QLatin1String("--pdf") ? QStringLiteral("r.pdf") : QStringLiteral("r.xlsx"));
        gravar(arquivo, recebido);
        if (opcao == QLatin1String("--pdf")) {
            QVERIFY2(recebido.startsWith("%PDF-"), recebido.left(40).constData());
            QVERIFY2(texto(arquivo).contains(QStringLiteral("( 01) Matriz")), qPrintable(texto(arquivo)));
        } else {
            QVERIFY2(recebido.startsWith("PK"), recebido.left(40).constData());
            const xlsxtest::Workbook wb = xlsxtest::readBack(arquivo);
            QCOMPARE(wb.rows.size(), 4);
            QCOMPARE(wb.rows[0].value(2), QStringLiteral("s:data_alcada"));
        }
    }

    void falhaMantemArquivoAnterior()
    {
        {
            QFile antigo(pdf());
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("anterior");
        }
        const Saida s = executar(argumentos(QStringLiteral("2"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                            QStringLiteral("--analitico")));
        QCOMPARE(s.codigo, 3);
        QCOMPARE(arquivosDaSaida(), QStringList{QStringLiteral("abt050.pdf")});
        QFile antigo(pdf());
        QVERIFY(antigo.open(QIODevice::ReadOnly));
        QCOMPARE(antigo.readAll(), QByteArray("anterior"));
    }

    // Through ODBC (SQLite's ODBC driver on the same files): the same report,
    // and the same refusals and exit codes, nothing written on a failure.
    // Every tool opens its session as the same user: --usuario, else the
    // site's login, else the demo's user; the report prints that user and
    // the site check names it.
    void mesmoUsuarioNasFerramentas_data()
    {
        QTest::addColumn<QStringList>("ambiente");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("usuario");
        QTest::newRow("the site's login") << QStringList{"ABT050_USER_NAME=ALICE"} << QStringList{} << "ALICE";
        QTest::newRow("--usuario over the site's login") << QStringList{"ABT050_USER_NAME=ALICE"}
                                                         << QStringList{"--usuario", "TESTE"} << "TESTE";
        QTest::newRow("no login anywhere") << QStringList{} << QStringList{} << "KALDO_DEMO";
    }

    void mesmoUsuarioNasFerramentas()
    {
        QFETCH(QStringList, ambiente);
        QFETCH(QStringList, extra);
        QFETCH(QString, usuario);
        fx->exec(QStringLiteral("INSERT INTO kaldo.permissao_empresa (usuario, codigo_empresa) VALUES ('ALICE', 1)"));
        const QStringList periodo{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
                                  QStringLiteral("01/03/2026"), QStringLiteral("--ate"), QStringLiteral("03/03/2026")};
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                            QStringLiteral("--sintetico"))
                                     + extra,
                                 ambiente);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        const QString t = texto(pdf());
        QVERIFY2(t.contains(QStringLiteral("Usuário: ") + usuario), qPrintable(t));

        QProcess verificacao;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"ABT050_SETTINGS", "ABT050_USER_NAME", "ABT050_PASSWORD", "ABT050_ROLE_PASSWORD"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString& v : ambiente)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        verificacao.setProcessEnvironment(env);
        verificacao.start(QStringLiteral(ABT050_SITE_CHECK_PATH), QStringList{QStringLiteral("--db"), fx->path()} + periodo + extra);
        QVERIFY(verificacao.waitForFinished(120000));
        const QString saidaVerificacao = QString::fromUtf8(verificacao.readAllStandardOutput());
        QVERIFY2(saidaVerificacao.contains(QStringLiteral("Sessão do usuário %1 ... ok").arg(usuario)), qPrintable(saidaVerificacao));
    }

    void odbc_data()
    {
        QTest::addColumn<QStringList>("args");   // {odbc} stands for the connection string, {db} the folder
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QStringList resto{"--de", "01/03/2026", "--ate", "03/03/2026", "--analitico", "--pdf", "{pdf}"};
        QTest::newRow("synthetic") << QStringList{"--odbc", "{odbc}", "--empresa", "1", "--de", "01/03/2026", "--ate",
                                                  "03/03/2026", "--sintetico", "--pdf", "{pdf}", "--usuario", "TESTE"}
                                   << 0 << "";
        QTest::newRow("analytic") << QStringList{"--odbc", "{odbc}", "--empresa", "1"} + resto << 0 << "";
        QTest::newRow("no data") << QStringList{"--odbc", "{odbc}", "--empresa", "2"} + resto << 3
                                 << "Não há dados para a Impressão do Relatório!";
        QTest::newRow("unknown data source") << QStringList{"--odbc", "nao_existe", "--empresa", "1"} + resto << 1
                                             << "não foi possível abrir o banco de dados por ODBC";
        QTest::newRow("missing database folder") << QStringList{"--odbc", "DRIVER=SQLite3;Database={db}/nada/kaldo.sqlite", "--empresa", "1"} + resto
                                           << 1 << "não foi possível abrir o banco de dados por ODBC";
        QTest::newRow("both --db and --odbc") << QStringList{"--db", "{db}", "--odbc", "{odbc}", "--empresa", "1"} + resto
                                              << 2 << "informe exatamente uma das opções --db e --odbc";
    }

    void odbc()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        static OdbcSources sources({});
        const auto preencher = [&](QStringList a, const QString& arquivo) {
            for (QString& x : a)
                x.replace(QStringLiteral("{odbc}"), OdbcSources::rendition(fx->path()))
                    .replace(QStringLiteral("{db}"), fx->path())
                    .replace(QStringLiteral("{pdf}"), arquivo);
            return a;
        };
        const Saida s = executar(preencher(args, pdf()));
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QCOMPARE(s.codigo, codigo);
        if (codigo != 0) {
            QVERIFY2(arquivosDaSaida().isEmpty(), qPrintable(arquivosDaSaida().join(QLatin1Char(' '))));
            return;
        }
        // The native run of the same report gives the same text.
        const QString nativo = saida.filePath(QStringLiteral("nativo.pdf"));
        QStringList comoNativo = preencher(args, nativo);
        comoNativo.replace(comoNativo.indexOf(QStringLiteral("--odbc")), QStringLiteral("--db"));
        comoNativo.replace(comoNativo.indexOf(OdbcSources::rendition(fx->path())), fx->path());
        QCOMPARE(executar(comoNativo).codigo, 0);
        static const QRegularExpression hora(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?"));
        const QString t = texto(pdf());
        QVERIFY2(t.contains(QStringLiteral("TOTAL")), qPrintable(t));
        QCOMPARE(QString(t).replace(hora, QStringLiteral("hh:mm")), texto(nativo).replace(hora, QStringLiteral("hh:mm")));
    }
};

QTEST_GUILESS_MAIN(TestAbt050Report)
#include "tst_abt050_report.moc"
