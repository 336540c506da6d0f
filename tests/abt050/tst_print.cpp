// Printing the ABT050 report on a real print server's queue, as a clerk
// does: the window's print button or the preview's, Qt's print dialog
// driven by keys, and what the queue then holds (its jobs, their options,
// the file the queue printed, read back with pdftotext) or what the user
// was told. The server is cupsd of the test's own (CupsServer.h).
#include "CupsServer.h"
#include "KaldoFixture.h"
#include "ModalWatcher.h"
#include "ProgressCanceller.h"

#include "controls/DateEdit.h"
#include "db/demo/DemoData.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "report_framework/U_Preview.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using report_framework::TF_Print_Form5;

namespace {

constexpr int LastYear = 2025;
const QDate De(LastYear, 7, 1);
const QDate Ate(LastYear, 12, 31);
// The report's name and period, as the job and the file are named.
const QString Nome = QStringLiteral("ABT050 Analitico 01-07-2025 a 31-12-2025");
const QString Fila = QStringLiteral("Caixa");
const QString Outra = QStringLiteral("Expedicao");

// A job of the server, as its attributes say.
struct Trabalho {
    int id = 0;
    QString nome;
    int estado = 0;   // IPP job-state
    int copias = 1;
};

QList<Trabalho> trabalhos(const QString& fila)
{
    QList<Trabalho> out;
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i) {
        Trabalho t{jobs[i].id, QString::fromUtf8(jobs[i].title), int(jobs[i].state), 1};
        // The copies asked for are the job's own attribute.
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", t.id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
            if (ipp_attribute_t* a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
                t.copias = ippGetInteger(a, 0);
            ippDelete(response);
        }
        out << t;
    }
    cupsFreeJobs(n, jobs);
    std::sort(out.begin(), out.end(), [](const Trabalho& a, const Trabalho& b) { return a.id < b.id; });
    return out;
}

