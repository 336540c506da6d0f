// abt050-report run as users run it: a separate process without a display,
// on database files made by the test, its PDF read back with pdftotext.
#include "KaldoFixture.h"
#include "OdbcSources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Company 1 has three days in March 2026 and an order whose installment
// falls due on the third; company 2 has nothing; user TESTE may see company 1.
const char* const Dados =
    "INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz'), (2, 'Filial');"
    "INSERT INTO kaldo.permissao_empresa (usuario, codigo_empresa) VALUES ('TESTE', 1);"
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

    // The program without a display and without a platform chosen for it.
    Saida executar(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ABT050_REPORT_PATH), argumentos);
        if (!p.waitForFinished(120000))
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

private slots:
    void init()
    {
        fx = std::make_unique<KaldoFixture>(QStringLiteral("TESTE"), 1);
        fx->exec(QString::fromUtf8(Dados));
        for (const QString& f : arquivosDaSaida())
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

        QTest::newRow("no --db") << sem("--db") << 2 << "--db is required";
        QTest::newRow("no --empresa") << sem("--empresa") << 2 << "--empresa is required";
        QTest::newRow("no --de") << sem("--de") << 2 << "--de is required";
        QTest::newRow("no --pdf") << sem("--pdf") << 2 << "--pdf is required";
        QTest::newRow("--db without a value") << QStringList{bom.mid(2)} + QStringList{"--db"} << 2 << "Missing value after '--db'";
        QTest::newRow("company not a number") << com("--empresa", "um") << 2 << "'um' is not a company code";
        QTest::newRow("negative company") << com("--empresa", "-1") << 2 << "is not a company code";
        QTest::newRow("day that does not exist") << com("--de", "31/02/2026") << 2 << "--de: invalid date '31/02/2026'";
        QTest::newRow("ISO date") << com("--ate", "2026-03-03") << 2 << "--ate: invalid date '2026-03-03'";
        QTest::newRow("neither form") << sem("--sintetico", false) << 2 << "exactly one of --sintetico and --analitico";
        QTest::newRow("both forms") << bom + QStringList{"--analitico"} << 2 << "exactly one of --sintetico and --analitico";
        QTest::newRow("company twice") << bom + QStringList{"--empresa", "2"} << 2 << "--empresa given more than once";
        QTest::newRow("unknown option") << bom + QStringList{"--xlsx"} << 2 << "Unknown option 'xlsx'";
        QTest::newRow("stray argument") << bom + QStringList{"extra"} << 2 << "unexpected argument 'extra'";
        QTest::newRow("start after end") << com("--de", "04/03/2026") << 2
                                         << "Atenção! A Data Inicial não pode ser maior que a Data Final";
        QTest::newRow("company without rows") << com("--empresa", "2") << 3 << "Não há dados para a Impressão do Relatório! ";
        QStringList analitico = com("--empresa", "42");
        analitico[analitico.indexOf("--sintetico")] = "--analitico";
        QTest::newRow("unknown company, analytic") << analitico << 3 << "Não há dados para a Impressão do Relatório! ";
        QTest::newRow("all companies") << com("--empresa", "0") << 3 << "Não há dados para a Impressão do Relatório! ";
        QStringList abril = com("--de", "01/04/2026");
        abril[abril.indexOf("--ate") + 1] = "30/04/2026";
        QTest::newRow("period without rows") << abril << 3 << "Não há dados para a Impressão do Relatório! ";
        QTest::newRow("missing database folder") << com("--db", "{db}/nada") << 1 << "cannot open the database in";
        QTest::newRow("files that are not databases") << com("--db", "{ruim}") << 1 << "cannot open the database in";
        QTest::newRow("output folder missing") << com("--pdf", "{pdf}.d/abt050.pdf") << 1 << "cannot write";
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
        for (QString& a : args)
            a.replace(QStringLiteral("{ruim}"), ruim);

        const Saida s = executar(args);
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QCOMPARE(s.codigo, codigo);
        QVERIFY2(arquivosDaSaida().isEmpty(), qPrintable(arquivosDaSaida().join(QLatin1Char(' '))));
    }
    void sintetico()
    {
        const Saida s = executar(argumentos(QStringLiteral("1"), QStringLiteral("01/03/2026"), QStringLiteral("03/03/2026"),
                                            QStringLiteral("--sintetico"))
                                 + QStringList{QStringLiteral("--usuario"), QStringLiteral("TESTE")});
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QVERIFY2(s.erro.contains(QStringLiteral("3 rows read")) && s.erro.contains(QStringLiteral("wrote ")), qPrintable(s.erro));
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

    // The default user, who may not see company 1 here: the company line is
    // made from the company's name. An earlier file is replaced.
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
        for (const char* esperado : {"Relatório de Caixa Disponível (Analitico)", "ABT05", "( 01) MATRIZ",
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
                                             << "cannot open the database through ODBC";
        QTest::newRow("missing database folder") << QStringList{"--odbc", "DRIVER=SQLite3;Database={db}/nada/kaldo.sqlite", "--empresa", "1"} + resto
                                           << 1 << "cannot open the database through ODBC";
        QTest::newRow("both --db and --odbc") << QStringList{"--db", "{db}", "--odbc", "{odbc}", "--empresa", "1"} + resto
                                              << 2 << "give only one of --db and --odbc";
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
