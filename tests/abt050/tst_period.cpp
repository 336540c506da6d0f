// The period typed into the ABT050 window, key by key and click by click,
// as it reaches the report's header: the report shows the dates the user
// typed, or none is made and the user is told.
#include "KaldoFixture.h"
#include "ModalWatcher.h"

#include "controls/DateEdit.h"
#include "module/Library.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "report_framework/U_Preview.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using report_framework::TF_Print_Form5;

// Each data row gives a language, the keystrokes for the two date fields and the expected outcome.
// The slot types those steps through typeInto(), presses the view button, and reads the result
// either from the first page's text in the preview or from the message shown. QtTest runs init()
// and cleanup() around each row, so database, module state and window start afresh, while the
// exception handler gathers into errors what the final checks require to be empty.
class TestPeriod : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Declared after the fixture, so implicit destruction also takes the window down before the
    // database, the order cleanup() follows.
    std::unique_ptr<TF_RSaldoDisponivelVencimento> w;
    QStringList errors;
    QTemporaryDir preferencias_;

    // Types into a date field: text key by key, or a click on its day.
    void typeInto(controls::TDateEdit* field, const QString& steps)
    {
        // Steps are separated by single spaces, so a bracketed step cannot contain one: "[click]
        // 3/3/2026" is a click, then eight keys.
        for (const QString& step : steps.split(u' ')) {
            if (step == QLatin1String("[click]")) {
                // The day: the first place whose click puts the cursor after
                // the first character.
                auto* edit = field->findChild<QLineEdit*>();
                // A null point means "not found yet" and ends the search once set.
                QPoint at;
                for (int x = 0; x < edit->width() && at.isNull(); ++x)
                    if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) > 1)
                        at = edit->mapTo(w.get(), QPoint(x, edit->height() / 2));
                // Sent to the native window, in its coordinates, so that Qt picks the widget under
                // the point and moves the focus as for a real mouse.
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
                QTRY_VERIFY(field->hasFocus());
            } else if (step == QLatin1String("[F4,Esc]")) {
                QTest::keyClick(field, Qt::Key_F4);
                QCalendarWidget* calendar = field->calendarWidget();
                QTRY_VERIFY(calendar->isVisible());
                QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
                QTRY_VERIFY(!calendar->isVisible());
            } else {
                for (QChar c : step)
                    QTest::keyClick(field, c.toLatin1());
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias_.isValid());
        // Must precede the first QSettings object, since setPath() does not affect existing ones;
        // it keeps the user's own preferences out of the test.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias_.path());
    }

    void init()
    {
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Matriz"));
        fx->exec(QStringLiteral("INSERT INTO kaldo.permissao_empresa VALUES ('ANA', 1)"));
        // Days 1 to 3 of March 2026 cover the valid periods typed below, so those reports have
        // rows to show.
        for (int day = 1; day <= 3; ++day)
            fx->run(QStringLiteral("INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, "
                                   "valor_comprado, valor_faturado, caixa_disponivel) VALUES (1, ?1, 1000, 10, 0, 990)"),
                    {QDate(2026, 3, day).toString(Qt::ISODate)});
        module::ensureStarted();
        module::DBSync(fx->db);
        errors.clear();
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
    }

    void cleanup()
    {
        w.reset();
        // Objects left to deleteLater() go now, while the module and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::ModuleApplication::instance().setOnException({});
        module::LibExit();
        fx.reset();
    }

    void periodReachesTheHeader_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The header's period, or the refusal's message.
        QTest::addColumn<QString>("outcome");
        const char* names[] = {"pt", "es", "en"};
        const char* invalid[] = {"Data inválida", "Fecha inválida", "Invalid date"};
        // Language numbers start at 1 and the arrays at 0, hence the language - 1.
        for (int language = 1; language <= 3; ++language) {
            const char* n = names[language - 1];
            QTest::addRow("%s, with separators", n) << language << "01/03/2026" << "03/03/2026"
                                                    << "01/03/2026 à 03/03/2026";
            QTest::addRow("%s, single digits", n) << language << "1/3/2026" << "3/3/2026" << "01/03/2026 à 03/03/2026";
            QTest::addRow("%s, after a click on the day", n)
                << language << "[click] 02032026" << "[click] 3/3/2026" << "02/03/2026 à 03/03/2026";
            // An empty end leaves the second field untouched.
            QTest::addRow("%s, impossible date, calendar closed", n)
                << language << "31/02/2026 [F4,Esc]" << "" << QString::fromUtf8(invalid[language - 1]);
        }
    }

    // Typed from the first date to the second (Tab or a click), then the
    // view command: the preview's first page shows the period as typed.
    void periodReachesTheHeader()
    {
        QFETCH(int, language);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, outcome);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        w.reset(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        // hasFocus() is true only in an active window, so the focus checks below depend on this.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->rbSintetico->setChecked(true);
        controls::TDateEdit* de = w->AdrockDateTimeEdit1;
        controls::TDateEdit* ate = w->AdrockDateTimeEdit2;
        de->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(de->hasFocus());

        ModalWatcher watcher;
        typeInto(de, start);
        if (!end.isEmpty()) {
            // Without a click step Tab moves the focus; with one, the click itself has to.
            if (!end.contains(QLatin1String("[click]"))) {
                QTest::keyClick(de, Qt::Key_Tab);
                QVERIFY(ate->hasFocus());
            }
            typeInto(ate, end);
        }

        QString header;
        rpt::Report* report = w->Relatorios().Relatorio;
        // Only a period holds "à"; the refusals in "pt" and "es" have "á", a different character.
        const bool taken = outcome.contains(u'à');
        if (taken)
            watcher.actions << [&](QWidget* preview) {
                // Runs inside the preview's modal loop. If the wait times out, Esc still closes
                // the preview and the empty header fails the later check.
                if (QTest::qWaitFor([&] { return report->document() != nullptr; }))
                    header = report->document()->pageTexts(0).join(u'\n');
                QTest::keyClick(preview, Qt::Key_Escape);
            };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
        QVERIFY(errors.isEmpty());
        QVERIFY(!watcher.shown.isEmpty());
        if (taken) {
            QVERIFY2(header.contains(outcome), qPrintable(header));
            return;
        }
        QCOMPARE(watcher.shown[0].text, outcome);
        QVERIFY(!report->document());
        // After the refusal the focus is on the offending field, with its text kept as typed for
        // correction.
        QCOMPARE(w->focusWidget(), de);
        QCOMPARE(de->text(), QStringLiteral("31/02/2026"));
    }
};

QTEST_MAIN(TestPeriod)
#include "tst_period.moc"
