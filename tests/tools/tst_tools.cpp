// The command-line programs as users start them: bad arguments refused alike
// by every one, and the demo host run unattended or without a display.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>

namespace {

// What one run of a program left behind. A run that could not start, was killed at the time limit
// or crashed leaves codigo at -1, which matches neither 0 nor 2, the codes the tests expect, so
// such a run fails the comparison.
struct Fim {
    int codigo = -1;  // -1: did not end by itself
    QString saida;
    QString erro;
};

} // namespace

// initTestCase makes a demo database in pasta, and the later tests hand its path to the programs.
// Each test starts a program as a child process through rodar and judges it by exit code, standard
// output and standard error. pasta is removed with the test object, and the database with it.
class TestTools : public QObject {
    Q_OBJECT

    QTemporaryDir pasta;
    // Set by initTestCase; the {db} placeholder of the argument table is replaced with it when a
    // row runs.
    QString banco;

    // `ambiente`: variables set ("NAME=value") or removed ("-NAME").
    static Fim rodar(const QString& programa, const QStringList& argumentos, const QStringList& ambiente = {},
                     int espera = 60000)
    {
        // The child inherits the caller's environment, so PATH and library paths still work. The
        // locale is then fixed, since the tests compare Portuguese messages; LC_ALL is set too
        // because it overrides LANG and the single LC_ variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        // Qt's runtime folder in a place of its own.
        static const QTemporaryDir execucao;
        // The folder is static, so the runs of this process share one, made at the first call and
        // removed at exit. QTemporaryDir creates it for its owner alone, which is what Qt expects
        // of a runtime folder.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao.path());
        // Applied after the defaults above, so a caller's entry wins over them.
        for (const QString& v : ambiente) {
            // "-DISPLAY" removes DISPLAY. "QT_QPA_PLATFORM=offscreen" is split at its first equals
            // sign: section 0 is the name, and everything from section 1 on is the value, which
            // may therefore hold further equals signs.
            if (v.startsWith(QLatin1Char('-')))
                env.remove(v.mid(1));
            else
                env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa, argumentos);
        Fim f;
        // A program that is not there or cannot be executed ends here, with codigo -1 and both
        // texts empty.
        if (!p.waitForStarted(30000))
            return f;
        // On a timeout the child is killed and waited for, so that it is gone before the QProcess
        // is destroyed. The output is still read below, so a failed test can print what the
        // program had said so far.
        if (!p.waitForFinished(espera)) {
            p.kill();
            p.waitForFinished(10000);
        } else if (p.exitStatus() == QProcess::NormalExit) {
            // exitCode means something only after a normal exit; a crash keeps the -1.
            f.codigo = p.exitCode();
        }
        f.saida = QString::fromUtf8(p.readAllStandardOutput());
        f.erro = QString::fromUtf8(p.readAllStandardError());
        return f;
    }

    // A shared library that is not the module: Qt's own, loaded already.
    static QString bibliotecaQualquer()
    {
        // dladdr finds the file that holds a given address. qVersion lives in QtCore, so with a
        // shared Qt the result is the path of a library that loads without trouble but does not
        // have the module's exports.
        Dl_info info{};
        dladdr(reinterpret_cast<const void*>(&qVersion), &info);
        return QString::fromLocal8Bit(info.dli_fname);
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the data functions and tests, and a failure here keeps them
        // from running. The database is made by the demo-db program itself, so its ordinary use is
        // checked along the way.
        banco = pasta.filePath(QStringLiteral("db"));
        const Fim f = rodar(QStringLiteral(ABT050_DEMO_DB_PATH),
                            {QStringLiteral("--out"), banco, QStringLiteral("--orders"), QStringLiteral("100")});
        QVERIFY2(f.codigo == 0, qPrintable(f.erro));
        // A file with a library's name and plain text inside: it passes the checks that the path
        // exists and is a file, and fails only when it is loaded. The QFile closes at the end of
        // the function, before another program opens it.
        QFile texto(pasta.filePath(QStringLiteral("texto.so")));
        QVERIFY(texto.open(QIODevice::WriteOnly) && texto.write("não é uma biblioteca\n") > 0);
    }

