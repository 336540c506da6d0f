// Every window of the module as a keyboard user meets it, in the three
// languages: Tab from the first control reaches every control the user can
// work, in the order the eye reads them, no two commands of the window
// answer the same Alt letter, and Esc in an open list closes only the list.
#include "KaldoFixture.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/TabOrder.h"
#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/C_PesquisaGlobal2.h"
#include "dialogs/C_PesquisaGlobal5.h"
#include "errors/U_Erro.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/C_Print_Form5.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The controls a user works: buttons of every kind, fields, lists and
// grids. A control inside another (a list's editor, a spin box's line) is
// part of it.
bool isControl(const QWidget* w)
{
    // The casts accept subclasses too, so check boxes and tool buttons pass as QAbstractButton,
    // and tables and trees as QAbstractItemView. QTextEdit and QPlainTextEdit are unrelated
    // classes and need a test each.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w);
}

// Lists the stops that walk() expects Tab to reach: visible, enabled controls, with one entry for
// each group of options.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The window() test leaves out the controls of dialogs and popups that are children of
        // this window but windows of their own.
        if (!isControl(w) || !w->isVisibleTo(window) || !w->isEnabled() || w->window() != window)
            continue;
        // Climbs the parents up to the window. The line inside a spin box meets the spin box on
        // the way and is dropped, while a field inside a plain panel meets no control and stays.
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || isControl(p);
        // Options of one choice are one stop of Tab (the arrows move among
        // them): the first stands for the group.
        if (auto* r = qobject_cast<const QRadioButton*>(w); r && r->autoExclusive()) {
            // Set when an option of the same parent is already listed. Of options a, b and c, a
            // finds none and is kept; b and c each find a and are skipped.
            bool later = false;
            for (QRadioButton* o : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (o != r && o->autoExclusive() && o->isVisibleTo(window) && found.contains(o))
                    later = true;
            if (later)
                continue;
        }
        if (!inner)
            found << w;
    }
    return found;
}

// The Alt letter of a caption ("E&xportar": x), or none.
QChar altLetter(const QString& text)
{
    // Stops one short of the end, so a lone & that closes the caption gives no letter.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // A doubled & is a printed ampersand. In "Save && E&xit" both signs of the pair are passed
        // over, and the answer is x.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Lower case makes "&Sair" and "E&Sc" count as the same letter.
        return text[i + 1].toLower();
    }
    // A null QChar means no letter; altLetters() drops it.
    return {};
}

// The commands of the window that answer an Alt letter: buttons by their
// captions, fields by their labels.
QMultiMap<QChar, QString> altLetters(QWidget* window)
{
    // A multimap keeps every caption under its letter, so walk() can name all the commands that
    // share one.
    QMultiMap<QChar, QString> letters;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        QString text;
        // A label passes its Alt letter on only when it has a buddy, so other labels count for
        // nothing. Disabled buttons are included.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        const QChar c = altLetter(text);
        if (!c.isNull())
            letters.insert(c, text);
    }
    return letters;
}

} // namespace

