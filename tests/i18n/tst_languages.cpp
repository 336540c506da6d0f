// What a user of each language reads, on a host that installed Qt's
// catalogue in Portuguese for its own windows: Qt's dialogs, the key names
// in menus, the preview, the progress window, the export dialog's messages,
// the error dialog's menu and the messages that carry values follow the
// module's language.
#include "KaldoFixture.h"

#include "controls/DateEdit.h"
#include "errors/U_Erro.h"
#include "module/Library.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/data/DatabaseError.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/C_Print_Form5.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Each text is checked once per language: a _data slot adds the rows through languages(), and the
// test of the same name activates the row's language, builds the widget or provokes the message,
// and compares what it reads with pick(). The rows share the fixture, the host's translator, the
// active language and the message responder. The last two belong to the whole process, so
// cleanup() puts them back after each row. The language is activated before the widget is built;
// the preview test also switches it afterwards.
class TstLanguages : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Qt keeps a pointer to an installed translator, not a copy, so this is a member that lives as
    // long as the test object.
    QTranslator host;

    static void languages()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Portuguese") << 1;
        QTest::newRow("Spanish") << 2;
        QTest::newRow("English") << 3;
    }

    // Chooses the expected text: 2 takes es, 3 takes en, and any other number falls to pt. The
    // literals carry accents, hence fromUtf8.
    static QString pick(int language, const char* pt, const char* es, const char* en)
    {
        return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
    }