    // Every program refuses a bad argument the same way: a message in
    // Portuguese naming what is wrong, how to ask for help, exit code 2,
    // and nothing done.
    void argumentosInvalidos_data()
    {
        // Each row has one fault among otherwise usable arguments, so the message can be tied to
        // that fault. The placeholders are replaced in args alone, so a message that quotes a path
        // has to be built from pasta.path() here.
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("args");     // {db}: the demo database, {pasta}: a scratch folder
        QTest::addColumn<QString>("mensagem");

        const QString host = QStringLiteral(ABT050_HOST_PATH);
        const QString catalogo = QStringLiteral(ABT050_SOAP_CATALOG_PATH);
        const QString demo = QStringLiteral(ABT050_DEMO_DB_PATH);
        const QString relatorio = QStringLiteral(ABT050_REPORT_PATH);
        // The closing delay is for the failing case: a host that wrongly accepted the arguments
        // would close after 100 ms instead of staying open until rodar's limit of 60 seconds.
        const QStringList hostDb{"--db", "{db}", "--fechar-apos", "100"};

        QTest::newRow("host: company not a number") << host << hostDb + QStringList{"--empresa", "abc"}
                                                    << "--empresa: 'abc' não é um código de empresa";
        QTest::newRow("host: negative company") << host << hostDb + QStringList{"--empresa", "-1"}
                                                << "--empresa: '-1' não é um código de empresa";
        // Twenty nines are more than 18446744073709551615, the largest unsigned 64-bit number, so
        // the conversion itself overflows. The next row gives 2147483648, one above the largest
        // signed 32-bit number: it fits 64 bits and must still be refused.
        QTest::newRow("host: company beyond 64 bits") << host << hostDb + QStringList{"--empresa", "99999999999999999999"}
                                                      << "--empresa: '99999999999999999999' não é um código de empresa";
        QTest::newRow("host: company beyond 32 bits") << host << hostDb + QStringList{"--empresa", "2147483648"}
                                                      << "--empresa: '2147483648' não é um código de empresa";
        QTest::newRow("host: no such language") << host << hostDb + QStringList{"--idioma", "9"}
                                                << "--idioma: '9' não é um número inteiro de 1 a 3";
        // Written out instead of using hostDb, which already carries --fechar-apos: a second one
        // would break the rule that an option is given once.
        QTest::newRow("host: delay not a number") << host << QStringList{"--db", "{db}", "--fechar-apos", "abc"}
                                                  << "--fechar-apos: 'abc' não é um número inteiro";
        QTest::newRow("host: unknown option") << host << hostDb + QStringList{"--bogus"} << "Opção desconhecida 'bogus'";
        QTest::newRow("host: neither --db nor --odbc") << host << QStringList{"--fechar-apos", "100"}
                                                       << "informe uma das opções --db PASTA e --odbc CONEXAO";
        QTest::newRow("host: stray argument") << host << hostDb + QStringList{"extra"} << "argumento inesperado 'extra'";
        QTest::newRow("catalog: unknown option") << catalogo << QStringList{"--bogus"} << "Opção desconhecida 'bogus'";
        QTest::newRow("catalog: --unit alone") << catalogo << QStringList{"--unit", "WSCargas"}
                                               << "--unit e --xml devem ser informados juntos";
        QTest::newRow("catalog: --xml without a value") << catalogo << QStringList{"--xml"} << "Faltando valor após '--xml'";
        // {pasta}/novo does not exist yet. Had the program begun its work before refusing, the
        // folder would show up in the listing that the test compares.
        QTest::newRow("demo-db: unknown option") << demo << QStringList{"--out", "{pasta}/novo", "--bogus"}
                                                 << "Opção desconhecida 'bogus'";
        QTest::newRow("demo-db: no folder") << demo << QStringList{} << "informe a pasta com --out PASTA";
        QTest::newRow("demo-db: years not a number") << demo << QStringList{"--out", "{pasta}/novo", "--years", "abc"}
                                                     << "--years: 'abc' não é um número inteiro de 1 a 50";
        QTest::newRow("demo-db: negative orders") << demo << QStringList{"--out", "{pasta}/novo", "--orders", "-1"}
                                                  << "--orders: '-1' não é um número inteiro";
        QTest::newRow("demo-db: folder that has a database") << demo << QStringList{"--out", "{db}"}
                                                             << "já contém um banco de dados";
        QTest::newRow("report: unknown option") << relatorio << QStringList{"--bogus"} << "Opção desconhecida 'bogus'";

        // One rule for every program: a number is digits only, an option
        // is given once (a switch too), a value is not blank.
        const QStringList janeiro{"--db", "{db}", "--de", "01/01/2026", "--ate", "31/01/2026", "--pdf", "{pasta}/r.pdf"};
        // QProcess passes the arguments without a shell, so the leading blank arrives as part of
        // the value.
        QTest::newRow("report: company with a blank") << relatorio << janeiro + QStringList{"--empresa", " 1", "--analitico"}
                                                      << "--empresa: ' 1' não é um código de empresa";
        QTest::newRow("report: company with a sign") << relatorio << janeiro + QStringList{"--empresa", "+1", "--analitico"}
                                                     << "--empresa: '+1' não é um código de empresa";
        QTest::newRow("report: switch twice") << relatorio
                                              << janeiro + QStringList{"--empresa", "1", "--analitico", "--analitico"}
                                              << "--analitico informado mais de uma vez";
        QTest::newRow("report: blank user") << relatorio
                                            << janeiro + QStringList{"--empresa", "1", "--analitico", "--usuario", " "}
                                            << "--usuario sem valor";
        QTest::newRow("host: company with a blank") << host << hostDb + QStringList{"--empresa", "1 "}
                                                    << "--empresa: '1 ' não é um código de empresa";
        QTest::newRow("host: switch twice") << host << hostDb + QStringList{"--nao-modal", "--nao-modal"}
                                            << "--nao-modal informado mais de uma vez";
        // The --lib rows go through the stages of loading in turn: a path that does not exist, a
        // folder, a file that is no library, and a library without the DBSync export. Each stage
        // has its own message.
        QTest::newRow("host: --lib missing") << host << hostDb + QStringList{"--lib", "{pasta}/nada.so"}
                                             << "--lib: o arquivo '" + pasta.path() + "/nada.so' não existe";
        QTest::newRow("host: --lib a folder") << host << hostDb + QStringList{"--lib", "{pasta}"}
                                              << "--lib: '" + pasta.path() + "' não é um arquivo";
        QTest::newRow("host: --lib not a library") << host << hostDb + QStringList{"--lib", "{pasta}/texto.so"}
                                                   << "--lib: não foi possível carregar o módulo";
        QTest::newRow("host: --lib another library") << host << hostDb + QStringList{"--lib", bibliotecaQualquer()}
                                                     << "não é o módulo ABT050: não exporta DBSync";
        QTest::newRow("catalog: unknown unit") << catalogo << QStringList{"--unit", "Nada", "--xml", "Carga"}
                                               << "--unit: unidade desconhecida 'Nada'";
        QTest::newRow("catalog: unknown class") << catalogo << QStringList{"--unit", "WSCargas", "--xml", "Nada"}
                                                << "--xml: a unidade WSCargas não declara a classe 'Nada'";
    }