// What a keyboard user cannot do in the window: commands sharing an Alt
// letter, controls that Tab from the first never reaches.
QStringList walk(QWidget* w)
{
    // Problems are gathered rather than asserted, so one run reports everything wrong with the
    // window; an empty list means it passed. The window must already be shown. It may be closed on
    // return, if Esc in a list closed it.
    QStringList problems;
    // Key events and focusWidget() depend on the window being active; without that, the rest would
    // report problems that are not the window's.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return {QStringLiteral("the window never became active")};

    // A window opens on its first field; its commands close the Tab ring.
    if (QWidget* f = w->focusWidget(); !f)
        problems << QStringLiteral("the window opens with nothing focused");
    else if (controls::isTabOnlyCommand(f))
        problems << QStringLiteral("the window opens on the command %1").arg(f->objectName());

    // Two captions such as "&Sair" and "&Salvar" both file under s and give one problem, "Alt+s",
    // followed by both texts.
    const QMultiMap<QChar, QString> letters = altLetters(w);
    for (const QChar c : letters.uniqueKeys())
        if (letters.count(c) > 1)
            problems << QStringLiteral("Alt+%1: %2").arg(c, QStringList(letters.values(c)).join(u", "));

    // Taken once, before any key is pressed: the controls shown and enabled at this moment are the
    // ones Tab has to reach.
    const QList<QWidget*> controls = controlsOf(w);
    if (controls.isEmpty())
        return problems << QStringLiteral("no controls");
    QSet<QWidget*> reached;
    (w->focusWidget() ? w->focusWidget() : controls.first())->setFocus(Qt::TabFocusReason);
    // Tab goes round without end, so the presses are limited. Six controls give 16 presses: two
    // full rounds and four to spare, which leaves room for stops that are not in the list.
    for (int i = 0; i < 2 * controls.size() + 4; ++i) {
        // Asked again after each Tab, as only the application knows where the focus went.
        QWidget* f = QApplication::focusWidget();
        if (!f)
            break;
        for (QWidget* c : controls) {
            // Tab lands on the checked option, which need not be the one controlsOf() listed, so
            // the focus on any option of the same parent counts for the group.
            const bool inGroup = qobject_cast<QRadioButton*>(c) && qobject_cast<QRadioButton*>(f)
                                 && c->parentWidget() == f->parentWidget();
            // The focus may sit on a part of the control, such as the line of an editable list, or
            // pass through a focus proxy in either direction. All of these count as reaching it.
            if (c == f || inGroup || c->isAncestorOf(f) || f->focusProxy() == c || c->focusProxy() == f)
                reached << c;
        }
        // Setting KEYS_TRACE prints each stop, which helps to find where the ring breaks.
        if (qEnvironmentVariableIsSet("KEYS_TRACE"))
            qDebug() << "focus" << f;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Esc in an open drop-down list closes the list; the window stays.
    for (QWidget* c : controls) {
        auto* list = qobject_cast<QComboBox*>(c);
        // An earlier Esc may have closed the window; its remaining lists could not be opened then.
        if (!list || !w->isVisible())
            continue;
        list->setFocus(Qt::TabFocusReason);
        // Alt+Down is the keyboard's way to open a drop-down list.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        if (!QTest::qWaitFor([list] { return list->view()->isVisible(); })) {
            problems << QStringLiteral("the list %1 does not open").arg(list->objectName());
            continue;
        }
        // The key goes to the list's view, since an open popup is what receives the keyboard.
        QTest::keyClick(list->view(), Qt::Key_Escape);
        (void)QTest::qWaitFor([list] { return !list->view()->isVisible(); });
        // Leaves time for an Esc that went on to the window to close it, so that the next check
        // sees the result.
        QTest::qWait(20);
        if (!w->isVisible())
            problems << QStringLiteral("Esc in the open list %1 closes the window").arg(list->objectName());
        else if (list->view()->isVisible())
            problems << QStringLiteral("Esc leaves the list %1 open").arg(list->objectName());
        // The offscreen platform leaves the closed list the active window.
        if (QWindow* handle = w->windowHandle())
            handle->requestActivate();
        (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    // Reported after the lists have been tried, from what the Tab loop marked.
    for (QWidget* c : controls)
        if (!reached.contains(c)) {
            // The caption helps to identify a button; other controls have only their name and
            // class to go by.
            const auto* b = qobject_cast<QAbstractButton*>(c);
            problems << QStringLiteral("Tab never reaches %1 \"%2\" (%3)")
                            .arg(c->objectName(), b ? b->text() : QString(), QLatin1String(c->metaObject()->className()));
        }
    return problems;
}

// Walks real windows with simulated keys. The module and its fixture are started once for all the
// tests, and the search and error dialogs are single objects reused from row to row, so a test
// that changes one of them, or the language, has to put it back itself: there is no cleanup()
// here.
class TstKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;

private slots:
    void initTestCase()
    {
        // The fixture and its company exist before DBSync hands the database to the module.
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Matriz"));
        module::ensureStarted();
        module::DBSync(fx->db);
    }

    void cleanupTestCase()
    {
        // The module lets go before the fixture that owns the database goes away.
        module::LibExit();
        fx.reset();
    }

    void everyWindowByKeyboard_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        const QStringList windows{"ABT050",          "preview",          "export dialog",     "global search",
                                  "predicate search", "predicate search 5", "error dialog", "inconsistencies",
                                  "progress"};
        // Languages are numbered from 1, so the entry at index 0 is a filler. Nine windows in
        // three languages make 27 rows.
        const char* languages[] = {"", "Portuguese", "Spanish", "English"};
        for (const QString& w : windows)
            for (int language = 1; language <= 3; ++language)
                QTest::newRow(qPrintable(w + QStringLiteral(", ") + QLatin1String(languages[language])))
                    << w << language;
    }

    void everyWindowByKeyboard()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        // Restores Portuguese even when a check below returns early.
        auto back = qScopeGuard([] { i18n::LangDispatcher::main()->setActiveLanguage(1); });

        QStringList problems;
        // Tells a window that passed from one that was never walked: both leave the list of
        // problems empty.
        bool walked = false;
        // The search dialogs and the error dialog are the module's own and
        // modal: they are walked while they run.
        const auto walkModal = [&] {
            // Open() and exec() do not return until the dialog closes, so the walk is queued first
            // and runs inside their event loop. That is why walkModal() is called before them. The
            // locals captured by reference are still alive at that point.
            QTimer::singleShot(0, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) {
                    problems << QStringLiteral("no dialog");
                    return;
                }
                problems = walk(w);
                walked = true;
                // Ends the dialog's loop, which lets the blocked Open() or exec() return.
                w->close();
            });
        };
        if (window == QLatin1String("global search")) {
            // The dialog's query is set up before it opens; :WordSearch is the parameter that
            // receives the words searched for.
            F_PesquisaGlobal->Query->setSql(
                QStringList{QStringLiteral("select codigo_empresa, razao_social from kaldo_fis.empresa"),
                            QStringLiteral("where upper(razao_social) like :WordSearch")});
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = true;
            walkModal();
            F_PesquisaGlobal->Open();
        } else if (window == QLatin1String("predicate search")) {
            walkModal();
            F_PesquisaGlobal2->Open(QStringLiteral("select codigo_empresa, razao_social from kaldo_fis.empresa"), 2, 2,
                                    1, dialogs::pgWordSearch);
        } else if (window == QLatin1String("predicate search 5")) {
            walkModal();
            F_PesquisaGlobal5->Open(QStringLiteral("select codigo_empresa, razao_social from kaldo_fis.empresa"), 2, 2,
                                    1, dialogs::pgWordSearch, QStringLiteral("razao_social"));
        } else if (window == QLatin1String("error dialog")) {
            F_Erro->carregarDesenho();
            walkModal();
            F_Erro->exec();
        } else {
            // Windows made for the test go with it.
            std::unique_ptr<QWidget, std::function<void(QWidget*)>> w(nullptr, [](QWidget* w) {
                // The deleter is not called for a null pointer. One pointer type serves five
                // window classes, and the window is closed before it is destroyed.
                w->close();
                delete w;
            });
            if (window == QLatin1String("ABT050"))
                w.reset(report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
            else if (window == QLatin1String("preview"))
                w.reset(new report_framework::TF_Preview(nullptr));
            else if (window == QLatin1String("export dialog"))
                w.reset(dialogs::TF_Single_Form5::Create<report_framework::TF_RelatorioExportar>());
            else if (window == QLatin1String("inconsistencies"))
                w.reset(dialogs::TF_Single_Form5::Create<TF_ProcessarContabilizacaoInconsistencia>());
            else if (window == QLatin1String("progress"))
                w.reset(new report_framework::ProgressoRelatorio(nullptr, 0));
            w->show();
            // These windows do not block, so they are walked directly.
            problems = walk(w.get());
            walked = true;
        }
        // Checked first, so that a dialog that never ran is not taken for one without problems.
        QVERIFY(walked);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; ")));
    }

    // Tab goes the way the eye reads: each row names the option the user
    // clicks first, if any, and the stops from the first, with "*" for any
    // command of the tool bar. An option group's stop is its checked option.
    void tabFollowsReading_data()
    {
        // The stops are compared in full but need not cover the whole ring: a row may end after
        // the part it is about.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("ABT050, as opened") << "ABT050" << QString()
                                          << QStringList{"AdrockDateTimeEdit2", "rbAnalitico", "*"};
        QTest::newRow("ABT050, synthetic chosen") << "ABT050" << "rbSintetico"
                                           << QStringList{"AdrockDateTimeEdit2", "rbSintetico", "*"};
        QTest::newRow("export dialog") << "export dialog" << QString()
                                       << QStringList{"cxComboFormaExportar", "caminho", "b_arquivo", "*"};
        QTest::newRow("global search") << "global search" << "RadioButton1"
                                       << QStringList{"Word_Search", "RadioButton1", "B_Pesquisa", "DBGrid1", "B_OK",
                                                      "B_Cancela"};
        // Ends at the grid: this row is about Tab stopping at RadioButton3, not RadioButton1, once
        // it is chosen.
        QTest::newRow("global search, ending chosen") << "global search" << "RadioButton3"
                                               << QStringList{"Word_Search", "RadioButton3", "B_Pesquisa", "DBGrid1"};
    }

    void tabFollowsReading()
    {
        QFETCH(QString, window);
        QFETCH(QString, checked);
        QFETCH(QStringList, stops);
        QStringList seen;
        // A failed QVERIFY in here leaves the lambda, not the test. The stops seen are then too
        // few, and the checks at the end report it.
        const auto follow = [&](QWidget* w) {
            if (!checked.isEmpty()) {
                auto* r = w->findChild<QRadioButton*>(checked);
                QVERIFY(r);
                // Done before the walk because the checked option is the one Tab stops at.
                QTest::mouseClick(r, Qt::LeftButton);
                QVERIFY(r->isChecked());
            }
            auto* first = w->findChild<QWidget*>(stops.first());
            QVERIFY(first);
            // The click above moved the focus to the option, so the walk is put back at its first
            // stop.
            first->setFocus(Qt::TabFocusReason);
            // One Tab for each expected stop, so both lists have the same length unless the focus
            // is lost.
            for (qsizetype i = 0; i < stops.size(); ++i) {
                QWidget* f = QApplication::focusWidget();
                if (!f)
                    break;
                // The star is recorded only where one is expected and the focus is on a tool bar
                // command. Elsewhere the real name is kept, so a failure shows where Tab went.
                seen << (stops[i] == u"*" && controls::isTabOnlyCommand(f) ? QStringLiteral("*") : f->objectName());
                QTest::keyClick(f, Qt::Key_Tab);
            }
        };
        if (window == QLatin1String("global search")) {
            F_PesquisaGlobal->Query->setSql(
                QStringList{QStringLiteral("select codigo_empresa, razao_social from kaldo_fis.empresa"),
                            QStringLiteral("where upper(razao_social) like :WordSearch")});
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = true;
            // As in the walk of the modal dialogs, this has to be queued before Open() blocks.
            QTimer::singleShot(0, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w)
                    return;
                if (QTest::qWaitForWindowActive(w))
                    follow(w);
                // Closes the dialog whether or not it became active; otherwise Open() would never
                // return.
                w->close();
            });
            F_PesquisaGlobal->Open();
            // The dialog outlives the row and would keep the option chosen here. It is reset
            // before the checks below, which may leave the test.
            if (auto* r = F_PesquisaGlobal->findChild<QRadioButton*>(QStringLiteral("RadioButton1")))
                r->setChecked(true);
            if (seen.isEmpty())
                QFAIL("the dialog was not walked");
        } else {
            // The cast gives both branches of the choice the same type, QWidget*.
            std::unique_ptr<QWidget> w(window == QLatin1String("ABT050")
                                           ? static_cast<QWidget*>(report_framework::TF_Print_Form5::Create<
                                                                   TF_RSaldoDisponivelVencimento>())
                                           : dialogs::TF_Single_Form5::Create<report_framework::TF_RelatorioExportar>());
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            follow(w.get());
            w->close();
        }
        QCOMPARE(seen, stops);
    }

    // Every window of the module carries the module's icon, not the
    // desktop's placeholder: the windows of each base, the module-wide
    // dialogs, a box shown with no window of the module active, and the
    // file dialog a window owns.
    void everyWindowCarriesTheModulesIcon()
    {
        const QImage icon = app::ModuleApplication::icon().pixmap(32).toImage();
        // Two null images compare equal, so without this check a missing module icon would let
        // windows with no icon pass.
        QVERIFY(!icon.isNull());
        // Icons have no comparison of their own, so both are drawn at the same size and compared
        // by their pixels.
        const auto carries = [&](const QWidget* w) { return w->windowIcon().pixmap(32).toImage() == icon; };
        std::unique_ptr<QWidget> abt050(report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        std::unique_ptr<QWidget> preview(new report_framework::TF_Preview(nullptr));
        // Kept under its own type, because the file dialog it owns is checked as well.
        std::unique_ptr<report_framework::TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> exportar(
            dialogs::TF_Single_Form5::Create<report_framework::TF_RelatorioExportar>());
        std::unique_ptr<QWidget> inconsistencias(
            dialogs::TF_Single_Form5::Create<TF_ProcessarContabilizacaoInconsistencia>());
        std::unique_ptr<QWidget> progresso(new report_framework::ProgressoRelatorio(nullptr, 0));
        // The casts bring the different classes to one element type, as the list in the loop
        // requires.
        for (const QWidget* w : {abt050.get(), preview.get(), static_cast<QWidget*>(exportar.get()),
                                 static_cast<QWidget*>(exportar->SaveDialog1), inconsistencias.get(), progresso.get(),
                                 static_cast<QWidget*>(F_Erro), static_cast<QWidget*>(F_PesquisaGlobal),
                                 static_cast<QWidget*>(F_PesquisaGlobal2), static_cast<QWidget*>(F_PesquisaGlobal5)})
            QVERIFY2(carries(w), w->metaObject()->className());
        // Stays false if no box appears, so a missing box fails the test too.
        bool boxCarries = false;
        // The box blocks inside show(), so the look at it is queued beforehand. Esc then closes
        // it.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxCarries = carries(box);
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        // No responder is installed in these tests, so a real box opens.
        app::Messages::show(QStringLiteral("Ícone"), app::MsgType::Information);
        QVERIFY(boxCarries);
    }

    // Esc in the open zoom list closes the list; the preview stays until
    // the next Esc.
    void escapeInZoomListClosesTheListOnly()
    {
        std::unique_ptr<report_framework::TF_Preview> preview(new report_framework::TF_Preview(nullptr));
        preview->show();
        QVERIFY(QTest::qWaitForWindowActive(preview.get()));
        auto* zoom = preview->findChild<QComboBox*>(QStringLiteral("AdrockComboBox1"));
        QVERIFY(zoom);
        zoom->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zoom, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(zoom->view()->isVisible());
        // Sent to the open list itself, the popup that holds the keyboard.
        QTest::keyClick(zoom->view(), Qt::Key_Escape);
        QTRY_VERIFY(!zoom->view()->isVisible());
        // A preview that closes late would still look open right after the list has gone, so a
        // moment passes before the check.
        QTest::qWait(50);
        QVERIFY(preview->isVisible());
        // Nothing may have the focus once the list has closed; the key then goes to the window.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview.get(), Qt::Key_Escape);
        QTRY_VERIFY(!preview->isVisible());
    }
};

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