// The pages of a PDF file as pdftotext reads them, the time of the
// emission left out (two runs may fall in different minutes).
QStringList paginas(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    texto.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d")), QStringLiteral("HORA"));
    QStringList out = texto.split(QLatin1Char('\f'));
    if (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

QPrintDialog* dialogo(QWidget* w)
{
    return qobject_cast<QPrintDialog*>(w);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<CupsServer> cups;
    std::unique_ptr<KaldoFixture> fx;
    std::unique_ptr<TF_RSaldoDisponivelVencimento> w;
    QTemporaryDir preferencias_;
    QStringList messages;
    QStringList errors;
    // The report as abt050-report writes it: the truth, page by page.
    QStringList esperadas;

    // Waits until the server has done with the queue's last job.
    bool concluido(const QString& fila)
    {
        return QTest::qWaitFor(
            [&] {
                const auto t = trabalhos(fila);
                return !t.isEmpty() && t.last().estado >= IPP_JSTATE_CANCELED;
            },
            20000);
    }

    // Chooses the queue in the dialog's list by typing its name.
    static void escolherFila(QWidget* d, const QString& fila)
    {
        auto* lista = d->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(lista);
        lista->setFocus();
        QTest::keyClicks(lista, fila);
        QCOMPARE(lista->currentText(), fila);
    }

    // Shows the dialog's options (its button "&Opções >>").
    static void abrirOpcoes(QWidget* d)
    {
        auto* todas = d->findChild<QRadioButton*>(QStringLiteral("printAll"));
        QVERIFY(todas);
        if (!todas->isVisible())
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text().endsWith(QLatin1String(">>")))
                    QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(todas->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias_.path());
        cups = std::make_unique<CupsServer>();
        QVERIFY2(cups->start(), qPrintable(cups->error()));
        fx = std::make_unique<KaldoFixture>(QString::fromLatin1(kaldo::DemoUser), 1);
        kaldo::fillDemoData(fx->db, 1, 800, LastYear);
        // The truth: the tool's PDF of the same report.
        const QString verdade = cups->path(QStringLiteral("verdade.pdf"));
        QProcess tool;
        tool.start(QStringLiteral(ABT050_REPORT_PATH),
                   {QStringLiteral("--db"), fx->path(), QStringLiteral("--empresa"), QStringLiteral("1"),
                    QStringLiteral("--de"), De.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--ate"),
                    Ate.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--analitico"), QStringLiteral("--pdf"),
                    verdade, QStringLiteral("--usuario"), QString::fromLatin1(kaldo::DemoUser)});
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        esperadas = paginas(verdade);
        QVERIFY2(esperadas.size() >= 6, qPrintable(QString::number(esperadas.size())));
    }

    void init()
    {
        // Both queues there, running and empty of pending jobs.
        for (const QString& fila : {Fila, Outra}) {
            QVERIFY2(cups->addQueue(fila, fila == Fila), qPrintable(cups->error()));
            cups->run(QStringLiteral("cupsenable"), {fila});
            cups->run(QStringLiteral("cancel"), {QStringLiteral("-a"), fila});
        }
        module::ensureStarted();
        module::DBSync(fx->db);
        messages.clear();
        errors.clear();
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            messages << r.text;
            return app::MsgResult::Ok;
        });
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        // No progress window unless a test asks for one: the watcher would
        // take it for the next window to answer.
        report_framework::ProgressoRelatorio::setAtraso(600000);
        w.reset(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->rbAnalitico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(De);
        w->AdrockDateTimeEdit2->setDate(Ate);
    }

    void cleanup()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::Messages::setResponder({});
        app::ModuleApplication::instance().setOnException({});
        report_framework::ProgressoRelatorio::setAtraso(500);
        module::LibExit();
    }

    void cleanupTestCase()
    {
        fx.reset();
        cups.reset();
    }

    // The queue chosen in the dialog gets one job with the pages chosen,
    // their text that of the report read whole, the copies asked for and
    // the report's name and period as its name.
    void printsTheChosenPages_data()
    {
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("lista");   // "Páginas"; empty: all
        QTest::addColumn<int>("copias");
        QTest::addColumn<QList<int>>("esperadas");
        QTest::newRow("all pages, the default queue") << Fila << QString() << 1 << QList<int>();
        QTest::newRow("pages 2-3,5 on the other queue") << Outra << QStringLiteral("2-3,5") << 1 << QList<int>{2, 3, 5};
        QTest::newRow("pages 1,4 twice") << Fila << QStringLiteral("1,4") << 2 << QList<int>{1, 4};
    }
    void printsTheChosenPages()
    {
        QFETCH(QString, fila);
        QFETCH(QString, lista);
        QFETCH(int, copias);
        QFETCH(QList<int>, esperadas);
        if (esperadas.isEmpty())
            for (int i = 1; i <= this->esperadas.size(); ++i)
                esperadas << i;
        QFile::remove(cups->output(fila));
        const int antes = int(trabalhos(fila).size());
        bool respondido = false;
        ModalWatcher watcher;
        watcher.actions << [&](QWidget* d) {
            QVERIFY(dialogo(d));
            escolherFila(d, fila);
            abrirOpcoes(d);
            if (!lista.isEmpty()) {
                auto* paginas = d->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                QVERIFY(paginas && paginas->isVisible());
                QTest::mouseClick(paginas, Qt::LeftButton);
                auto* texto = d->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                texto->setFocus();
                QTest::keyClicks(texto, lista);
            }
            if (copias > 1) {
                auto* spin = d->findChild<QSpinBox*>(QStringLiteral("copies"));
                QVERIFY(spin);
                spin->setFocus();
                spin->selectAll();
                QTest::keyClicks(spin, QString::number(copias));
            }
            respondido = true;
            QTest::keyClick(d, Qt::Key_Return);
        };
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QVERIFY(respondido);
        QVERIFY2(errors.isEmpty() && messages.isEmpty(), qPrintable(errors.join('|') + messages.join('|')));
        QVERIFY(concluido(fila));
        const auto todos = trabalhos(fila);
        QCOMPARE(todos.size(), antes + 1);
        QCOMPARE(todos.last().estado, int(IPP_JSTATE_COMPLETED));
        QCOMPARE(todos.last().nome, Nome);
        QCOMPARE(todos.last().copias, copias);
        // The queue's printer makes the copies, one after the other.
        const QStringList impressas = paginas(cups->output(fila));
        QCOMPARE(impressas.size(), esperadas.size() * copias);
        for (int i = 0; i < impressas.size(); ++i)
            QCOMPARE(impressas[i], this->esperadas[esperadas[i % esperadas.size()] - 1]);
        // Every page says which it is, of how many.
        const QRegularExpression rodape(
            QStringLiteral("Pag\\.:\\s+%1\\s*/\\s*%2\\s*$").arg(esperadas.last()).arg(this->esperadas.size()));
        QVERIFY2(impressas.last().trimmed().contains(rodape), qPrintable(impressas.last()));
    }

    // From the preview, the dialog offers the page shown; that page alone
    // reaches the queue.
    void previewPrintsTheCurrentPage()
    {
        const int pagina = 3;
        QFile::remove(cups->output(Fila));
        bool respondido = false;
        ModalWatcher watcher;
        watcher.activeWithinMs = 0;
        watcher.actions << [&](QWidget* preview) {
            QCOMPARE(preview->objectName(), QStringLiteral("F_Preview"));
            auto* campo = preview->findChild<QWidget*>(QStringLiteral("NumEdit1"));
            QVERIFY(campo);
            QTRY_VERIFY(campo->hasFocus());
            QTest::keyClicks(campo, QString::number(pagina));
            QTest::keyClick(campo, Qt::Key_Return);
            // From the preview's own loop: the dialog is the watcher's next.
            QTimer::singleShot(0, preview, [preview] {
                QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
                QTest::keyClick(preview, Qt::Key_Escape);
            });
        };
        watcher.actions << [&](QWidget* d) {
            QVERIFY(dialogo(d));
            escolherFila(d, Fila);
            abrirOpcoes(d);
            auto* atual = d->findChild<QRadioButton*>(QStringLiteral("printCurrentPage"));
            QVERIFY(atual && atual->isVisible());
            atual->setFocus();
            QTest::keyClick(atual, Qt::Key_Space);
            QVERIFY(atual->isChecked());
            respondido = true;
            QTest::keyClick(d, Qt::Key_Return);
        };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QVERIFY(respondido);
        QVERIFY2(errors.isEmpty() && messages.isEmpty(), qPrintable(errors.join('|') + messages.join('|')));
        QVERIFY(concluido(Fila));
        const QStringList impressas = paginas(cups->output(Fila));
        QCOMPARE(impressas.size(), 1);
        QCOMPARE(impressas[0], esperadas[pagina - 1]);
    }

    // A cancel in the progress window hands the queue nothing.
    void cancelLeavesNoJob()
    {
        const int antes = int(trabalhos(Fila).size());
        // Once pages have gone into the job's file.
        ProgressCanceller canceller(QStringLiteral("Imprimindo"));
        ModalWatcher watcher;
        watcher.activeWithinMs = 0;
        // Whichever modal comes first, the print dialog is answered and the
        // progress windows are left to the canceller.
        const std::function<void(QWidget*)> responder = [&](QWidget* d) {
            if (!dialogo(d))
                return;
            escolherFila(d, Fila);
            QTest::keyClick(d, Qt::Key_Return);
        };
        watcher.actions << responder << responder << responder;
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QVERIFY2(canceller.cancels == 1, qPrintable(canceller.seen.join(QLatin1Char('|'))));
        QVERIFY2(errors.isEmpty() && messages.isEmpty(), qPrintable(errors.join('|') + messages.join('|')));
        QTest::qWait(200);
        QCOMPARE(trabalhos(Fila).size(), antes);
    }

    // A queue that is stopped keeps the job, and the user is told; a queue
    // removed while the dialog was open gets nothing, and the user is told.
    void queueTroublesAreTold_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("novos");
        QTest::newRow("stopped") << "cupsdisable" << QStringList{Outra} << "a fila dela está parada" << 1;
        QTest::newRow("removed") << "lpadmin" << QStringList{"-x", Outra} << "não existe mais" << 0;
    }
    void queueTroublesAreTold()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        QFETCH(int, novos);
        const int antes = int(trabalhos(Outra).size());
        ModalWatcher watcher;
        watcher.actions << [&](QWidget* d) {
            QVERIFY(dialogo(d));
            escolherFila(d, Outra);
            QString said;
            QCOMPARE(cups->run(comando, argumentos, &said), 0);
            QTest::keyClick(d, Qt::Key_Return);
        };
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(Outra) && messages[0].contains(mensagem), qPrintable(messages[0]));
        // A queue removed takes its jobs with it: none is left to count.
        const auto depois = trabalhos(Outra);
        QCOMPARE(depois.size(), novos ? antes + novos : 0);
        if (novos)
            QCOMPARE(depois.last().estado, int(IPP_JSTATE_PENDING));
    }

    // With no queue at all the dialog proposes a PDF file named after the
    // report in the user's folder, and the user is told where it went.
    void withoutQueuesSaysTheFile()
    {
        for (const QString& fila : {Fila, Outra})
            QCOMPARE(cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), fila}, nullptr), 0);
        QTemporaryDir casa;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(casa.path()));
        const auto volta = qScopeGuard([&] { qputenv("HOME", home); });
        const QString arquivo = casa.filePath(Nome + QStringLiteral(".pdf"));
        QString proposto;
        ModalWatcher watcher;
        watcher.actions << [&](QWidget* d) {
            QVERIFY(dialogo(d));
            auto* nome = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(nome);
            proposto = nome->text();
            QTest::keyClick(d, Qt::Key_Return);
        };
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QCOMPARE(proposto, arquivo);
        QVERIFY(errors.isEmpty());
        QCOMPARE(messages, QStringList{QStringLiteral("O relatório foi gravado no arquivo \"%1\".").arg(arquivo)});
        QCOMPARE(paginas(arquivo), esperadas);
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