private slots:
    void initTestCase()
    {
        // The host's own translator of Qt's texts, in Portuguese.
        QVERIFY(host.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        // Qt asks the translator installed last first. Installing the host's before the module
        // starts puts it behind any that is installed later, as in a host that was running
        // already.
        QCoreApplication::installTranslator(&host);
        // The fixture comes first because DBSync is handed its database.
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        module::ensureStarted();
        module::DBSync(fx->db);
    }

    void cleanupTestCase()
    {
        // The module was given fx->db, so it is shut down while the fixture still exists.
        module::LibExit();
        fx.reset();
    }

    // Runs after every row, a failed one too. The responders capture local lists by reference; one
    // left installed would write into a list that is gone.
    void cleanup()
    {
        i18n::LangDispatcher::main()->setActiveLanguage(1);
        app::Messages::setResponder({});
    }

    void qtDialogs_data() { languages(); }
    void qtDialogs()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        QFileDialog dialog;
        // A native dialog has no Qt child widgets, so the label looked up below exists only in
        // Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        QVERIFY(name);
        // The Spanish and English rows fail if the host's Portuguese catalogue still answers for
        // Qt's texts.
        QCOMPARE(name->text(), pick(language, "&Nome do arquivo:", "&Nombre de fichero:", "File &name:"));
    }

    void keyNamesAndErrorMenu_data() { languages(); }
    void keyNamesAndErrorMenu()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        // F_Erro is one object shared by all the rows, so its design is loaded again after each
        // change of language, before the menu items are read.
        F_Erro->carregarDesenho();
        QCOMPARE(F_Erro->Fechar1->text(), pick(language, "Fechar", "Cerrar", "Close"));
        QCOMPARE(F_Erro->Copiarinformaestcnicas1->text(),
                 pick(language, "Copiar informações técnicas", "Copiar información técnica", "Copy technical details"));
        // What the menu shows beside the item.
        QCOMPARE(F_Erro->Fechar1->shortcut().toString(QKeySequence::NativeText), pick(language, "Enter", "Intro", "Enter"));
    }

    void preview_data() { languages(); }
    void preview()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        report_framework::TF_Preview w(nullptr);
        QCOMPARE(w.windowTitle(), pick(language, "Visualização", "Vista previa", "Preview"));
        QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("B_Sair"))->text(), pick(language, "&Sair", "&Salir", "E&xit"));
        auto* zoom = w.findChild<QComboBox*>(QStringLiteral("AdrockComboBox1"));
        QCOMPARE(zoom->itemText(1), pick(language, "Página Inteira", "Página completa", "Whole Page"));
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("Sair1"))->text(), pick(language, "Sair", "Salir", "Exit"));
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("LocalizarProxima1"))->text(),
                 pick(language, "Localizar próxima", "Buscar siguiente", "Find next"));
        // The page count of the status line comes from the viewer's tr().
        QCOMPARE(QCoreApplication::translate("rpt::Viewer", "Página %1 de %2").arg(2).arg(5),
                 pick(language, "Página 2 de 5", "Página 2 de 5", "Page 2 of 5"));
        // The language changes under an open preview too.
        i18n::LangDispatcher::main()->setActiveLanguage(language == 3 ? 1 : 3);
        QCOMPARE(zoom->itemText(1), pick(language == 3 ? 1 : 3, "Página Inteira", "", "Whole Page"));
    }

    void progress_data() { languages(); }
    void progress()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        report_framework::ProgressoRelatorio w(nullptr, 0);
        QCOMPARE(w.windowTitle(), pick(language, "Aguarde", "Espere", "Please wait"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("B_Cancelar"))->text(),
                 pick(language, "Cancelar", "Cancelar", "Cancel"));
    }

    // "Salvar" with no path, clicked as a user clicks it.
    void exportMessages_data() { languages(); }
    void exportMessages()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        QStringList shown;
        // Stands in for the user: keeps the text of each message and answers Ok.
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            shown << r.text;
            return app::MsgResult::Ok;
        });
        std::unique_ptr<report_framework::TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> w(
            dialogs::TF_Single_Form5::Create<report_framework::TF_RelatorioExportar>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->B_Localiza, Qt::LeftButton);
        // Waits for the message and makes sure there is exactly one before shown[0] is read.
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0], pick(language, "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                                "No se informó la ruta para guardar el archivo. ¡Por favor, verifique!",
                                "No path was given to save the file. Please check!"));
    }

    // A message whose values are filled in (a field's name, a year range)
    // reads in the user's language around them: a year out of range typed
    // and left with Tab.
    void dateYearMessage_data() { languages(); }
    void dateYearMessage()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        QStringList shown;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            shown << r.text;
            return app::MsgResult::Ok;
        });
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new controls::TDateEdit(&window);
        // A second field gives Tab somewhere to go, so that the first one loses the focus.
        auto* next = new controls::TDateEdit(&window);
        for (controls::TDateEdit* e : {date, next}) {
            // The module's short date format, as its windows set it.
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            layout->addWidget(e);
        }
        // The message quotes this name as the field's. It is a value, so it stays in Portuguese in
        // all three expected texts.
        date->setAccessibleName(QStringLiteral("Data inicial do período"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        // Typed without slashes, this reads as 01/01/1899 in the format above: one year below the
        // lowest allowed, 1900.
        QTest::keyClicks(date, QStringLiteral("01011899"));
        QTest::keyClick(date, Qt::Key_Tab);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0], pick(language, "O ano do campo \"Data inicial do período\" deve estar entre 1900 e 9999.",
                                "El año del campo \"Data inicial do período\" debe estar entre 1900 y 9999.",
                                "The year of the field \"Data inicial do período\" must be between 1900 and 9999."));
    }

    // The error dialog that cannot find the text of an error says so with
    // both errors' own texts.
    void errorFallbackMessage_data() { languages(); }
    void errorFallbackMessage()
    {
        QFETCH(int, language);
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        // Keeps whole requests, since the type of the message is checked as well as its text.
        QList<app::MessageRequest> shown;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            shown << r;
            return app::MsgResult::Ok;
        });
        // With its table renamed, the lookup of the error's text fails, which leads to the
        // fallback message.
        fx->exec(QStringLiteral("ALTER TABLE kaldo.mensagem_erro RENAME TO mensagem_erro_fora"));
        // A failed check returns from the test at once. The guard still renames the table back,
        // without which the next row's rename would fail.
        const auto restore = qScopeGuard(
            [&] { fx->exec(QStringLiteral("ALTER TABLE kaldo.mensagem_erro_fora RENAME TO mensagem_erro")); });
        const QString raw = QStringLiteral("UNIQUE constraint failed: kaldo_fis.empresa.codigo_empresa");
        // The exception does not come out of dispatch: the message has been shown by the time it
        // returns, so the count is checked without waiting.
        app::dispatch(nullptr, [&] { throw data::DatabaseError(raw); });
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].type, app::MsgType::Error);
        const QString text = shown[0].text;
        // The middle of the text is the database's own wording, so only the opening, the table's
        // name and the ending are checked.
        QVERIFY2(text.startsWith(pick(language, "Não foi possível exibir a mensagem do erro.\n\n",
                                      "No fue posible mostrar el mensaje del error.\n\n",
                                      "The error message could not be shown.\n\n")),
                 qPrintable(text));
        // The original error does not contain this name, so finding it proves that the failed
        // lookup's own error is quoted too.
        QVERIFY2(text.contains(QStringLiteral("mensagem_erro")), qPrintable(text));
        QVERIFY2(text.endsWith(pick(language, "\n\nErro original:\n", "\n\nError original:\n", "\n\nOriginal error:\n")
                               + raw),
                 qPrintable(text));
    }
};

QTEST_MAIN(TstLanguages)
#include "tst_languages.moc"
