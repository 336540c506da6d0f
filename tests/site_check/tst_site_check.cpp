// abt050-site-check run as a site runs it: a separate process on a demo
// database the test makes, natively and through ODBC (SQLite's driver on the
// same files, and the stub driver that names itself Oracle and answers as a
// site's Oracle would, from a file of answers); and its rules on plans,
// statements, session settings and long texts.
#include "OdbcSources.h"

#include "errors/MensagemErro.h"
#include "platform/data/Sqlite.h"
#include "platform/data/Statement.h"
#include "tools/site_check/Regras.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

// Column values travel between the _data slots and QFETCH as QVariant, so this list type has to be
// known to the meta-type system. The macro must stay at global scope and ahead of the class,
// because renditionPlans_data and renditionPlans use the type.
Q_DECLARE_METATYPE(QList<site_check::Instrucao>)

namespace {

// One constant serves both sides: the stub's data source is configured with it in initTestCase,
// and the tool receives it through ABT050_PASSWORD. Writing the text out in either place would let
// the two drift apart.
const QString Senha = QStringLiteral("Segredo42");

// What one run of the tool left behind. The code stays -1 when the process did not exit normally,
// so a crash can never pass for the 0, 1 or 2 that the tests expect.
struct Saida {
    int codigo = -1;
    QStringList linhas;   // standard output
    QString erro;
};

// Every statement the program embeds, as the tool names them.
QStringList instrucoes()
{
    QStringList nomes;
    // The names come from the resources linked into this test program, not from the tool's output.
    // That makes the list an independent yardstick for the tests that demand a line for each
    // statement.
    QDirIterator it(QStringLiteral(":/sql"), {QStringLiteral("*.oracle.sql")}, QDir::Files, QDirIterator::Subdirectories);
    // Six characters go from the front (":/sql/") and eleven from the end (".oracle.sql"), so
    // ":/sql/abt050/Q_Analitico.oracle.sql" becomes "abt050/Q_Analitico", the form Statement::load
    // takes. Another root or suffix needs both numbers changed.
    while (it.hasNext())
        nomes << it.next().mid(6).chopped(11);
    return nomes;
}

// The one line of a step, or an empty text.
QString linhaDe(const QStringList& linhas, const QString& inicio)
{
    // The name must be followed by a colon or by " ...", so that a step whose name begins
    // another's is not mistaken for it: "Acesso do usuário à empresa 3" does not match a line
    // about "empresa 30". The first match wins.
    for (const QString& l : linhas)
        if (l.startsWith(inicio + QLatin1Char(':')) || l.startsWith(inicio + QStringLiteral(" ...")))
            return l;
    // An empty text makes the callers' contains, startsWith and endsWith checks fail for any
    // wording. Looking it up in the lines gives -1, since blank lines are dropped when the output
    // is split.
    return {};
}

// What a site's Oracle answers when everything is as the module expects,
// for company 3 (in the stub's answer-file form: "?text" starts the answer
// to the statements holding it, "=" names the columns, "!" an error).
QString oracleEmOrdem(const QDateTime& servidor)
{
    // The only placeholder is %1, the server's clock; arg() would also replace any other percent
    // sign followed by a digit, so keep those out of the answers. The one dbms_xplan answer serves
    // each plan the tool asks for, which is why it shows index access to ALCADA_COMPRA_DIARIA, the
    // table the plan check looks for.
    return QStringLiteral(
               "?select user \"USER\" from dual\n=USER\nKALDO_SITE\n"
               "?kaldo.permissao_empresa(empresa.codigo_empresa)\n=Código:number\tDescrição\n0\t< Todas >\n3\t( 03) KALDO COUROS\n"
               "?v$version\n=BANNER_FULL\nOracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production Version 19.21.0.0.0\n"
               "?session_roles\n=ROLE\nCONNECT\nKALDO_USER\n"
               "?nls_session_parameters\n=PARAMETER\tVALUE\nNLS_DATE_FORMAT\tDD/MM/YYYY\nNLS_DATE_LANGUAGE\tBRAZILIAN PORTUGUESE\n"
               "NLS_NUMERIC_CHARACTERS\t.,\nNLS_COMP\tBINARY\nNLS_SORT\tWEST_EUROPEAN\nNLS_CHARACTERSET\tAL32UTF8\n"
               "NLS_NCHAR_CHARACTERSET\tAL16UTF16\n"
               "?Get_Empresa EMPRESA from dual\n=EMPRESA:number\n3\n"
               "?from all_objects\n=OBJECT_TYPE\nPACKAGE\n"
               "?SELECT SYSDATE\n=Data:timestamp\n%1\n"
               "?dbms_xplan.display\n=PLAN_TABLE_OUTPUT\n"
               "| Id  | Operation                            | Name                 |\n"
               "|   0 | SELECT STATEMENT                     |                      |\n"
               "|   1 |  TABLE ACCESS BY INDEX ROWID BATCHED | ALCADA_COMPRA_DIARIA |\n"
               "|*  2 |   INDEX RANGE SCAN                   | IX_ALCADA_EMP_DATA   |\n"
               "Query Block Name / Object Alias (identified by operation id):\n"
               "   1 - SEL$1 / A@SEL$1\n   2 - SEL$1 / A@SEL$1\n"
               "?pkg_erro.mensagem_erro(\n=MENSAGEM\nVerifique a configuração da sessão.\n")
        .arg(servidor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

// The slots share one temporary folder, one demo database and one set of ODBC sources. Qt Test
// runs initTestCase first and then the slots in the order they are declared, calling each _data
// slot before its test. The shared database must stay unchanged between them, so a test that needs
// a damaged one works on a copy.
class TestSiteCheck : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    // Filled in initTestCase and held until the test object goes, because the later tests start
    // processes that ask for "oracle_stub" by name.
    std::unique_ptr<OdbcSources> fontes;
    // Numbers the answer files: it is raised before use, so the first is respostas-1.txt and no
    // run overwrites the answers of an earlier one.
    int execucoes = 0;

    // Only builds the path. The folder itself appears when the demo program runs in initTestCase
    // with this path as its --out.
    QString banco() const { return pasta.filePath(QStringLiteral("db")); }

    // Starts the tool, waits for it and collects its exit code and both outputs. The environment
    // is the test's own with the variables that could sway the result removed, then the locale,
    // then the caller's "NAME=value" entries, which win because they are inserted last.
    static Saida executar(const QStringList& argumentos, const QStringList& ambiente = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these two the child cannot lean on the display or the platform plugin chosen for
        // the test run, so a check that came to need a window would show up here.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        // Values left in a developer's shell must not reach the tool. The "no role password" row,
        // for one, proves something only if ABT050_ROLE_PASSWORD is really absent.
        for (const char* v : {"ABT050_SETTINGS", "ABT050_USER_NAME", "ABT050_PASSWORD", "ABT050_ROLE_PASSWORD", "STUB_ODBC_LOG",
                              "STUB_ODBC_SQL_LOG", "STUB_ODBC_ANSWERS"})
            env.remove(QString::fromLatin1(v));
        // The tests compare Portuguese messages, so the locale is pinned instead of inherited.
        // LC_ALL is set as well because it outranks LANG and the individual LC_ variables.
        env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        // Splits at the first equals sign only: "A=b=c" sets A to "b=c", so a value may hold
        // equals signs itself. An entry with nothing after the sign sets the variable to an empty
        // text and does not remove it.
        for (const QString& v : ambiente)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        // Must come before start(): a process already running keeps the environment it was started
        // with.
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ABT050_SITE_CHECK_PATH), argumentos);
        // The limit is two minutes. The wait also returns false when the program could not be
        // started at all. QVERIFY cannot be used in a function that returns a value, so qFatal
        // ends the whole test program instead.
        if (!p.waitForFinished(120000))
            qFatal("abt050-site-check did not finish");
        Saida s;
        // After a crash exitCode() means nothing, so -1 stands in for it.
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Blank lines are dropped, so the trailing newline adds no entry, and positions such as
        // "plan line plus 3" in the tests count only lines with text.
        s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        s.erro = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    // A check through the stub naming Oracle, for company 3 in February
    // 2026, answered by `respostas` first and a site in order after them;
    // the server's clock `adiante` seconds ahead of ours. The statements sent
    // go to `sql` when it is given.
    Saida executarNoOracle(const QString& respostas, qint64 adiante = 0, const QString& sql = {})
    {
        const QString arquivo = pasta.filePath(QStringLiteral("respostas-%1.txt").arg(++execucoes));
        QFile f(arquivo);
        // The clock is read just before the tool starts and frozen in the file, cut to whole
        // seconds. The lead the tool measures is therefore `adiante` or slightly less, shrinking
        // by the time the run takes to reach that step. The rows about the clock depend on this.
        if (!f.open(QIODevice::WriteOnly) || f.write((respostas + oracleEmOrdem(QDateTime::currentDateTime().addSecs(adiante))).toUtf8()) < 0)
            qFatal("cannot write the answers");
        // Closing flushes the buffered text; the child process opens the same file next and must
        // find it whole.
        f.close();
        // Both passwords are supplied, so the sign-on and the role step get what they need and a
        // failure comes from the answers. oracleWritesNothing looks for this company and first day
        // in the explained statements as "= 3" and DATE '2026-02-01', so change them together.
        return executar({QStringLiteral("--odbc"), QStringLiteral("oracle_stub"), QStringLiteral("--empresa"), QStringLiteral("3"),
                         QStringLiteral("--de"), QStringLiteral("01/02/2026"), QStringLiteral("--ate"), QStringLiteral("28/02/2026")},
                        {QStringLiteral("ABT050_PASSWORD=") + Senha, QStringLiteral("ABT050_ROLE_PASSWORD=Papel1"),
                         QStringLiteral("STUB_ODBC_ANSWERS=") + arquivo, QStringLiteral("STUB_ODBC_SQL_LOG=") + sql});
    }

    // Each database file's digest: a check must leave them as they were.
    QMap<QString, QByteArray> arquivos() const
    {
        // Keyed by file name, so comparing two maps notices a file added or removed, such as a
        // journal left behind, as well as changed contents. A file that cannot be opened gets no
        // entry and then differs from the earlier map that had it.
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
        // The demo database is built once for all the tests. If anything in this slot fails, Qt
        // Test runs none of the test functions, so the others need not check that the files exist.
        QProcess demo;
        demo.start(QStringLiteral(ABT050_DEMO_DB_PATH), {QStringLiteral("--out"), banco(), QStringLiteral("--orders"), QStringLiteral("200")});
        QVERIFY(demo.waitForFinished(120000));
        QCOMPARE(demo.exitCode(), 0);
        // The stub's source must keep the name "oracle_stub", which the runs pass to --odbc, and
        // Dbms=Oracle, which makes the tool take its Oracle path.
        fontes = std::make_unique<OdbcSources>(QList<std::pair<QString, QStringList>>{
            {QStringLiteral("oracle_stub"),
             {QStringLiteral("Driver=Stub"), QStringLiteral("Dbms=Oracle"), QStringLiteral("Password=") + Senha}},
        });
        // Guards the loops over instrucoes(): with no resources linked in they would run zero
        // times and pass without having checked a statement.
        QVERIFY(!instrucoes().isEmpty());
    }

    // On the rendition every step is ok or does not apply, every statement
    // is listed, and the files are untouched, the writing statements run and
    // rolled back included. The plans' own lines follow their step, indented.
    void renditionAllOk_data()
    {
        // `escritas` is the wording a writing statement's line must carry. It differs by route:
        // natively the statement is run in a transaction that is then undone, while through the
        // ODBC driver it is only prepared.
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("escritas");
        QTest::newRow("native") << "--db" << "executada numa transação desfeita";
        QTest::newRow("SQLite ODBC driver") << "--odbc" << "só preparada, não executada";
    }

    void renditionAllOk()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, escritas);
        // Taken before the tool runs and compared at the very end, so the writes that the native
        // run makes and rolls back are covered too.
        const auto antes = arquivos();
        const QString alvo = opcao == QLatin1String("--db") ? banco() : OdbcSources::rendition(banco());
        const Saida s = executar({opcao, alvo});
        const QString tudo = s.linhas.join('\n') + s.erro;
        QStringList naoOk;
        // The first line is skipped because it is not a step. Three shapes are accepted after it:
        // an indented detail line, a step ending in " ... ok", and one marked " ... ignorado: "
        // with its reason. Anything else is collected, so a failure shows all the offending lines
        // at once.
        for (const QString& l : s.linhas.mid(1))
            if (!l.startsWith(QLatin1String("    ")) && !l.endsWith(QLatin1String(" ... ok"))
                && !l.contains(QLatin1String(" ... ignorado: ")))
                naoOk << l;
        QVERIFY2(naoOk.isEmpty(), qPrintable(naoOk.join('\n')));
        // At this point the list is known to be empty, as the check above returns otherwise, so
        // the code required here is 0.
        QVERIFY2(s.codigo == (naoOk.isEmpty() ? 0 : 1), qPrintable(tudo));
        // The tool's lines are held against the test's own list of statements, so one that the
        // tool silently leaves out fails as not listed.
        for (const QString& nome : instrucoes()) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + nome);
            QVERIFY2(!l.isEmpty(), qPrintable(nome + QStringLiteral(" is not listed\n") + tudo));
            // A statement reported as not applying must be listed, but it has no figures or write
            // note to look at.
            if (!l.endsWith(QLatin1String(" ... ok")))
                continue;
            // The test asks the same rule as the tool whether the statement only reads, and that
            // decides the wording: a reading one reports rows and milliseconds, a writing one the
            // note in `escritas`, or that it holds only comments.
            const bool le = site_check::soLeitura(data::Statement::load(nome));
            QVERIFY2(le ? l.contains(QRegularExpression(QStringLiteral(": \\d+ linhas, \\d+ ms")))
                        : l.contains(escritas) || l.contains(QStringLiteral("só comentários")),
                     qPrintable(l));
        }
        // No --empresa was passed, so this also shows that the tool goes to company 1 by itself
        // and that the demo user can see it.
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Acesso do usuário à empresa 1")).endsWith(QLatin1String(" ... ok")), qPrintable(tudo));
        const QString plano = QStringLiteral("Plano de abt050/Q_Analitico");
        QVERIFY2(linhaDe(s.linhas, plano).contains(QLatin1String("nenhuma leitura completa")), qPrintable(tudo));
        // The check above has already shown that the plan's line exists, so the index is valid.
        // value() gives an empty text past the end, which makes a missing detail line a plain
        // failure and not a crash.
        const qsizetype i = s.linhas.indexOf(linhaDe(s.linhas, plano));
        QVERIFY2(s.linhas.value(i + 1).startsWith(QLatin1String("    ")) && tudo.contains(QLatin1String("ux_alcada_empresa_data (")),
                 qPrintable(tudo));
        // Only the shape is fixed: the first month starts on day 01 and the whole period is one
        // month. The month, the row counts and the times are left open because they depend on the
        // data and on the day of the run.
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Leitura do relatório analítico mês a mês, como a janela"))
                     .contains(QRegularExpression(QStringLiteral("primeiro mês \\(01/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}\\) \\d+ linhas em \\d+ ms; "
                                                                "período inteiro \\(1 mês\\) \\d+ linhas"))),
                 qPrintable(tudo));
        QCOMPARE(arquivos(), antes);
    }

    // What an administrator must hear about the rendition: a user the window
    // would not show the company to, and a table read whole because an
    // index is missing (the plan names it by its alias; the check by the
    // table it reads).
    void renditionFaults_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("semIndice");   // an index dropped from a copy of the files
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("veredito");
        QTest::newRow("company the user may not see, native")
            << "--db" << "" << "Acesso do usuário à empresa 3" << "falhou: o usuário KALDO_DEMO não vê a empresa 3";
        QTest::newRow("company the user may not see, SQLite ODBC driver")
            << "--odbc" << "" << "Acesso do usuário à empresa 3" << "falhou: o usuário KALDO_DEMO não vê a empresa 3";
        // The index dropped belongs to the titles, yet the whole read expected is of
        // acerto_forma_pagamento: without that index SQLite picks another way through the tables,
        // and the verdict names what ends up read whole, not what is missing.
        QTest::newRow("titles without their date index")
            << "--db" << "kaldo_fin.ix_titulo_vencimento_aberto" << "Plano de abt050/Q_Analitico"
            << "leitura completa do índice kaldo_pec.ix_acerto_fp_titulo_situacao (tabela kaldo_pec.acerto_forma_pagamento)";
        QTest::newRow("installments without their date index, SQLite ODBC driver")
            << "--odbc" << "kaldo_pec.ix_forma_pagamento_dia" << "Plano de abt050/Q_Analitico"
            << "leitura completa da tabela kaldo_pec.forma_pagamento_ordem_compra";
    }

    void renditionFaults()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, semIndice);
        QFETCH(QString, passo);
        QFETCH(QString, veredito);
        QString alvo = banco();
        // The index is dropped from a copy, because the other tests share the original files and
        // renditionAllOk compares their digests.
        if (!semIndice.isEmpty()) {
            alvo = pasta.filePath(QStringLiteral("sem-") + semIndice);
            QVERIFY(QDir().mkpath(alvo));
            for (const QString& nome : QDir(banco()).entryList(QDir::Files)) {
                // QFile::copy refuses to overwrite, so a file of that name already in the folder
                // has to go first.
                QFile::remove(QDir(alvo).filePath(nome));
                QVERIFY(QFile::copy(QDir(banco()).filePath(nome), QDir(alvo).filePath(nome)));
            }
            // The part before the dot is both the schema and the file:
            // "kaldo_fin.ix_titulo_vencimento_aberto" opens kaldo_fin.sqlite and drops
            // ix_titulo_vencimento_aberto there.
            const QString esquema = semIndice.section('.', 0, 0);
            // Opened without SQLITE_OPEN_CREATE, so a wrong schema name is an error and not a new
            // empty database. The pointer lives only in this block, which releases it before the
            // tool opens the same folder.
            const data::sqlite::DatabasePtr db =
                data::sqlite::open(QDir(alvo).filePath(esquema + QStringLiteral(".sqlite")), SQLITE_OPEN_READWRITE);
            data::sqlite::exec(db.get(), QStringLiteral("drop index ") + semIndice.section('.', 1));
        }
        // The access rows use company 3, which the demo user cannot see. The index rows use
        // company 1, which that user can see, so that access is not what fails there.
        const Saida s = executar({opcao, opcao == QLatin1String("--db") ? alvo : OdbcSources::rendition(alvo),
                                  QStringLiteral("--empresa"), semIndice.isEmpty() ? QStringLiteral("3") : QStringLiteral("1"),
                                  QStringLiteral("--de"), QStringLiteral("01/02/2026"), QStringLiteral("--ate"),
                                  QStringLiteral("28/02/2026")});
        const QString tudo = s.linhas.join('\n') + s.erro;
        const QString l = linhaDe(s.linhas, passo);
        QVERIFY2(l.contains(QLatin1String(" ... falhou: ")) && l.contains(veredito), qPrintable(tudo));
        QVERIFY2(s.codigo == 1, qPrintable(tudo));
    }

    // The stub names itself Oracle and, without answers, has no database:
    // the steps run as they would on Oracle, those needing answers fail, and
    // the exit code says so. What the tool binds is what Oracle would get.
    void oracleThroughStub_data()
    {
        QTest::addColumn<QStringList>("ambiente");
        QTest::addColumn<QString>("papel");
        QTest::newRow("role password set") << QStringList{"ABT050_ROLE_PASSWORD=Papel1"} << "Papel do banco de dados (SET ROLE KALDO_USER) ... ok";
        QTest::newRow("no role password") << QStringList{} << "Papel do banco de dados (SET ROLE KALDO_USER) ... falhou: A senha do papel";
    }

    void oracleThroughStub()
    {
        QFETCH(QStringList, ambiente);
        QFETCH(QString, papel);
        // Each row gets its own log, named after its tag with the spaces replaced, for example
        // binds-role_password_set.log, so the binds read below come from this run alone.
        const QString log = pasta.filePath(QStringLiteral("binds-%1.log").arg(QTest::currentDataTag()).replace(' ', '_'));
        // STUB_ODBC_ANSWERS is left out on purpose: this is the run in which the stub has nothing
        // to answer. The row's own variables decide whether a role password is present.
        const Saida s = executar({QStringLiteral("--odbc"), QStringLiteral("oracle_stub"), QStringLiteral("--empresa"),
                                  QStringLiteral("3"), QStringLiteral("--de"), QStringLiteral("01/02/2026"),
                                  QStringLiteral("--ate"), QStringLiteral("28/02/2026")},
                                 ambiente + QStringList{QStringLiteral("ABT050_PASSWORD=") + Senha,
                                                        QStringLiteral("STUB_ODBC_LOG=") + log});
        const QString tudo = s.linhas.join('\n') + s.erro;
        QVERIFY2(s.codigo == 1, qPrintable(tudo));
        // contains() on the list demands this exact line, version included, while the checks
        // through linhaDe below accept any line with the right beginning or wording.
        QVERIFY2(s.linhas.contains(QStringLiteral("Sistema do banco de dados: Oracle 19.00.0000 ... ok")), qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Driver")).startsWith(QStringLiteral("Driver: libabt050stub.so 01.00.0000 (ODBC 03.00)")),
                 qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Papel do banco de dados (SET ROLE KALDO_USER)")).startsWith(papel), qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Parâmetro NLS_DATE_FORMAT")).contains(QLatin1String("... falhou: ")),
                 qPrintable(tudo));
        // Even with no answers each statement's step must end in ok, because at this stage it is
        // not the rows that are judged. The failures this run expects are on other steps.
        for (const QString& nome : instrucoes()) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + nome);
            QVERIFY2(l.endsWith(QLatin1String(" ... ok")), qPrintable(nome + QStringLiteral(": ") + l));
            // Nothing that writes is run at a site.
            if (!site_check::soLeitura(data::Statement::load(nome)))
                QVERIFY2(l.contains(QStringLiteral("não executada")) || l.contains(QStringLiteral("SET ROLE do passo do papel")), qPrintable(l));
        }
        // Stricter than the loop above, which also accepts a plain "not executed": these five must
        // have been sent to Oracle's parser, so that a missing table or privilege would be
        // noticed.
        for (const char* escreve : {"host_interface/SetEmpresa", "host_interface/SetNlsParameters",
                                    "host_interface/LerParametrosSessao_delete", "errors/GravaInconsistencia",
                                    "errors/ZeraInconsistencia"}) {
            const QString l = linhaDe(s.linhas, QStringLiteral("Instrução ") + QLatin1String(escreve));
            QVERIFY2(l.contains(QStringLiteral("analisada no Oracle (DBMS_SQL.PARSE")), qPrintable(l));
        }
        // An empty plan counts as a failure. Finding no full scan is not enough; index access has
        // to be seen.
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Plano de abt050/Q_Sintetico")).contains(QStringLiteral("falhou: o plano não mostra acesso por índice")),
                 qPrintable(tudo));
        QVERIFY2(linhaDe(s.linhas, QStringLiteral("Mensagem longa pela função de mensagens de erro")).contains(QLatin1String("... falhou: ")),
                 qPrintable(tudo));

        // Dates go to Oracle as dates, the company as an exact decimal (so the
        // NUMBER column's index serves the comparison), and the long
        // message as a text within Oracle's 4,000 (never as long data).
        QFile f(log);
        // The log is opened only after the tool has exited, so it is complete. It holds one line
        // per bound parameter: its position, the two type codes, the size and the decimal digits.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList binds = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // Company "3" is one digit long with no decimals, hence size=1 digits=0; a longer code
        // would change the size.
        QVERIFY2(binds.contains(QStringLiteral("1 c=1 sql=3 size=1 digits=0")), qPrintable(binds.join('\n')));   // :codigo_empresa, "3" as DECIMAL
        QVERIFY(binds.contains(QStringLiteral("2 c=91 sql=91 size=10 digits=0")));      // :data_inicial, date
        QVERIFY2(!tudo.contains(QLatin1String("sql=-10")), qPrintable(binds.join('\n')));
        int longa = 0;
        // Keeps the largest text size seen and rejects long data on each line. If no text was
        // bound the value stays 0 and the check after the loop fails.
        for (const QString& b : binds) {
            QVERIFY2(!b.contains(QLatin1String("sql=-10")), qPrintable(b));
            const auto m = QRegularExpression(QStringLiteral("c=-8 sql=-9 size=(\\d+)")).match(b);
            if (m.hasMatch())
                longa = qMax(longa, m.captured(1).toInt());
        }
        // Both bounds matter: more than 3000 proves that the long message really was bound, and at
        // most 4000 that it was kept within Oracle's limit for a text.
        QVERIFY2(longa > 3000 && longa <= 4000, qPrintable(binds.join('\n')));
    }

    // What a site's Oracle answers decides each verdict: a site in order
    // passes whole; each fault is named on its own step's line.
    void oracleVerdicts_data()
    {
        QTest::addColumn<QString>("respostas");   // answers before those of a site in order
        QTest::addColumn<int>("adiante");         // seconds the server's clock is ahead of ours
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("veredito");    // ending in "... ok": that step and every other ok, exit code 0
        // The prefix replaces the whole parameter answer, so a row built on it returns just one
        // setting and the rest are missing. Those rows therefore look at their own step's line and
        // not at the other settings.
        const QString nls = QStringLiteral("?nls_session_parameters\n=PARAMETER\tVALUE\n");
        // With no answers of its own this row gets the orderly site alone, and its verdict ending
        // in " ... ok" makes oracleVerdicts demand exit code 0 and no failure anywhere.
        QTest::newRow("a site in order")
            << QString() << 0 << "Privilégio EXECUTE em KALDO.PKG_KALDO" << "Privilégio EXECUTE em KALDO.PKG_KALDO: PACKAGE ... ok";
        // The list still answers but offers company 1 and not 3, so the failure comes from
        // searching the rows and not from an error or an empty answer.
        QTest::newRow("user who may not see the company")
            << "?kaldo.permissao_empresa(empresa.codigo_empresa)\n=Código:number\tDescrição\n0\t< Todas >\n1\t( 01) MATRIZ\n" << 0
            << "Acesso do usuário à empresa 3" << "falhou: o usuário KALDO_SITE não vê a empresa 3";
        QTest::newRow("date format of another country")
            << nls + "NLS_DATE_FORMAT\tDD-MON-RR\n" << 0 << "Parâmetro NLS_DATE_FORMAT" << "falhou: 'DD-MON-RR'; o módulo espera DD/MM/YYYY";
        QTest::newRow("weekdays in English")
            << nls + "NLS_DATE_LANGUAGE\tAMERICAN\n" << 0 << "Parâmetro NLS_DATE_LANGUAGE" << "falhou: 'AMERICAN'; o módulo espera BRAZILIAN PORTUGUESE";
        QTest::newRow("decimal comma")
            << nls + "NLS_NUMERIC_CHARACTERS\t,.\n" << 0 << "Parâmetro NLS_NUMERIC_CHARACTERS" << "falhou: ',.'; o módulo espera .,";
        QTest::newRow("names sorted by their bytes")
            << nls + "NLS_SORT\tBINARY\n" << 0 << "Parâmetro NLS_SORT" << "falhou: 'BINARY'; o módulo espera WEST_EUROPEAN";
        QTest::newRow("searches that ignore case")
            << nls + "NLS_COMP\tLINGUISTIC\n" << 0 << "Parâmetro NLS_COMP" << "falhou: 'LINGUISTIC'; o módulo espera BINARY";
        QTest::newRow("database in a Western code page")
            << nls + "NLS_CHARACTERSET\tWE8MSWIN1252\n" << 0 << "Parâmetro NLS_CHARACTERSET" << "falhou: 'WE8MSWIN1252'; o módulo espera AL32UTF8";
        QTest::newRow("role not granted")
            << "?SET ROLE KALDO_USER\n!42000\t1924\tORA-01924: role 'KALDO_USER' not granted or does not exist\n" << 0
            << "Papel do banco de dados (SET ROLE KALDO_USER)" << "falhou: [42000] ORA-01924: role 'KALDO_USER' not granted";
        QTest::newRow("role not among the session's")
            << "?session_roles\n=ROLE\nCONNECT\n" << 0 << "Papéis ativos na sessão" << "falhou: KALDO_USER não está entre eles (CONNECT)";
        QTest::newRow("no DELETE on the inconsistencies")
            << "?delete from KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO where 1 = 0\n!42000\t1031\tORA-01031: insufficient privileges\n" << 0
            << "Privilégio DELETE em KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO" << "falhou: [42000] ORA-01031: insufficient privileges";
        QTest::newRow("no SELECT on the titles")
            << "?select 1 from KALDO_FIN.TITULO_PAGAR where 1 = 0\n!42000\t942\tORA-00942: table or view does not exist\n" << 0
            << "Privilégio SELECT em KALDO_FIN.TITULO_PAGAR" << "falhou: [42000] ORA-00942";
        // Column names with no rows under them: the query works and finds nothing, which the tool
        // must read as a missing EXECUTE.
        QTest::newRow("no EXECUTE on the error messages")
            << "?object_name = 'PKG_ERRO'\n=OBJECT_TYPE\n" << 0 << "Privilégio EXECUTE em KALDO.PKG_ERRO"
            << "falhou: a sessão não vê KALDO.PKG_ERRO: falta EXECUTE";
        // The key is the DELETE inside the dbms_sql.parse call, so this error comes back from the
        // parse that stands in for running the statement.
        QTest::newRow("writing statement on a table the session cannot delete from")
            << "?dbms_sql.parse(c, 'delete kaldo.kaldo_session\n!42000\t1031\tORA-01031: insufficient privileges\n" << 0
            << "Instrução host_interface/LerParametrosSessao_delete" << "falhou: [42000] ORA-01031";
        // By themselves these lines are a good plan, the orderly site's index access. Each row
        // below adds one bad operation, so the failure can only come from that line.
        const QString plano = QStringLiteral("?dbms_xplan.display\n=PLAN_TABLE_OUTPUT\n"
                                             "|   1 |  TABLE ACCESS BY INDEX ROWID BATCHED | ALCADA_COMPRA_DIARIA |\n"
                                             "|*  2 |   INDEX RANGE SCAN                   | IX_ALCADA_EMP_DATA   |\n");
        QTest::newRow("full scan of the titles")
            << plano + "|*  3 |   TABLE ACCESS FULL                  | TITULO_PAGAR         |\n" << 0
            << "Plano de abt050/Q_Analitico" << "falhou: leitura completa (TABLE ACCESS FULL) de TITULO_PAGAR";
        // The operation names just the index; the line "4 - SEL$2 / P@SEL$2" ties operation 4 to
        // alias P. The analytic statement uses P for two tables, so the verdict has to offer both,
        // joined by "ou".
        QTest::newRow("whole index of the installments")
            << plano + "|   4 |   INDEX FAST FULL SCAN               | IX_FPOC_DATA         |\n   4 - SEL$2 / P@SEL$2\n" << 0
            << "Plano de abt050/Q_Analitico"
            << "falhou: leitura completa (INDEX FAST FULL SCAN) de IX_FPOC_DATA (tabela KALDO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA ou "
               "KALDO_PEC.ACERTO_FORMA_PAGAMENTO)";
        // 3 * 3600 is 10800 seconds, exactly the limit, and the run can only make it a little
        // less. The next row adds 600 seconds, far more than the two minutes a run may take, so it
        // cannot slip back under the limit.
        QTest::newRow("server on UTC, desktop on UTC-3")
            << QString() << 3 * 3600 << "Relógio do servidor" << "no limite de 3 horas da janela";
        QTest::newRow("server clock more than three hours ahead")
            << QString() << 3 * 3600 + 600 << "Relógio do servidor" << "falhou: servidor";
    }

    void oracleVerdicts()
    {
        QFETCH(QString, respostas);
        QFETCH(int, adiante);
        QFETCH(QString, passo);
        QFETCH(QString, veredito);
        const Saida s = executarNoOracle(respostas, adiante);
        const QString tudo = s.linhas.join('\n') + s.erro;
        // Only a verdict ending in " ... ok" speaks for the whole run. The other rows may set off
        // failures in more steps than the one they name.
        if (veredito.endsWith(QLatin1String(" ... ok")))
            QVERIFY2(s.codigo == 0 && !tudo.contains(QLatin1String(" ... falhou")), qPrintable(tudo));
        const QString l = linhaDe(s.linhas, passo);
        // When the step's line is missing, the message lists the lines that hold the step's first
        // word, such as "Privilégio", so that a renamed step is easy to spot.
        QVERIFY2(l.contains(veredito), qPrintable(l.isEmpty() ? s.linhas.filter(passo.section(' ', 0, 0)).join('\n') + s.erro : l));
        // Ties the exit code to the verdict: 1 when the step failed, 0 otherwise. A row whose step
        // does not fail therefore also needs each other step to pass.
        QCOMPARE(s.codigo, l.contains(QLatin1String(" ... falhou: ")) ? 1 : 0);
    }

    // What reaches "Oracle": statements that write only inside a parse that
    // runs nothing; the plans explained with the report's types, with the
    // session's commits off and rolled back after; the plans printed.
    void oracleWritesNothing()
    {
        const QString sql = pasta.filePath(QStringLiteral("enviadas.sql"));
        const Saida s = executarNoOracle({}, 0, sql);
        QFile f(sql);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The log mixes the statements, in the order they were sent, with lines starting in "-- "
        // that mark changes of the transaction.
        const QStringList enviadas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        int planos = 0;
        QString transacao;
        for (int i = 0; i < enviadas.size(); ++i) {
            const QString& e = enviadas[i];
            // Remembers the latest transaction mark, which is the state in force for the
            // statements that follow it.
            if (e.startsWith(QLatin1String("-- ")))
                transacao = e;
            // A writing statement may appear only as text inside a parse call. The pattern is
            // anchored at the start, so a query that merely mentions such a word does not trip it.
            const bool analise = e.contains(QLatin1String("dbms_sql.parse("));
            QVERIFY2(analise || !QRegularExpression(QStringLiteral("^(delete|insert|update)\\b|^begin\\s+kaldo_fis\\.pkg_inconsistencia"),
                                                    QRegularExpression::CaseInsensitiveOption)
                                     .match(e)
                                     .hasMatch(),
                     qPrintable(e));
            if (!e.startsWith(QLatin1String("EXPLAIN PLAN")))
                continue;
            ++planos;
            QCOMPARE(transacao, QStringLiteral("-- autocommit off"));
            // The values must already be literals: the date and the company are there, and neither
            // a named parameter nor a question mark is left over.
            QVERIFY2(e.contains(QLatin1String("DATE '2026-02-01'")) && e.contains(QLatin1String("= 3"))
                         && !e.contains(QRegularExpression(QStringLiteral(":\\w"))) && !e.contains(QLatin1Char('?')),
                     qPrintable(e));
            // Finds the next transaction mark after the plan. indexOf matches the pattern against
            // the whole line. With no mark left it gives -1, and testing fim > i first keeps that
            // from being used as an index.
            const qsizetype fim = enviadas.indexOf(QRegularExpression(QStringLiteral("-- .*")), i + 1);
            QVERIFY2(fim > i && enviadas[fim] == QLatin1String("-- rollback"), qPrintable(enviadas.mid(i).join('\n')));
        }
        // Without the count, a run that explained nothing would pass the loop above.
        QCOMPARE(planos, 3);
        // The plan's lines follow its step in the order of the stub's answer: the header at +1,
        // operation 0 at +2 and operation 1 at +3, each with a four-space indent.
        const qsizetype plano = s.linhas.indexOf(linhaDe(s.linhas, QStringLiteral("Plano de abt050/Q_Analitico")));
        QVERIFY2(plano >= 0 && s.linhas.value(plano + 3).startsWith(QLatin1String("    |   1 |  TABLE ACCESS BY INDEX ROWID BATCHED")),
                 qPrintable(s.linhas.join('\n')));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("neither --db nor --odbc") << QStringList{} << "informe exatamente uma das opções --db e --odbc";
        QTest::newRow("both --db and --odbc") << QStringList{"--db", "x", "--odbc", "y"} << "informe exatamente uma das opções --db e --odbc";
        QTest::newRow("--db without a value") << QStringList{"--db"} << "Faltando valor após '--db'";
        QTest::newRow("unknown option") << QStringList{"--db", "x", "--pdf", "y"} << "Opção desconhecida 'pdf'";
        // A valid period, lent to the rows about the company so that the company is the only thing
        // wrong in them.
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
        // This command also lacks --de and --ate, yet the repeated option must be reported.
        QTest::newRow("company twice") << QStringList{"--db", "x", "--empresa", "1", "--empresa", "2"} << "--empresa informado mais de uma vez";
        QTest::newRow("stray argument") << QStringList{"--db", "x", "sobra"} << "argumento inesperado 'sobra'";
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        const Saida s = executar(args);
        // Wrong usage has its own code, 2, apart from 1 for a check that failed. Standard output
        // must stay empty, so no step was reported before the arguments were refused.
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.erro.contains(QStringLiteral("abt050-site-check: ")), qPrintable(s.erro));
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QVERIFY2(s.linhas.isEmpty(), qPrintable(s.linhas.join('\n')));
    }

    // Oracle's plans as dbms_xplan.display writes them ("+ALIAS" format),
    // judged against the tables the analytic statement reads.
    void oraclePlans_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("falha");   // empty: ok
        // The heading is laid out like an operation line; the rows that include it make sure it is
        // not judged as one.
        const QString cabeca = QStringLiteral("| Id  | Operation                    | Name                   |");
        const QString porRowid = QStringLiteral("|   1 |  TABLE ACCESS BY INDEX ROWID BATCHED| ALCADA_COMPRA_DIARIA |");
        const QString faixa = QStringLiteral("|*  2 |   INDEX RANGE SCAN          | IX_ALCADA_EMP_DATA     |");
        QTest::newRow("by index rowid") << QStringList{cabeca, porRowid, faixa} << "";
        // The index name says nothing about its table. The alias line links operation 2 to A, and
        // the statement's own text links A to ALCADA_COMPRA_DIARIA.
        QTest::newRow("index only, known by its alias")
            << QStringList{cabeca, "|*  2 |   INDEX RANGE SCAN          | IX_AC_1 |", "   2 - SEL$1 / A@SEL$1"} << "";
        QTest::newRow("full scan") << QStringList{cabeca, "|*  1 |  TABLE ACCESS FULL   | ALCADA_COMPRA_DIARIA |"}
                                   << "leitura completa (TABLE ACCESS FULL) de ALCADA_COMPRA_DIARIA";
        QTest::newRow("full scan of another table the statement reads")
            << QStringList{porRowid, faixa, "|   7 |  TABLE ACCESS STORAGE FULL   | FORMA_PAGAMENTO_ORDEM_COMPRA |"}
            << "leitura completa (TABLE ACCESS STORAGE FULL) de FORMA_PAGAMENTO_ORDEM_COMPRA";
        QTest::newRow("whole index, its table by the alias")
            << QStringList{porRowid, faixa, "|   5 |   INDEX FULL SCAN  | IX_TIT_VENC |", "   5 - SEL$3 / T@SEL$3"}
            << "leitura completa (INDEX FULL SCAN) de IX_TIT_VENC (tabela KALDO_FIN.TITULO_PAGAR)";
        // MIN/MAX reads a single end of the index, so it must not count as a whole read although
        // the text contains INDEX FULL SCAN.
        QTest::newRow("one end of an index") << QStringList{porRowid, faixa, "|   5 |   INDEX FULL SCAN (MIN/MAX) | IX_TIT_VENC |"} << "";
        // Index access has to be to ALCADA_COMPRA_DIARIA to count. Here alias O leads to
        // ORDEM_COMPRA_GADO, so the plan fails although it reads nothing whole.
        QTest::newRow("index of another table only")
            << QStringList{"|   3 |  TABLE ACCESS BY INDEX ROWID| ORDEM_COMPRA_GADO |", "|   4 |  INDEX UNIQUE SCAN | PK_ORDEM |",
                           "   4 - SEL$2 / O@SEL$2"}
            << "o plano não mostra acesso por índice";
        QTest::newRow("empty plan") << QStringList{} << "o plano não mostra acesso por índice";
    }

    void oraclePlans()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, falha);
        // The tables and aliases come from the real analytic statement, so renaming an alias in
        // its SQL can change these verdicts.
        const site_check::Resultado r =
            site_check::planoOracle(linhas, site_check::objetosDoTexto(data::Statement::load(QStringLiteral("abt050/Q_Analitico")).oracle));
        QCOMPARE(int(r.estado), int(falha.isEmpty() ? site_check::Resultado::Ok : site_check::Resultado::Falhou));
        // On the rows that pass, `falha` is empty and this holds for any text; the state compared
        // above is what counts there.
        QVERIFY2(r.texto.contains(falha), qPrintable(r.texto));
    }

    // The rendition's program: a cursor on a file's page that is rewound
    // reads it whole, whatever the readable plan calls it; a scan of rows
    // the statement made itself (a CTE, "SCAN a") reads no table.
    void renditionPlans_data()
    {
        using site_check::Instrucao;
        QTest::addColumn<QList<Instrucao>>("programa");
        QTest::addColumn<QString>("falha");
        // For OpenRead the numbers are the cursor, the root page and the database. {"OpenRead", 3,
        // 9, 3} thus opens cursor 3 on page 9 of database 3, found in the test's table under
        // chaveRaiz(3, 9), while the later operations refer to the cursor alone.
        const QList<Instrucao> indice{{"OpenRead", 3, 9, 3}, {"SeekGE", 3, 20, 1}, {"Next", 3, 5, 0}};
        QTest::newRow("searched through its index") << indice << "";
        // Cursor 15 is rewound too, but it was opened on rows held temporarily and has no root
        // page, so no table is being read whole.
        QTest::newRow("own rows scanned (a materialised CTE)")
            << indice + QList<Instrucao>{{"OpenEphemeral", 15, 9, 0}, {"Rewind", 15, 30, 0}} << "";
        QTest::newRow("table rewound") << indice + QList<Instrucao>{{"OpenRead", 4, 2, 4}, {"Rewind", 4, 40, 0}}
                                       << "leitura completa da tabela kaldo_fin.titulo_pagar";
        QTest::newRow("whole index") << indice + QList<Instrucao>{{"OpenRead", 5, 3, 4}, {"Rewind", 5, 40, 0}}
                                     << "leitura completa do índice kaldo_fin.ix_titulo_vencimento_aberto (tabela kaldo_fin.titulo_pagar)";
        // Last alone jumps to the end of the index, as a maximum needs. In the next row Prev
        // follows it on the same cursor, and that loop walks the whole table.
        QTest::newRow("maximum from the index's end") << indice + QList<Instrucao>{{"OpenRead", 5, 3, 4}, {"Last", 5, 40, 0}} << "";
        QTest::newRow("read backwards") << indice + QList<Instrucao>{{"OpenRead", 4, 2, 4}, {"Last", 4, 40, 0}, {"Prev", 4, 41, 0}}
                                        << "leitura completa da tabela kaldo_fin.titulo_pagar";
    }

    void renditionPlans()
    {
        QFETCH(QList<site_check::Instrucao>, programa);
        QFETCH(QString, falha);
        // Keyed by database and root page; each entry gives the kind, the name and the table it
        // belongs to. Cursor 5 opened on page 3 of database 4 is thus an index of titulo_pagar,
        // and the verdict can name both.
        const QHash<QString, site_check::Raiz> raizes{
            {site_check::chaveRaiz(3, 9), {"index", "kaldo_pec.ux_alcada_empresa_data", "kaldo_pec.alcada_compra_diaria"}},
            {site_check::chaveRaiz(4, 2), {"table", "kaldo_fin.titulo_pagar", "kaldo_fin.titulo_pagar"}},
            {site_check::chaveRaiz(4, 3), {"index", "kaldo_fin.ix_titulo_vencimento_aberto", "kaldo_fin.titulo_pagar"}},
        };
        // The readable plan is the same for each row and holds "SCAN a" even where the result must
        // be ok, which proves that the verdict comes from the program.
        const site_check::Resultado r = site_check::planoSqlite(
            {"SEARCH a USING INDEX ux_alcada_empresa_data (codigo_empresa=? AND data>? AND data<?)", "SCAN a"}, programa, raizes);
        QCOMPARE(int(r.estado), int(falha.isEmpty() ? site_check::Resultado::Ok : site_check::Resultado::Falhou));
        QVERIFY2(r.texto.contains(falha), qPrintable(r.texto));
    }

    // What the module's statements name, and the privileges each needs.
    void statementObjects_data()
    {
        QTest::addColumn<QString>("instrucao");
        QTest::addColumn<QString>("objetos");
        QTest::newRow("block calling a package, then deleting")
            << "errors/ZeraInconsistencia"
            << "KALDO_FIS.PKG_INCONSISTENCIA_CONTABIL EXECUTE; KALDO_FIS.INCONSISTENCIA_CONTABILIZACAO DELETE";
        QTest::newRow("delete without from") << "host_interface/LerParametrosSessao_delete" << "KALDO.KALDO_SESSION DELETE";
        QTest::newRow("block calling a procedure") << "host_interface/SetNlsParameters" << "KALDO.SET_NLS_PARAMETERS EXECUTE";
        QTest::newRow("function in a filter") << "abt050/Q_empresa" << "KALDO_FIS.EMPRESA SELECT; KALDO.PERMISSAO_EMPRESA EXECUTE";
        QTest::newRow("package function as a column") << "host_interface/EmpresaAtual" << "KALDO.PKG_KALDO EXECUTE";
        // Alias P is listed under two tables, which is why a plan line for P can only be narrowed
        // to one table or the other.
        QTest::newRow("tables by their aliases")
            << "abt050/Q_Analitico"
            << "KALDO_PEC.ALCADA_COMPRA_DIARIA SELECT A; KALDO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SELECT P; "
               "KALDO_PEC.ACERTO_FORMA_PAGAMENTO SELECT P; KALDO_FIN.TITULO_PAGAR SELECT T; KALDO_PEC.ORDEM_COMPRA_GADO SELECT O; "
               "KALDO_VEN.ENTIDADE SELECT E; KALDO_PEC.ACERTO SELECT AC; KALDO_FIN.PKG_TITULO_PAGAR EXECUTE";
    }

    void statementObjects()
    {
        QFETCH(QString, instrucao);
        QFETCH(QString, objetos);
        QStringList lidos;
        // Each object becomes "name privileges aliases", in the order returned. trimmed() removes
        // the blank left at the end when there is no alias, as in "KALDO.KALDO_SESSION DELETE".
        for (const site_check::Objeto& o : site_check::objetosDoTexto(data::Statement::load(instrucao).oracle))
            lidos << (QStringList{o.nome, o.privilegios.join(','), o.apelidos.join(',')}.join(' ').trimmed());
        QCOMPARE(lidos.join(QStringLiteral("; ")), objetos);
    }

    // The report's values go into an explained text as literals; what only
    // looks like a parameter (in a literal, in a comment) stays.
    void explainedText()
    {
        // Knows only the parameter d and gives a null text for any other name, which must leave :e
        // in place.
        const auto literal = [](const QString& nome) {
            return nome == QLatin1String("d") ? QStringLiteral("DATE '2026-02-01'") : QString();
        };
        // The doubled quote in 'it''s :d' must not end the literal, or the :d after it would be
        // replaced. The comment turns into one blank, hence two blanks before the line break.
        QCOMPARE(site_check::comLiterais(QStringLiteral("select ':d', 'it''s :d' from t -- :d\nwhere a = :d and b = :e"), literal),
                 QStringLiteral("select ':d', 'it''s :d' from t  \nwhere a = DATE '2026-02-01' and b = :e"));
    }

    void writingStatements_data()
    {
        // A statement counts as reading only when both its Oracle text and its SQLite text do.
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<bool>("leitura");
        QTest::newRow("query") << "select 1 from dual" << "-- note\nselect 1" << true;
        QTest::newRow("with") << "WITH x as (select 1 a from dual) select a from x" << "with x as (select 1 a) select a from x" << true;
        QTest::newRow("PL/SQL block") << "BEGIN pkg.p(:a); END;" << "update t set a = :a" << false;
        QTest::newRow("set role") << "SET ROLE r IDENTIFIED BY" << "-- no roles" << false;
        QTest::newRow("delete") << "delete t where a like 'x%'" << "delete from t" << false;
        QTest::newRow("query, then a delete in the rendition") << "select 1 from dual" << "select 1; delete from t" << false;
        // "select" has to be a whole word: a text that merely begins with those letters is treated
        // as writing, the cautious answer.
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
        // In UTF-8 "ação" takes 6 bytes: 1 for a, 2 for ç, 2 for ã and 1 for o. A limit of 2 falls
        // inside ç and leaves "a"; a limit of 3 ends right after it and gives "aç".
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("fits") << "ação" << 6 << "ação";
        QTest::newRow("inside a two-byte character") << "ação" << 2 << "a";
        QTest::newRow("after a two-byte character") << "ação" << 3 << "aç";
        // The character takes bytes 2 to 5, so 4 cuts it and 5 keeps it. QString stores it as two
        // units, and the cut must never leave one of them alone.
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

// Supplies main(), which runs the private slots. The moc file is included after the class because
// a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestSiteCheck)
#include "tst_site_check.moc"