    void argumentosInvalidos()
    {
        QFETCH(QString, programa);
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        // args is this row's own copy, so replacing the placeholders does not touch the table.
        for (QString& a : args)
            a.replace(QStringLiteral("{db}"), banco).replace(QStringLiteral("{pasta}"), pasta.path());
        // The names directly in the scratch folder, taken before the run. The comparison at the
        // end finds entries added or removed there, not changes inside the database folder.
        const QStringList antes = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // A refusal comes before anything that needs a display.
        const Fim f = rodar(programa, args, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        // The message opens with the file name of the program as it was started. If the program
        // never ran, erro is empty and the test stops here.
        QVERIFY2(f.erro.startsWith(QFileInfo(programa).fileName() + QStringLiteral(": ")), qPrintable(f.erro));
        QVERIFY2(f.erro.contains(mensagem), qPrintable(f.erro));
        QVERIFY2(f.erro.contains(QStringLiteral("--help mostra como chamá-lo")), qPrintable(f.erro));
        QCOMPARE(f.codigo, 2);
        // The refusal goes to standard error alone, so a caller that reads standard output gets
        // nothing mistaken for a result.
        QCOMPARE(f.saida, QString());
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    }

    // The demo host hands the module only a company the window would list
    // for the user.
    void hostEmpresaSemAcesso_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("codigo");
        // Company 2 is accepted for one user and refused for the other, so the answer depends on
        // the pair and not on the number. A refusal has the same exit code, 2, as a bad argument.
        QTest::newRow("a company of the user") << "KALDO_DEMO" << "2" << 0;
        QTest::newRow("all companies") << "KALDO_DEMO" << "0" << 0;
        QTest::newRow("a company nobody may see") << "KALDO_DEMO" << "3" << 2;
        QTest::newRow("another user's company") << "OPERADOR" << "2" << 2;
        QTest::newRow("no such company") << "KALDO_DEMO" << "42" << 2;
    }

