// What a Spanish or English user reads in the module's windows: every
// caption, button, tool tip, list item, menu command and column title is in
// the user's language, none is left in Portuguese, and each fits its
// control. A window is opened in Portuguese first: a text it shows there,
// shown again in the other language, was not translated (the few words
// that are the same in both languages aside); so is any text with letters
// that only Portuguese writes.
#include "KaldoFixture.h"
#include "WindowChecks.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/DBGrid.h"
#include "controls/DBLookupComboBox.h"
#include "controls/DateEdit.h"
#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/C_PesquisaGlobal2.h"
#include "dialogs/C_PesquisaGlobal5.h"
#include "errors/U_Erro.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

struct Shown {
    QString where;
    QString text;
};

// The texts a user reads in a window as it is shown: its title; each
// visible control's caption, tool tip, list items and column titles; the
// commands of its menus. What the database or the caller supplies (the
// company list, the fields and rows of a search) is data, not the window's.
QList<Shown> textsOf(QWidget* window)
{
    QList<Shown> out;
    auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            out.append({o->objectName() + QLatin1Char('.') + QLatin1String(what), text});
    };
    add(window, "windowTitle", window->windowTitle());
    add(window, "toolTip", window->toolTip());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window))
            continue;
        add(c, "toolTip", c->toolTip());
        if (auto* l = qobject_cast<QLabel*>(c))
            add(c, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            add(c, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(c))
            add(c, "title", g->title());
        if (auto* e = qobject_cast<QLineEdit*>(c))
            add(c, "placeholderText", e->placeholderText());
        // The search dialogs' list of the statement's fields is data.
        if (auto* combo = qobject_cast<QComboBox*>(c);
            combo && !qobject_cast<controls::TDBLookupComboBox*>(c) && c->objectName() != QLatin1String("ComboBox1"))
            for (int i = 0; i < combo->count(); ++i)
                add(c, "item", combo->itemText(i));
        // A grid's own column titles (one with no design shows the
        // statement's field names) and the text of an empty grid.
        if (auto* grid = qobject_cast<controls::TDBGrid*>(c)) {
            if (!grid->tableModel().columns().empty())
                for (int i = 0; i < grid->model()->columnCount(); ++i)
                    if (!grid->isColumnHidden(i))
                        add(c, "column", grid->model()->headerData(i, Qt::Horizontal).toString());
            if (grid->model()->rowCount() == 0 && grid->model()->columnCount() > 0)
                add(c, "noData", grid->noDataText());
        }
    }
    // The commands of the window's own menus (a dialog it keeps has its own).
    for (QAction* a : window->findChildren<QAction*>()) {
        auto* owner = qobject_cast<QWidget*>(a->parent());
        if (!a->isSeparator() && owner && owner->window() == window)
            add(a, "text", a->text());
    }
    return out;
}

// The words a window may show alike in Portuguese and in the language.
bool sameInBoth(const QString& text, int language)
{
    QString key = text;
    key.remove(QLatin1Char('&'));
    key.remove(QRegularExpression(QStringLiteral("[0-9:.%]")));
    key = key.simplified();
    static const QStringList everywhere{"OK", "Zoom", "Excel", "PDF", "Total"};
    static const QStringList spanish{"Empresa",   "Período",  "Formato",         "Exportar",      "Cancelar",
                                     "Localizar", "Gráfico",  "Ampliar",         "Página anterior", "Última página",
                                     "Imprime",   "Documento", "Minúsculas",     "Cancelando"};
    return everywhere.contains(key) || (language == 2 && spanish.contains(key));
}

bool hasLetters(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// Letters of Portuguese that neither Spanish nor English writes.
bool portugueseOnly(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("[ãõçâêôàÃÕÇÂÊÔÀ]"));
    return text.contains(letters);
}

QString portugueseLeft(const QList<Shown>& shown, const QSet<QString>& portuguese, int language)
{
    QStringList left;
    for (const Shown& s : shown) {
        if (!hasLetters(s.text) || sameInBoth(s.text, language))
            continue;
        if (portuguese.contains(s.text) || portugueseOnly(s.text))
            left << s.where + QStringLiteral(": \"") + s.text + QLatin1Char('"');
    }
    return left.join(QLatin1Char('\n'));
}

void setLanguage(int language) { i18n::LangDispatcher::main()->setActiveLanguage(language); }

// Runs look inside the modal loop that open starts, then rejects the dialog.
void whileModal(QDialog* dialog, const std::function<void()>& open, const std::function<void()>& look)
{
    bool looked = false;
    QTimer::singleShot(0, dialog, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
        look();
        looked = true;
        dialog->reject();
    });
    open();
    QVERIFY(looked);
}

} // namespace

class TstWindowTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    QTemporaryDir preferences;

    // Opens the window named, shows it as its users see it, hands it to
    // look and closes it.
    void withWindow(const QString& name, const std::function<void(QWidget*)>& look)
    {
        auto shown = [&](QWidget* w) {
            if (!w->isVisible())
                w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            look(w);
        };
        const QString companies = QStringLiteral("SELECT codigo_empresa, razao_social FROM kaldo_fis.empresa");
        const QString search = companies + QStringLiteral(" WHERE upper(razao_social) LIKE :WordSearch");
        if (name == QLatin1String("ABT050")) {
            std::unique_ptr<TF_RSaldoDisponivelVencimento> w(
                report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
            shown(w.get());
        } else if (name == QLatin1String("preview")) {
            report_framework::TF_Preview w(nullptr);
            shown(&w);
        } else if (name == QLatin1String("progress")) {
            report_framework::ProgressoRelatorio w(nullptr, 0);
            shown(&w);
        } else if (name == QLatin1String("export")) {
            std::unique_ptr<report_framework::TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> w(
                dialogs::TF_Single_Form5::Create<report_framework::TF_RelatorioExportar>());
            shown(w.get());
        } else if (name == QLatin1String("accounting")) {
            std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, dialogs::TF_Single_Form5::Deleter> w(
                dialogs::TF_Single_Form5::Create<TF_ProcessarContabilizacaoInconsistencia>());
            shown(w.get());
        } else if (name == QLatin1String("error")) {
            F_Erro->carregarDesenho();
            shown(F_Erro);
            F_Erro->hide();
        } else if (name == QLatin1String("search")) {
            F_PesquisaGlobal->Query->setStatement(data::Statement::plain(search));
            whileModal(F_PesquisaGlobal, [] { (void)F_PesquisaGlobal->Open(); }, [&] { shown(F_PesquisaGlobal); });
        } else if (name == QLatin1String("search 2")) {
            whileModal(F_PesquisaGlobal2, [&] { (void)F_PesquisaGlobal2->Open(companies, 1, 2, 1, dialogs::pgWordSearch); },
                       [&] { shown(F_PesquisaGlobal2); });
        } else if (name == QLatin1String("search 5")) {
            whileModal(F_PesquisaGlobal5,
                       [&] { (void)F_PesquisaGlobal5->Open(companies, 1, 2, 1, dialogs::pgWordSearch, QString()); },
                       [&] { shown(F_PesquisaGlobal5); });
        } else {
            QFAIL(qPrintable(name));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(preferences.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences.path());
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Matriz"));
        fx->exec(QStringLiteral("INSERT INTO kaldo.permissao_empresa VALUES ('ANA', 1)"));
        fx->run(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_contabilizacao "
                               "VALUES (1, '2026-03-01', 'K1', 'A', 'NF 10', 'conta sem contrapartida')"));
        module::ensureStarted();
        module::DBSync(fx->db);
    }

    void cleanupTestCase()
    {
        module::LibExit();
        fx.reset();
    }

    void cleanup()
    {
        setLanguage(1);
        app::Messages::setResponder({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        for (const char* w : {"ABT050", "preview", "progress", "export", "accounting", "error", "search", "search 2",
                              "search 5"}) {
            QTest::addRow("%s, Spanish", w) << QString::fromLatin1(w) << 2;
            QTest::addRow("%s, English", w) << QString::fromLatin1(w) << 3;
        }
    }

    void windows()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        QSet<QString> portuguese;
        withWindow(window, [&](QWidget* w) {
            for (const Shown& s : textsOf(w))
                portuguese.insert(s.text);
        });
        setLanguage(language);
        withWindow(window, [&](QWidget* w) {
            const QString left = portugueseLeft(textsOf(w), portuguese, language);
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("still in Portuguese:\n") + left));
            checkTextsFit(w);
        });
    }

    // The ABT050 window's own messages, met as a user meets them: the
    // title and the text of the box.
    void abt050Messages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Spanish") << 2;
        QTest::newRow("English") << 3;
    }

    void abt050Messages()
    {
        QFETCH(int, language);
        QList<app::MessageRequest> shown;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            shown << r;
            return app::MsgResult::Ok;
        });
        auto run = [&] {
            std::unique_ptr<TF_RSaldoDisponivelVencimento> w(
                report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // A period that ends before it begins, then one with no rows.
            w->AdrockDateTimeEdit1->setDate(QDate(2026, 3, 2));
            w->AdrockDateTimeEdit2->setDate(QDate(2026, 3, 1));
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
            w->AdrockDateTimeEdit1->setDate(QDate(2026, 3, 1));
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        };
        run();
        QCOMPARE(shown.size(), 2);
        QSet<QString> portuguese;
        for (const app::MessageRequest& r : std::as_const(shown))
            portuguese << r.title << r.text;
        shown.clear();
        setLanguage(language);
        run();
        QCOMPARE(shown.size(), 2);
        QList<Shown> texts;
        for (const app::MessageRequest& r : std::as_const(shown))
            texts << Shown{QStringLiteral("title"), r.title} << Shown{QStringLiteral("text"), r.text};
        const QString left = portugueseLeft(texts, portuguese, language);
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }

    // The titles the export's messages give their boxes.
    void messageTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        const QString warning = app::Messages::TitleAdvertencia;
        const QString done = app::Messages::TitleProcessoConcluido;
        QTest::newRow("warning, Spanish") << warning << 2 << QStringLiteral(".:: Advertencia ::.");
        QTest::newRow("warning, English") << warning << 3 << QStringLiteral(".:: Warning ::.");
        QTest::newRow("done, Spanish") << done << 2 << QStringLiteral(".:: Proceso concluido ::.");
        QTest::newRow("done, English") << done << 3 << QStringLiteral(".:: Process Completed ::.");
        QTest::newRow("done, Portuguese") << done << 1 << done;
    }

    void messageTitles()
    {
        QFETCH(QString, title);
        QFETCH(int, language);
        QFETCH(QString, expected);
        setLanguage(language);
        QString seen;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            seen = r.title;
            return app::MsgResult::Ok;
        });
        app::Messages::show(QStringLiteral("Relatório exportado com sucesso"), app::MsgType::Information,
                            app::MsgButtons::Ok, title);
        QCOMPARE(seen, expected);
    }
};

QTEST_MAIN(TstWindowTexts)
#include "tst_window_texts.moc"
