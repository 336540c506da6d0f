// The dispatcher that every event handler runs through, and the scope guards.
#include "ModalWatcher.h"

#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/ScopeExit.h"

#include <QPushButton>
#include <QStyle>
#include <QtTest>

class TestApp : public QObject {
    Q_OBJECT

    QList<app::MessageRequest> boxes;

private slots:
    void init()
    {
        boxes.clear();
        // No real box opens while this is set: each request is recorded in boxes and answered at
        // once, with No for a yes/no question and Ok for the rest. Tests that need the real box
        // remove it first.
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            boxes << r;
            return r.buttons == app::MsgButtons::YesNo ? app::MsgResult::No : app::MsgResult::Ok;
        });
    }
    void cleanup()
    {
        // The handlers set by the tests refer to local variables of the test function, so they
        // must not outlive it. Clearing them also gives withoutHandlerTheDefaultBoxShowsTheError
        // its starting state.
        app::ModuleApplication::instance().setOnException({});
        app::Messages::setResponder({});
    }

    void handlerErrorsGoToTheModuleHandler()
    {
        QString seen;
        QObject* seenSender = nullptr;
        app::ModuleApplication::instance().setOnException([&](QObject* s, const std::exception& e) {
            seenSender = s;
            seen = core::errorText(e);
        });
        QPushButton button;
        int runs = 0;
        app::on(&button, &QPushButton::clicked, &button, [&](bool) {
            ++runs;
            // The exception has to stop in the wrapper that app::on puts around the handler, since
            // it must not pass through Qt's event delivery. The wrapper hands it on with the
            // button as the sender.
            throw core::Error(QStringLiteral("falhou"));
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(seen, QStringLiteral("falhou"));
        QCOMPARE(seenSender, &button);
        QVERIFY(boxes.isEmpty());
    }

    void silentAbortReachesNobody()
    {
        bool handled = false;
        app::ModuleApplication::instance().setOnException([&](QObject*, const std::exception&) { handled = true; });
        // Abort ends the handler by an exception too, but one that is neither reported to the
        // installed handler nor shown in a box.
        app::dispatch(nullptr, [] { core::Abort(); });
        QVERIFY(!handled);
        QVERIFY(boxes.isEmpty());
    }

    void withoutHandlerTheDefaultBoxShowsTheError()
    {
        // A standard exception, not a core::Error, and with no handler installed: its text has to
        // reach the user through the error box.
        app::dispatch(nullptr, [] { throw std::runtime_error("sem tratador"); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].type, app::MsgType::Error);
        QCOMPARE(boxes[0].text, QStringLiteral("sem tratador"));
    }

    void messageTitles()
    {
        // The No comes from the responder in init. The title passed here wins over the one that
        // belongs to the message type, while the second call passes none and gets the type's own.
        QCOMPARE(app::Messages::show(QStringLiteral("Continua?"), app::MsgType::Confirmation, app::MsgButtons::YesNo,
                                     app::Messages::TitleAdvertencia),
                 app::MsgResult::No);
        app::Messages::show(QStringLiteral("Pronto"), app::MsgType::Information);
        QCOMPARE(boxes[0].title, QStringLiteral(".:: Advertência ::."));
        QCOMPARE(boxes[1].title, QStringLiteral("Informação"));
    }

    void realBoxAnswersToKeys()
    {
        app::Messages::setResponder({});
        // The call to show blocks until the box is closed, so the watcher and the key it is to
        // press are prepared before it.
        ModalWatcher watcher;
        watcher.actions << [](QWidget* box) { QTest::keyClick(box, Qt::Key_S, Qt::AltModifier); };   // "&Sim"
        QCOMPARE(app::Messages::show(QStringLiteral("Confirma?"), app::MsgType::Confirmation, app::MsgButtons::YesNo),
                 app::MsgResult::Yes);
        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(watcher.shown[0].objectName, QLatin1String(app::Messages::BoxObjectName));
    }

    // The frame's caption is not cut: the box is as wide as the title's
    // text beside the frame's icon and three buttons.
    void boxWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("warning") << QStringLiteral("Warning") << QStringLiteral("Ok");
        QTest::newRow("process ended") << app::Messages::TitleProcessoConcluido << QStringLiteral("Pronto");
        QTest::newRow("long title")
            << QStringLiteral(".:: Processo Concluído com advertências na exportação do relatório ::.")
            << QStringLiteral("Ok");
    }

    void boxWideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        app::Messages::setResponder({});
        ModalWatcher watcher;
        int width = 0;
        int needed = 0;
        // The measuring is done while the box is open. The bold font stands for the frame's
        // caption, and the icon and three buttons are each reckoned as wide as the title bar is
        // high, hence four times its height. Escape then closes the box, so that show returns.
        watcher.actions << [&](QWidget* box) {
            QFont font = box->font();
            font.setBold(true);
            const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            needed = QFontMetrics(font).horizontalAdvance(title) + 4 * bar;
            width = box->width();
            QTest::keyClick(box, Qt::Key_Escape);
        };
        app::Messages::show(text, app::MsgType::Warning, app::MsgButtons::Ok, title);
        // Without this check a box that never appeared would pass, as width and needed would both
        // still be 0.
        QCOMPARE(watcher.shown.size(), 1);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void waitCursorRestoredOnEveryWayOut()
    {
        try {
            app::WaitCursor wait;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw core::Error(QStringLiteral("x"));
        } catch (const core::Error&) {
        }
        // The exception destroyed the WaitCursor on its way to the catch, so no override cursor
        // may be left.
        QVERIFY(!QApplication::overrideCursor());
        bool flag = true;
        {
            // The guard acts when its block ends, so flag is already false at the check after the
            // brace.
            core::ScopeExit reset([&] { flag = false; });
        }
        QVERIFY(!flag);
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