    void hostEmpresaSemAcesso()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, empresa);
        QFETCH(int, codigo);
        // The closing delay ends the accepted runs; the refused ones must end before a window is
        // shown, which the missing "exibida" confirms.
        const Fim f = rodar(QStringLiteral(ABT050_HOST_PATH),
                            {QStringLiteral("--db"), banco, QStringLiteral("--usuario"), usuario, QStringLiteral("--empresa"),
                             empresa, QStringLiteral("--fechar-apos"), QStringLiteral("200")},
                            {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        QCOMPARE(f.codigo, codigo);
        if (codigo == 0) {
            QVERIFY2(f.saida.contains(QStringLiteral("exibida")), qPrintable(f.saida + f.erro));
        } else {
            QVERIFY2(f.erro.contains(QStringLiteral("o usuário %1 não tem acesso à empresa %2").arg(usuario, empresa)),
                     qPrintable(f.erro));
            QVERIFY2(!f.saida.contains(QStringLiteral("exibida")), qPrintable(f.saida));
        }
    }

    // Unattended, every window the module shows is closed after the delay,
    // its modal dialogs too (the error dialog waits for its button), and
    // the host ends.
    void hostDesacompanhado_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("texto");   // what a closed window said
        QTest::newRow("the window") << QStringList{} << "";
        QTest::newRow("a database error") << QStringList{"--erro-banco"} << "Tabela ou visão inexistente";
        QTest::newRow("an accounting error") << QStringList{"--erro-contabil"} << "";
        QTest::newRow("not modal") << QStringList{"--nao-modal"} << "";
    }

    void hostDesacompanhado()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, texto);
        // With both display variables and the platform choice removed, the host has to find a way
        // to run without a screen by itself. A dialog left open would hold it until rodar's limit,
        // and codigo would be -1 instead of 0.
        const Fim f = rodar(QStringLiteral(ABT050_HOST_PATH),
                            QStringList{QStringLiteral("--db"), banco, QStringLiteral("--fechar-apos"), QStringLiteral("300")} + extra,
                            {QStringLiteral("-DISPLAY"), QStringLiteral("-WAYLAND_DISPLAY"), QStringLiteral("-QT_QPA_PLATFORM")});
        QVERIFY2(f.codigo == 0, qPrintable(f.saida + f.erro));
        QVERIFY2(f.saida.contains(QStringLiteral("exibida")), qPrintable(f.saida));
        QVERIFY2(f.saida.contains(texto), qPrintable(f.saida));
    }

    // Without a display and no platform chosen, a host that would wait for
    // nobody says how to run it and ends.
    void hostSemTela()
    {
        // The same environment as in hostDesacompanhado but without --fechar-apos, and that alone
        // turns the run into a refusal. The message has to name the option that would make it
        // work.
        const Fim f = rodar(QStringLiteral(ABT050_HOST_PATH), {QStringLiteral("--db"), banco},
                            {QStringLiteral("-DISPLAY"), QStringLiteral("-WAYLAND_DISPLAY"), QStringLiteral("-QT_QPA_PLATFORM")});
        QCOMPARE(f.codigo, 2);
        QVERIFY2(f.erro.contains(QStringLiteral("não há tela")) && f.erro.contains(QStringLiteral("--fechar-apos MS")),
                 qPrintable(f.erro));
        QVERIFY2(!f.saida.contains(QStringLiteral("exibida")), qPrintable(f.saida));
    }
};

// The test itself needs no display, since windows are opened only by the child processes. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
