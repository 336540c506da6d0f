// abt050-site-check run as a site runs it: a separate process on a demo
// database the test makes, natively and through ODBC (SQLite's driver on the
// same files, and the stub driver that names itself Oracle and has no
// database behind it); and its rules on plans, statements and long texts.
#include "OdbcSources.h"

#include "platform/data/Statement.h"
#include "errors/MensagemErro.h"
#include "tools/site_check/Regras.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

const QString Senha = QStringLiteral("Segredo42");

struct Saida {
    int codigo = -1;
    QStringList linhas;   // standard output
    QString erro;
};

// Every statement the program embeds, as the tool names them.
QStringList instrucoes()
{
    QStringList nomes;
    QDirIterator it(QStringLiteral(":/sql"), {QStringLiteral("*.oracle.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << it.next().mid(6).chopped(11);
    return nomes;
}

// The one line of a step, or an empty text.
QString linhaDe(const QStringList& linhas, const QString& inicio)
{
    for (const QString& l : linhas)
        if (l.startsWith(inicio + QLatin1Char(':')) || l.startsWith(inicio + QStringLiteral(" ...")))
            return l;
    return {};
}

} // namespace

class TestSiteCheck : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    std::unique_ptr<OdbcSources> fontes;

    QString banco() const { return pasta.filePath(QStringLiteral("db")); }

    static Saida executar(const QStringList& argumentos, const QStringList& ambiente = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        for (const char* v : {"ABT050_SETTINGS", "ABT050_USER_NAME", "ABT050_PASSWORD", "ABT050_ROLE_PASSWORD", "STUB_ODBC_LOG"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        for (const QString& v : ambiente)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ABT050_SITE_CHECK_PATH), argumentos);
        if (!p.waitForFinished(120000))
            qFatal("abt050-site-check did not finish");
        Saida s;
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        s.erro = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    // Each database file's digest: a check must leave them as they were.
    QMap<QString, QByteArray> arquivos() const
    {
        QMap<QString, QByteArray> hashes;
        for (const QString& nome : QDir(banco()).entryList(QDir::Files)) {
            QFile f(QDir(banco()).filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                hashes[nome] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        }
        return hashes;
    }

private slots:
    void initTestCase()
    {
        QProcess demo;
        demo.start(QStringLiteral(ABT050_DEMO_DB_PATH), {QStringLiteral("--out"), banco(), QStringLiteral("--orders"), QStringLiteral("200")});
        QVERIFY(demo.waitForFinished(120000));
        QCOMPARE(demo.exitCode(), 0);
        fontes = std::make_unique<OdbcSources>(QList<std::pair<QString, QStringList>>{
            {QStringLiteral("oracle_stub"),
             {QStringLiteral("Driver=Stub"), QStringLiteral("Dbms=Oracle"), QStringLiteral("Password=") + Senha}},
        });
        QVERIFY(!instrucoes().isEmpty());
    }

    // On the rendition every step is ok or does not apply, every statement
    // is listed, and the files are untouched, the writing statements run and
    // rolled back included.
    void renditionAllOk_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("escritas");
        QTest::newRow("native") << "--db" << "executada numa transação desfeita";
        QTest::newRow("SQLite ODBC driver") << "--odbc" << "só preparada, não executada";
    }

    void renditionAllOk()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, escritas);
        const auto antes = arquivos();
        const QString alvo = opcao == QLatin1String("--db") ? banco() : OdbcSources::rendition(banco());
        const Saida s = executar({opcao, alvo});
        const QString tudo = s.linhas.join('\n') + s.erro;
        QStringList naoOk;
        for (const QString& l : s.linhas.mid(1))
            if (!l.endsWith(QLatin1String(" ... ok")) && !l.contains(QLatin1String(" ... ignorado: ")))
                naoOk << l;
        QVERIFY2(naoOk.isEmpty(), qPrintable(naoOk.join('\n')));
        QVERIFY2(s.codigo == (naoOk.isEmpty() ? 0 : 1), qPrintable(tudo));
        for (const QString& nome : instrucoes()) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + nome);
            QVERIFY2(!l.isEmpty(), qPrintable(nome + QStringLiteral(" is not listed\n") + tudo));
            if (!l.endsWith(QLatin1String(" ... ok")))
                continue;
            const bool le = site_check::soLeitura(data::Statement::load(nome));
            QVERIFY2(le ? l.contains(QRegularExpression(QStringLiteral(": \\d+ linhas, \\d+ ms")))
                        : l.contains(escritas) || l.contains(QStringLiteral("só comentários")),
                     qPrintable(l));
        }
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Plano de abt050/Q_Analitico")).contains(QLatin1String("ux_alcada_empresa_data ... ok")),
                 qPrintable(s.linhas.join('\n')));
        QCOMPARE(arquivos(), antes);
    }

    // The stub names itself Oracle and has no database: the steps run as
    // they would on Oracle, those needing answers fail, and the exit code
    // says so. What the tool binds is what Oracle would get.
    void oracleThroughStub_data()
    {
        QTest::addColumn<QStringList>("ambiente");
        QTest::addColumn<QString>("papel");
        QTest::newRow("role password set") << QStringList{"ABT050_ROLE_PASSWORD=Papel1"} << "Papel do banco de dados (SET ROLE) ... ok";
        QTest::newRow("no role password") << QStringList{} << "Papel do banco de dados (SET ROLE) ... falhou: A senha do papel";
    }

    void oracleThroughStub()
    {
        QFETCH(QStringList, ambiente);
        QFETCH(QString, papel);
        const QString log = pasta.filePath(QStringLiteral("binds-%1.log").arg(QTest::currentDataTag()).replace(' ', '_'));
        const Saida s = executar({QStringLiteral("--odbc"), QStringLiteral("oracle_stub"), QStringLiteral("--empresa"),
                                  QStringLiteral("3"), QStringLiteral("--de"), QStringLiteral("01/02/2026"),
                                  QStringLiteral("--ate"), QStringLiteral("28/02/2026")},
                                 ambiente + QStringList{QStringLiteral("ABT050_PASSWORD=") + Senha,
                                                        QStringLiteral("STUB_ODBC_LOG=") + log});
        const QString tudo = s.linhas.join('\n') + s.erro;
        QVERIFY2(s.codigo == 1, qPrintable(tudo));
        QVERIFY2(s.linhas.contains(QStringLiteral("Sistema do banco de dados: Oracle 19.00.0000 ... ok")), qPrintable(tudo));
        QVERIFY2(s.linhas.contains(QStringLiteral("Driver: libabt050stub.so 01.00.0000 ... ok")), qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Papel do banco de dados (SET ROLE)")).startsWith(papel), qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Parâmetros de data e ordenação da sessão")).contains(QLatin1String("... falhou: ")),
                 qPrintable(tudo));
        for (const QString& nome : instrucoes()) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + nome);
            QVERIFY2(l.endsWith(QLatin1String(" ... ok")), qPrintable(nome + QStringLiteral(": ") + l));
            // Nothing that writes is run at a site.
            if (!site_check::soLeitura(data::Statement::load(nome)))
                QVERIFY2(l.contains(QStringLiteral("só preparada, não executada")), qPrintable(l));
        }
        for (const char* escreve : {"host_interface/SetEmpresa", "host_interface/SetRole", "host_interface/SetNlsParameters",
                                    "host_interface/LerParametrosSessao_delete", "errors/GravaInconsistencia",
                                    "errors/ZeraInconsistencia"}) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + QLatin1String(escreve));
            QVERIFY2(l.contains(QStringLiteral("só preparada, não executada")), qPrintable(l));
        }
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Plano de abt050/Q_Sintetico")).contains(QStringLiteral("falhou: o plano não mostra acesso por índice")),
                 qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Mensagem longa pela função de mensagens de erro")).contains(QLatin1String("... falhou: ")),
                 qPrintable(tudo));

        // Dates go to Oracle as dates, the company as an exact decimal (so the
        // NUMBER column's index serves the comparison), and the long
        // message as a text within Oracle's 4,000 (never as long data).
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList binds = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(binds.contains(QStringLiteral("1 c=1 sql=3 size=1 digits=0")), qPrintable(binds.join('\n')));   // :codigo_empresa, "3" as DECIMAL
        QVERIFY(binds.contains(QStringLiteral("2 c=91 sql=91 size=10 digits=0")));      // :data_inicial, date
        QVERIFY2(!tudo.contains(QLatin1String("sql=-10")), qPrintable(binds.join('\n')));
        int longa = 0;
        for (const QString& b : binds) {
            QVERIFY2(!b.contains(QLatin1String("sql=-10")), qPrintable(b));
            const auto m = QRegularExpression(QStringLiteral("c=-8 sql=-9 size=(\\d+)")).match(b);
            if (m.hasMatch())
                longa = qMax(longa, m.captured(1).toInt());
        }
        QVERIFY2(longa > 3000 && longa <= 4000, qPrintable(binds.join('\n')));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("neither --db nor --odbc") << QStringList{} << "informe exatamente uma das opções --db e --odbc";
        QTest::newRow("both --db and --odbc") << QStringList{"--db", "x", "--odbc", "y"} << "informe exatamente uma das opções --db e --odbc";
        QTest::newRow("--db without a value") << QStringList{"--db"} << "Faltando valor após '--db'";
        QTest::newRow("unknown option") << QStringList{"--db", "x", "--pdf", "y"} << "Opção desconhecida 'pdf'";
        const QStringList marco{"--de", "01/03/2026", "--ate", "31/03/2026"};
        QTest::newRow("company not a number") << QStringList{"--db", "x", "--empresa", "um"} + marco
                                              << "--empresa: 'um' não é um código de empresa";
        QTest::newRow("company with a blank") << QStringList{"--db", "x", "--empresa", " 1"} + marco
                                              << "--empresa: ' 1' não é um código de empresa";
        QTest::newRow("company without its period") << QStringList{"--db", "x", "--empresa", "5"}
                                                    << "informe --empresa, --de e --ate juntos";
        QTest::newRow("period without its company") << QStringList{"--db", "x"} + marco
                                                    << "informe --empresa, --de e --ate juntos";
        QTest::newRow("--de without --ate") << QStringList{"--db", "x", "--empresa", "1", "--de", "01/03/2026"}
                                            << "informe --empresa, --de e --ate juntos";
        QTest::newRow("blank folder") << QStringList{"--db", " "} << "--db sem valor";
        QTest::newRow("day that does not exist") << QStringList{"--db", "x", "--empresa", "1", "--de", "31/02/2026", "--ate", "31/03/2026"}
                                                 << "--de: data inválida '31/02/2026'";
        QTest::newRow("period backwards") << QStringList{"--db", "x", "--empresa", "1", "--de", "02/03/2026", "--ate", "01/03/2026"}
                                          << "a data inicial não pode ser maior que a data final";
        QTest::newRow("company twice") << QStringList{"--db", "x", "--empresa", "1", "--empresa", "2"} << "--empresa informado mais de uma vez";
        QTest::newRow("stray argument") << QStringList{"--db", "x", "sobra"} << "argumento inesperado 'sobra'";
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        const Saida s = executar(args);
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.erro.contains(QStringLiteral("abt050-site-check: ")), qPrintable(s.erro));
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QVERIFY2(s.linhas.isEmpty(), qPrintable(s.linhas.join('\n')));
    }

    // Plans as dbms_xplan.display and EXPLAIN QUERY PLAN write them.
    void plans_data()
    {
        QTest::addColumn<bool>("oracle");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("falha");   // empty: ok
        const QString cabeca = QStringLiteral("| Id  | Operation                    | Name                   |");
        QTest::newRow("Oracle: by index rowid") << true
            << QStringList{cabeca, "|   1 |  TABLE ACCESS BY INDEX ROWID BATCHED| ALCADA_COMPRA_DIARIA |",
                           "|*  2 |   INDEX RANGE SCAN          | IX_ALCADA_EMP_DATA     |"} << "";
        QTest::newRow("Oracle: index only") << true
            << QStringList{cabeca, "|*  2 |   INDEX RANGE SCAN          | ALCADA_COMPRA_DIARIA_I1 |"} << "";
        QTest::newRow("Oracle: full scan") << true
            << QStringList{cabeca, "|*  1 |  TABLE ACCESS FULL   | ALCADA_COMPRA_DIARIA |"}
            << "leitura completa da tabela ALCADA_COMPRA_DIARIA";
        QTest::newRow("Oracle: full scan beside an index") << true
            << QStringList{"|   3 |  TABLE ACCESS BY INDEX ROWID| ALCADA_COMPRA_DIARIA |",
                           "|   7 |  TABLE ACCESS FULL   | ALCADA_COMPRA_DIARIA |"}
            << "leitura completa da tabela ALCADA_COMPRA_DIARIA";
        QTest::newRow("Oracle: index of another table") << true
            << QStringList{"|   3 |  TABLE ACCESS BY INDEX ROWID| ORDEM_COMPRA_GADO |", "|   4 |  INDEX UNIQUE SCAN | PK_ORDEM |"}
            << "o plano não mostra acesso por índice";
        QTest::newRow("Oracle: empty plan") << true << QStringList{} << "o plano não mostra acesso por índice";
        QTest::newRow("SQLite: the index") << false
            << QStringList{"SEARCH a USING INDEX ux_alcada_empresa_data (codigo_empresa=? AND data>? AND data<?)"} << "";
        QTest::newRow("SQLite: scan") << false << QStringList{"SCAN alcada_compra_diaria"}
                                      << "leitura completa da tabela alcada_compra_diaria";
        QTest::newRow("SQLite: other index") << false
            << QStringList{"SEARCH a USING INTEGER PRIMARY KEY (rowid=?)"} << "não usa o índice ux_alcada_empresa_data";
    }

    void plans()
    {
        QFETCH(bool, oracle);
        QFETCH(QStringList, linhas);
        QFETCH(QString, falha);
        const site_check::Resultado r = oracle ? site_check::planoOracle(linhas) : site_check::planoSqlite(linhas);
        if (falha.isEmpty()) {
            QCOMPARE(int(r.estado), int(site_check::Resultado::Ok));
        } else {
            QCOMPARE(int(r.estado), int(site_check::Resultado::Falhou));
            QVERIFY2(r.texto.contains(falha), qPrintable(r.texto));
        }
    }

    void writingStatements_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<bool>("leitura");
        QTest::newRow("query") << "select 1 from dual" << "-- note\nselect 1" << true;
        QTest::newRow("with") << "WITH x as (select 1 a from dual) select a from x" << "with x as (select 1 a) select a from x" << true;
        QTest::newRow("PL/SQL block") << "BEGIN pkg.p(:a); END;" << "update t set a = :a" << false;
        QTest::newRow("set role") << "SET ROLE r IDENTIFIED BY" << "-- no roles" << false;
        QTest::newRow("delete") << "delete t where a like 'x%'" << "delete from t" << false;
        QTest::newRow("query, then a delete in the rendition") << "select 1 from dual" << "select 1; delete from t" << false;
        QTest::newRow("select in a word") << "selection_t" << "selection_t" << false;
    }

    void writingStatements()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, sqlite);
        QFETCH(bool, leitura);
        QCOMPARE(site_check::soLeitura(data::Statement{QStringLiteral("t"), oracle, sqlite}), leitura);
    }

    void utf8Cut_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("fits") << "ação" << 6 << "ação";
        QTest::newRow("inside a two-byte character") << "ação" << 2 << "a";
        QTest::newRow("after a two-byte character") << "ação" << 3 << "aç";
        QTest::newRow("inside a four-byte character") << QString::fromUtf8("a\xF0\x9F\x90\x82z") << 4 << "a";
        QTest::newRow("after a four-byte character") << QString::fromUtf8("a\xF0\x9F\x90\x82z") << 5 << QString::fromUtf8("a\xF0\x9F\x90\x82");
    }

    void utf8Cut()
    {
        QFETCH(QString, texto);
        QFETCH(int, bytes);
        QFETCH(QString, esperado);
        QCOMPARE(errors::cortarEmBytes(texto, bytes), esperado);
    }
};

QTEST_MAIN(TestSiteCheck)
#include "tst_site_check.moc"
