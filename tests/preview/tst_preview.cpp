// The preview window driven like a user would: it is shown modally through
// Execute, and a timer callback presses real keys on it while the modal
// loop runs. The report is a real five-page report of the engine.
#include "WindowChecks.h"
#include "report_framework/U_Preview.h"
#include "report_framework/Preferencias.h"
#include "report_framework/ProgressoRelatorio.h"
#include "ProgressCanceller.h"
#include "SmallReport.h"

#include "controls/NumEdit.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Sqlite.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/report_engine/Document.h"
#include "report_framework/QueryPipeline.h"
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"
#include "platform/report_engine/Viewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <functional>
#include <csignal>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <utility>

using report_framework::TF_Preview;
using controls::TNumEdit;
using ZS = rpt::Viewer::ZoomSetting;

namespace {

// 250 detail lines of 5 mm: five A4 pages.
struct FivePageReport {
    rpt::MemoryPipeline pipeline{{QStringLiteral("LINHA")}};
    rpt::Report report;
    int generations = 0;
    int failuresLeft = 0;   // generations that fail before one succeeds

    FivePageReport()
    {
        for (int i = 1; i <= 250; ++i)
            pipeline.addRow({QStringLiteral("Linha %1").arg(i)});
        addLineDetail(report, pipeline);
        report.setBeforePrint([this] {
            ++generations;
            if (failuresLeft > 0) {
                --failuresLeft;
                throw core::Error(QStringLiteral("ORA-01403: no data found"));
            }
        });
    }
};

// The query's rows, with a look at the preview when the layout reads one
// chosen row: the preview lays that row out behind its first page, so what
// the look sees is the window in the middle of its layout.
class WatchedPipeline : public report_framework::QueryPipeline {
public:
    using QueryPipeline::QueryPipeline;
    int watchedRow = -1;
    std::function<void()> onRow;
    int lastRow = -1;   // the last row the layout asked for

    bool fetch(int row) override
    {
        lastRow = row;
        if (row == watchedRow && onRow)
            std::exchange(onRow, {})();
        return QueryPipeline::fetch(row);
    }
};

// 700 lines of 5 mm from a real SQLite table: thirteen A4 pages, each
// with its number and the report's page total in the page footer.
struct SqliteReport {
    static constexpr int Pages = 13;
    QTemporaryDir dir;
    data::sqlite::DatabasePtr handle;
    data::Connection conn;
    data::Query query{nullptr, QStringLiteral("TESTE_PREVIEW")};
    WatchedPipeline pipeline{&query};
    rpt::Report report;

    SqliteReport()
    {
        handle = data::sqlite::open(dir.filePath(QStringLiteral("linhas.db")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QString sql = QStringLiteral("BEGIN; CREATE TABLE t (n INTEGER, linha TEXT);");
        for (int i = 1; i <= 700; ++i)
            sql += QStringLiteral("INSERT INTO t VALUES (%1, 'Linha %1');").arg(i);
        sql += QStringLiteral("COMMIT;");
        data::sqlite::exec(handle.get(), sql.toUtf8().constData());
        conn.setDatabaseName(QStringLiteral("Teste_Preview"));
        conn.attachHandle(handle.get());
        query.setSql(QStringLiteral("SELECT linha FROM t ORDER BY n"));
        query.open();

        addLineDetail(report, pipeline);
        report.pageFooter().setHeight(6);
        auto& number = report.pageFooter().add<rpt::SystemVariable>(QStringLiteral("ppNumero"));
        number.setVarType(rpt::SystemVariable::VarType::PageNo);
        number.setGeometry(150, 0, 20, 5);
        auto& total = report.pageFooter().add<rpt::SystemVariable>(QStringLiteral("ppTotal"));
        total.setVarType(rpt::SystemVariable::VarType::PageCount);
        total.setGeometry(175, 0, 20, 5);
        // Row 150 is on page three, laid out behind the first.
        pipeline.watchedRow = 150;
    }
    ~SqliteReport()
    {
        query.close();
        conn.detachHandle();
    }
};

struct Parts {
    TF_Preview* form;
    TNumEdit* page;
    rpt::Viewer* viewer;
    QComboBox* zoom;
    QLabel* status;
};

Parts partsOf(TF_Preview* f)
{
    return {f, f->findChild<TNumEdit*>(QStringLiteral("NumEdit1")),
            f->findChild<rpt::Viewer*>(QStringLiteral("ppViewer1")),
            f->findChild<QComboBox*>(QStringLiteral("AdrockComboBox1")),
            f->findChild<QLabel*>(QStringLiteral("L_Status"))};
}

// Pixels of the find marker's yellow on the page shown.
int markedPixels(rpt::Viewer* v)
{
    const QImage shot = v->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == qRgb(255, 230, 0);
    return n;
}

// Ctrl (or nothing) with the wheel turned one notch over the page.
void turnWheel(rpt::Viewer* v, int notches, Qt::KeyboardModifiers mods)
{
    QWidget* page = v->viewport();
    const QPointF at(page->width() / 2.0, page->height() / 2.0);
    QWheelEvent e(at, page->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &e);
}

int bottomOf(rpt::Viewer* v) { return v->vertScrollBar().range() - v->clientHeight(); }

// Opens a preview over `report` as a report window does, and runs `drive`
// once the window is up. If drive leaves the window open (a failed check),
// it is closed here so that Execute returns.
void runPreview(rpt::Report& report, const std::function<void(const Parts&)>& drive)
{
    auto* f = new TF_Preview;
    report_framework::F_Preview = f;
    bool driven = false;
    QTimer::singleShot(0, f, [&] {
        auto closeLeftOpen = qScopeGuard([f] { if (f->isVisible()) f->close(); });
        QVERIFY(QTest::qWaitForWindowActive(f));
        Parts p = partsOf(f);
        QVERIFY(p.page && p.viewer && p.zoom && p.status);
        drive(p);
        driven = true;
    });
    f->Execute(&report);
    QVERIFY(driven);
    QVERIFY(!f->isVisible());
    f->deleteLater();
    QTRY_VERIFY(report_framework::F_Preview.isNull());
}

// The module's temporary folder (SQLite's) set to `path` while it lives.
struct TemporaryFolder {
    QByteArray before = qgetenv("SQLITE_TMPDIR");
    explicit TemporaryFolder(const QString& path) { qputenv("SQLITE_TMPDIR", QFile::encodeName(path)); }
    ~TemporaryFolder()
    {
        if (before.isNull())
            qunsetenv("SQLITE_TMPDIR");
        else
            qputenv("SQLITE_TMPDIR", before);
    }
};

// A file size limit for this process while it lives: writes past it fail
// with EFBIG (SIGXFSZ ignored), as a full disk fails them with ENOSPC.
struct SizeLimit {
    rlimit before{};
    explicit SizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit l = before;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
};

void pressEnter(QWidget* w, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(w, c.toLatin1());
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TstPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opensOnFirstPageGeneratedOnce();
    void goesToTypedPage_data();
    void goesToTypedPage();
    void pageKeysCrossPageBorders();
    void endAndHomeKeys_data();
    void endAndHomeKeys();
    void failedGenerationIsRetriedOnNextFocus();
    void pagingButtonsAndPopupMenu();
    void ctrlPPrints();
    void longReportNumbersAndZoomItemsShowWhole();
    void cancelledGenerationClosesThePreview();
    void cancelledPrintWritesNothing_data();
    void cancelledPrintWritesNothing();
    void zoomKeysAndWheel_data();
    void zoomKeysAndWheel();
    void zoomChoiceKeepsFocusInList();
    void zoomKeptPerUser();
    void findTurnsToTheMatchAndMarksIt_data();
    void findTurnsToTheMatchAndMarksIt();
    void pageLabelAndTotalWhileLayingOut_data();
    void pageLabelAndTotalWhileLayingOut();
    void pagesBeyondTheLaidOutOnes_data();
    void pagesBeyondTheLaidOutOnes();
    void errorWhileLayingOutClosesThePreview_data();
    void errorWhileLayingOutClosesThePreview();
    void pagesWaitOutOfMemory();
    void fullTemporaryFolder_data();
    void fullTemporaryFolder();
    void aPreviewOpenedWhileAnotherGeneratesGeneratesItsOwn();

private:
    QStringList messages_;
    QTemporaryDir configDir_;
};

// A page a row: 1,772 pages, as a ten-year analytic report has. The page
// field shows the last number whole, every zoom item fits its list and
// every tool-bar button shows its glyph and caption whole.
void TstPreview::longReportNumbersAndZoomItemsShowWhole()
{
    rpt::MemoryPipeline pipeline{{QStringLiteral("LINHA")}};
    for (int i = 1; i <= 1772; ++i)
        pipeline.addRow({QStringLiteral("Linha %1").arg(i)});
    rpt::Report report;
    report.setDataPipeline(&pipeline);
    report.detail().setHeight(280);
    auto& text = report.detail().add<rpt::DBText>(QStringLiteral("ppDBText1"));
    text.setDataField(QStringLiteral("linha"));
    text.setGeometry(10, 0, 80, 5);
    runPreview(report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->pageCount(), 1772);
        QTest::keyClick(p.page, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1772);
        QTest::keyClick(p.page, Qt::Key_Tab);
        QCOMPARE(p.page->paintedText(), QStringLiteral("1.772"));
        QVERIFY2(p.page->fontMetrics().horizontalAdvance(QStringLiteral("1.772")) <= p.page->contentsRect().width() - 4,
                 qPrintable(QString::number(p.page->fontMetrics().horizontalAdvance(QStringLiteral("1.772")))));
        QStyleOptionComboBox option;
        option.initFrom(p.zoom);
        const QRect textArea = p.zoom->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, p.zoom);
        for (int i = 0; i < p.zoom->count(); ++i)
            QVERIFY2(p.zoom->fontMetrics().horizontalAdvance(p.zoom->itemText(i)) <= textArea.width(),
                     qPrintable(p.zoom->itemText(i)));
        using controls::Glyph;
        const std::pair<const char*, Glyph> buttons[] = {
            {"B_Sair", Glyph::Sair}, {"B_Imprime", Glyph::Imprimir}, {"SpeedButton3", Glyph::Primeira},
            {"SpeedButton4", Glyph::Anterior}, {"SpeedButton5", Glyph::Proxima}, {"SpeedButton6", Glyph::Ultima}};
        for (const auto& [name, glyph] : buttons)
            checkToolBarButton(p.form->findChild<QToolButton*>(QLatin1String(name)), glyph);
        checkTextsFit(p.form);
        QTest::keyClick(p.zoom, Qt::Key_Escape);
        QTRY_VERIFY(!p.form->isVisible());
    });
}

void TstPreview::initTestCase()
{
    // The user's kept zoom goes to a folder of the test's own.
    QVERIFY(configDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir_.path());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::Messages::setResponder([this](const app::MessageRequest& r) {
        messages_ << r.text;
        return app::MsgResult::Ok;
    });
}

void TstPreview::init()
{
    messages_.clear();
    QFile::remove(configDir_.filePath(QStringLiteral("abt050/preferencias.ini")));
}

void TstPreview::cleanupTestCase() { app::Messages::setResponder({}); }

void TstPreview::opensOnFirstPageGeneratedOnce()
{
    FivePageReport fx;
    fx.report.setDeviceType(rpt::Report::Screen);
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(fx.generations, 1);
        // The pages after the first are laid out behind it.
        QTRY_VERIFY(p.viewer->complete());
        QCOMPARE(p.viewer->pageCount(), 5);
        QVERIFY(p.page->hasFocus());
        QCOMPARE(p.page->text(), QStringLiteral("1"));
        QCOMPARE(p.page->decimals(), 0);
        QCOMPARE(p.page->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(p.viewer->zoomSetting(), ZS::PageWidth);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("Largura da Página"));
        QCOMPARE(p.status->text(), QStringLiteral("Página 1 de 5"));
        QCOMPARE(p.form->windowTitle(), QStringLiteral("Visualização"));
        QVERIFY(p.form->isMaximized());

        QStringList items;
        for (int i = 0; i < p.zoom->count(); ++i)
            items << p.zoom->itemText(i);
        QCOMPARE(items, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                     "25%", "50%", "75%", "100%", "150%", "200%", "300%", "400%"}));

        // Later focus changes generate nothing.
        QTest::keyClick(p.page, Qt::Key_Tab);
        QVERIFY(p.zoom->hasFocus());
        QTest::keyClick(p.zoom, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(p.page->hasFocus());
        QCOMPARE(fx.generations, 1);

        QTest::keyClick(p.page, Qt::Key_Escape);
        QTRY_VERIFY(!p.form->isVisible());
    });
    QCOMPARE(fx.report.deviceType(), rpt::Report::Screen);
    QVERIFY(messages_.isEmpty());
}

void TstPreview::goesToTypedPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("error");

    QTest::newRow("Enter") << "3" << "" << int(Qt::Key_Return) << 3 << "";
    QTest::newRow("focus to zoom list") << "2" << "" << int(Qt::Key_Tab) << 2 << "";
    QTest::newRow("beyond the last page") << "9" << "" << int(Qt::Key_Return) << 5 << "";
    QTest::newRow("three digits fit") << "123" << "" << int(Qt::Key_Return) << 5 << "";
    QTest::newRow("pasted fraction") << "" << "2,5" << int(Qt::Key_Return) << 1
                                     << "'2,5' não é um número inteiro válido";
}

void TstPreview::goesToTypedPage()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, leaveKey);
    QFETCH(int, page);
    QFETCH(QString, error);

    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QSignalSpy beeped(p.page, &TNumEdit::beeped);
        for (QChar c : typed)
            QTest::keyClick(p.page, c.toLatin1());
        if (!typed.isEmpty())
            QCOMPARE(p.page->text(), typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            p.page->selectAll();
            QTest::keyClick(p.page, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClick(p.page, Qt::Key(leaveKey));
        QCOMPARE(p.viewer->absolutePageNo(), page);
        if (error.isEmpty()) {
            QVERIFY(messages_.isEmpty());
            QCOMPARE(p.page->value(), double(page));   // the page shown, written back
        } else {
            QCOMPARE(messages_, QStringList{error});
        }
        // The field itself refuses the Enter character.
        QCOMPARE(beeped.count(), leaveKey == Qt::Key_Return ? 1 : 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
}

void TstPreview::pageKeysCrossPageBorders()
{
    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        rpt::Viewer* v = p.viewer;
        QTRY_COMPARE(v->absolutePageNo(), 1);
        pressEnter(p.page, QStringLiteral("2"));
        QCOMPARE(v->absolutePageNo(), 2);
        const int bottom = bottomOf(v);
        const int step = v->vertScrollBar().increment();
        QVERIFY2(bottom > 2 * step, "the page must be taller than the window");

        QTest::keyClick(p.page, Qt::Key_Down);
        QCOMPARE(v->vertScrollBar().position(), step);
        QTest::keyClick(p.page, Qt::Key_Up);
        QCOMPARE(v->vertScrollBar().position(), 0);
        QTest::keyClick(p.page, Qt::Key_PageDown);
        QCOMPARE(v->vertScrollBar().position(), qMin(10 * step, bottom));
        for (int i = 0; i < 100 && v->vertScrollBar().position() < bottom; ++i)
            QTest::keyClick(p.page, Qt::Key_PageDown);
        QCOMPARE(v->vertScrollBar().position(), bottom);
        QCOMPARE(v->absolutePageNo(), 2);

        // At the bottom: the next page, from its top.
        QTest::keyClick(p.page, Qt::Key_PageDown);
        QCOMPARE(v->absolutePageNo(), 3);
        QCOMPARE(v->vertScrollBar().position(), 0);
        QCOMPARE(p.page->value(), 3.0);

        // At the top: the previous page, from its bottom.
        QTest::keyClick(p.page, Qt::Key_PageUp);
        QCOMPARE(v->absolutePageNo(), 2);
        QCOMPARE(v->vertScrollBar().position(), bottom);
        QTest::keyClick(p.page, Qt::Key_PageUp);
        QCOMPARE(v->absolutePageNo(), 2);
        QCOMPARE(v->vertScrollBar().position(), qMax(0, bottom - 10 * step));

        // The first page has no previous one: it stays, shown from its bottom.
        QTest::keyClick(p.page, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(p.page, Qt::Key_PageUp);
        QCOMPARE(v->absolutePageNo(), 1);
        QCOMPARE(v->vertScrollBar().position(), bottom);

        // A whole page is at once at its top and its bottom: the page keys page.
        QTest::keyClick(p.page, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(p.zoom, Qt::Key_Down);
        QCOMPARE(v->zoomSetting(), ZS::WholePage);
        QTest::keyClick(p.page, Qt::Key_PageDown);
        QCOMPARE(v->absolutePageNo(), 2);
        QTest::keyClick(p.page, Qt::Key_PageDown);
        QCOMPARE(v->absolutePageNo(), 3);
        QTest::keyClick(p.page, Qt::Key_PageUp);
        QCOMPARE(v->absolutePageNo(), 2);
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
}

void TstPreview::endAndHomeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("atBottom");

    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << 5 << false;
    QTest::newRow("Ctrl+Shift+End") << int(Qt::Key_End) << int(ctrl | Qt::ShiftModifier) << 2 << true;
    QTest::newRow("Ctrl+Alt+End") << int(Qt::Key_End) << int(ctrl | Qt::AltModifier) << 2 << true;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << 2 << true;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 1 << false;
    QTest::newRow("Ctrl+Shift+Home") << int(Qt::Key_Home) << int(ctrl | Qt::ShiftModifier) << 2 << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 2 << false;
}

void TstPreview::endAndHomeKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    QFETCH(bool, atBottom);

    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        rpt::Viewer* v = p.viewer;
        QTRY_COMPARE(v->absolutePageNo(), 1);
        pressEnter(p.page, QStringLiteral("2"));
        // Half way down page 2, so that both ends of the page are a move.
        v->vertScrollBar().setPosition(bottomOf(v) / 2);
        QTest::keyClick(p.page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(v->absolutePageNo(), page);
        QCOMPARE(p.page->value(), double(page));
        QCOMPARE(v->vertScrollBar().position(), atBottom ? bottomOf(v) : 0);
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
}

void TstPreview::failedGenerationIsRetriedOnNextFocus()
{
    FivePageReport fx;
    fx.failuresLeft = 1;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(messages_.size(), 1);
        QCOMPARE(messages_.first(), QStringLiteral("ORA-01403: no data found"));
        QVERIFY(p.form->isVisible());
        QCOMPARE(fx.generations, 1);
        QCOMPARE(p.viewer->pageCount(), 0);

        // Ctrl+Z is the menu's (zoom list), not the field's undo.
        QTest::keyClick(p.page, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.zoom->hasFocus());
        // Choosing a zoom gives the focus back to the page field, which
        // generates the report this time.
        QTest::keyClick(p.zoom, Qt::Key_Down);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("Página Inteira"));
        QCOMPARE(p.viewer->zoomSetting(), ZS::WholePage);
        QVERIFY(p.page->hasFocus());
        QCOMPARE(fx.generations, 2);
        QCOMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(p.page->text(), QStringLiteral("1"));
        QCOMPARE(messages_.size(), 1);

        QTest::keyClick(p.page, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(p.zoom, Qt::Key_Down);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("Tamanho Normal"));
        QCOMPARE(p.viewer->zoomSetting(), ZS::Percentage);
        QCOMPARE(p.viewer->zoomPercentage(), 100);

        // Once generated, further focus changes generate nothing.
        QTest::keyClick(p.page, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(p.zoom, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(p.page->hasFocus());
        QCOMPARE(fx.generations, 2);
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
}

void TstPreview::pagingButtonsAndPopupMenu()
{
    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        const auto click = [&](const char* name) {
            auto* b = p.form->findChild<QAbstractButton*>(QLatin1String(name));
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        const struct { const char* button; int page; } steps[] = {
            {"SpeedButton6", 5}, {"SpeedButton4", 4}, {"SpeedButton3", 1}, {"SpeedButton5", 2}};
        for (const auto& step : steps) {
            click(step.button);
            QCOMPARE(p.viewer->absolutePageNo(), step.page);
            QCOMPARE(p.page->value(), double(step.page));
        }
        QCOMPARE(p.status->text(), QStringLiteral("Página 2 de 5"));
        QVERIFY(p.page->hasFocus());

        auto* menu = p.form->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + QLatin1Char(' ') + a->shortcut().toString());
        QCOMPARE(items, QStringList({"Imprime Ctrl+P", "-", "Ir para página ... Ctrl+G", "Zoom Ctrl+Z",
                                     "Ampliar Ctrl++", "Reduzir Ctrl+-", "Tamanho normal Ctrl+0", "-",
                                     "Localizar ... Ctrl+F", "Localizar próxima F3", "Localizar anterior Shift+F3",
                                     "-", "Sair Esc"}));
        // A right click on the page opens it; its "Sair" closes the window.
        QWidget* page = p.viewer->viewport();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(100, 100),
                                     page->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(page, &rightClick);
        QTRY_VERIFY(menu->isVisible());
        menu->setActiveAction(menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!p.form->isVisible());
    });
}

void TstPreview::ctrlPPrints()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    FivePageReport fx;
    fx.report.setShowPrintDialog(false);
    fx.report.setPrinter(&printer);

    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QTest::keyClick(p.page, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(p.form->isVisible());
        // The pages shown are the ones printed: nothing is laid out again.
        QCOMPARE(fx.generations, 1);
        QTest::keyClick(p.page, Qt::Key_Escape);
    });

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY(text.contains(QLatin1String("Linha 1\n")));
    QVERIFY(text.contains(QLatin1String("Linha 250")));
    QCOMPARE(text.count(QLatin1Char('\f')), 5);
}

void TstPreview::cancelledGenerationClosesThePreview()
{
    FivePageReport fx;
    ProgressCanceller cancel(QStringLiteral("Preparando as páginas"));
    auto* f = new TF_Preview;
    report_framework::F_Preview = f;
    // Should the cancel not close it, the test still ends.
    QTimer::singleShot(10000, f, [f] { f->close(); });
    f->Execute(&fx.report);

    QCOMPARE(cancel.cancels, 1);
    QVERIFY(!f->isVisible());
    QCOMPARE(fx.generations, 1);
    QVERIFY(!fx.report.document());
    QCOMPARE(partsOf(f).viewer->pageCount(), 0);
    QVERIFY(messages_.isEmpty());
    f->deleteLater();
    QTRY_VERIFY(report_framework::F_Preview.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<report_framework::ProgressoRelatorio*>(w));
}

void TstPreview::cancelledPrintWritesNothing_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("qtWriter");
    // Printing from the preview prints the pages shown: no layout of its
    // own, only the pages going out, through either writer.
    QTest::newRow("while printing pages") << QStringLiteral("Imprimindo") << false;
    QTest::newRow("while printing pages, Qt's writer") << QStringLiteral("Imprimindo") << true;
}

void TstPreview::cancelledPrintWritesNothing()
{
    QFETCH(QString, stage);
    QFETCH(bool, qtWriter);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    FivePageReport fx;
    fx.report.setShowPrintDialog(false);
    fx.report.setPrinter(&printer);
    if (qtWriter)
        fx.report.setPdfWriter(rpt::Report::PdfWriter::Qt);

    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QTRY_VERIFY(p.viewer->complete());
        {
            ProgressCanceller cancel(stage);
            QTest::keyClick(p.page, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(cancel.cancels, 1);
        }
        // The window is as it was: its pages, its page, its status.
        QVERIFY(p.form->isVisible());
        QCOMPARE(p.viewer->pageCount(), 5);
        QCOMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(p.status->text(), QStringLiteral("Página 1 de 5"));
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(messages_.isEmpty());
}

// Zoom by keys and by the wheel with Ctrl, in the list's steps from 10 % to
// 400 %; the list names the zoom, and the next preview opens at it.
void TstPreview::zoomKeysAndWheel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+plus") << 100 << "Ctrl++" << 150;
    QTest::newRow("Ctrl+= (plus without Shift)") << 100 << "Ctrl+=" << 150;
    QTest::newRow("Ctrl+minus") << 100 << "Ctrl+-" << 75;
    QTest::newRow("Ctrl+0") << 300 << "Ctrl+0" << 100;
    QTest::newRow("Ctrl+wheel forward") << 150 << "wheel+1" << 200;
    QTest::newRow("Ctrl+wheel back") << 150 << "wheel-1" << 100;
    QTest::newRow("plus stops at 400") << 400 << "Ctrl++" << 400;
    QTest::newRow("minus from 25") << 25 << "Ctrl+-" << 10;
    QTest::newRow("minus stops at 10") << 10 << "Ctrl+-" << 10;
    QTest::newRow("from 10 % up") << 10 << "Ctrl++" << 25;
}

void TstPreview::zoomKeysAndWheel()
{
    QFETCH(int, from);
    QFETCH(QString, gesture);
    QFETCH(int, to);
    report_framework::gravarPreferencia(QStringLiteral("preview/zoom"), from);
    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(p.viewer->zoomSetting(), ZS::Percentage);
        QCOMPARE(p.viewer->zoomPercentage(), from);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("%1%").arg(from));
        if (gesture.startsWith(QLatin1String("wheel"))) {
            // Without Ctrl the wheel scrolls the page and leaves the zoom.
            turnWheel(p.viewer, -1, Qt::NoModifier);
            QCOMPARE(p.viewer->zoomPercentage(), from);
            turnWheel(p.viewer, gesture.endsWith(QLatin1String("+1")) ? 1 : -1, Qt::ControlModifier);
        } else {
            const QKeySequence keys(gesture);
            QTest::keySequence(p.page, keys);
        }
        QCOMPARE(p.viewer->zoomPercentage(), to);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("%1%").arg(to));
        QVERIFY(p.page->hasFocus());
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    FivePageReport again;
    runPreview(again.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(p.viewer->zoomPercentage(), to);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("%1%").arg(to));
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
}

// A zoom chosen from the list leaves the focus there, so that the arrows
// go on choosing; the choice is kept for the next preview.
void TstPreview::zoomChoiceKeepsFocusInList()
{
    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QTest::keyClick(p.page, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.zoom->hasFocus());
        QTest::keyClick(p.zoom, Qt::Key_Down);
        QCOMPARE(p.viewer->zoomSetting(), ZS::WholePage);
        QVERIFY(p.zoom->hasFocus());
        QTest::keyClick(p.zoom, Qt::Key_Down);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("Tamanho Normal"));
        QCOMPARE(p.viewer->zoomPercentage(), 100);
        QVERIFY(p.zoom->hasFocus());
        QTest::keyClick(p.zoom, Qt::Key_Up);
        QCOMPARE(p.viewer->zoomSetting(), ZS::WholePage);
        QTest::keyClick(p.zoom, Qt::Key_Escape);
    });
    FivePageReport again;
    runPreview(again.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(p.viewer->zoomSetting(), ZS::WholePage);
        QCOMPARE(p.zoom->currentText(), QStringLiteral("Página Inteira"));
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
}

// Each user of the enterprise system keeps a zoom of their own, though
// they share one desktop account.
void TstPreview::zoomKeptPerUser()
{
    const auto zoomOpened = [this] {
        int zoom = 0;
        FivePageReport fx;
        runPreview(fx.report, [&](const Parts& p) {
            QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
            zoom = p.viewer->zoomSetting() == ZS::Percentage ? p.viewer->zoomPercentage() : -1;
            QTest::keySequence(p.page, QKeySequence(QStringLiteral("Ctrl+-")));
            QTest::keyClick(p.page, Qt::Key_Escape);
        });
        return zoom;
    };
    report_framework::definirUsuarioPreferencias(QStringLiteral("ana"));
    report_framework::gravarPreferencia(QStringLiteral("preview/zoom"), 300);
    report_framework::definirUsuarioPreferencias(QStringLiteral("BIA"));
    report_framework::gravarPreferencia(QStringLiteral("preview/zoom"), 50);
    QCOMPARE(zoomOpened(), 50);
    report_framework::definirUsuarioPreferencias(QStringLiteral("ANA"));
    QCOMPARE(zoomOpened(), 300);
    QCOMPARE(zoomOpened(), 200);
    report_framework::definirUsuarioPreferencias(QStringLiteral("BIA"));
    QCOMPARE(zoomOpened(), 25);
    report_framework::definirUsuarioPreferencias(QString());
}

// Ctrl+F, a text and Enter turn to the page of its first place from the
// page shown and mark it; F3 and Shift+F3 go on forwards and backwards,
// round the ends. Case and accents do not matter; a text that is nowhere
// is said so and the page stays.
void TstPreview::findTurnsToTheMatchAndMarksIt_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QList<int>>("keys");   // 0 Enter, 1 F3, -1 Shift+F3
    QTest::addColumn<QList<int>>("pages");  // the page after each key
    // 50 lines a page: "Linha 12" is on page 1, "Linha 120".."129" on page 3.
    QTest::newRow("forward, backward, round the ends")
        << "linha 12" << QList<int>{0, 1, 1, -1, -1, -1} << QList<int>{1, 3, 3, 3, 1, 3};
    QTest::newRow("accents and case") << "LÍNHA 250" << QList<int>{0, 1} << QList<int>{5, 5};
    QTest::newRow("nowhere") << "Linha 999" << QList<int>{0, 1} << QList<int>{1, 1};
}

void TstPreview::findTurnsToTheMatchAndMarksIt()
{
    QFETCH(QString, needle);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, pages);
    FivePageReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_COMPARE(p.viewer->absolutePageNo(), 1);
        QCOMPARE(markedPixels(p.viewer), 0);
        QTest::keyClick(p.page, Qt::Key_F, Qt::ControlModifier);
        auto* find = p.form->findChild<QLineEdit*>(QStringLiteral("E_Localizar"));
        QVERIFY(find && find->hasFocus());
        QTest::keyClicks(find, needle);
        const bool found = !needle.contains(QLatin1String("999"));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] == 0)
                QTest::keyClick(find, Qt::Key_Return);
            else
                QTest::keyClick(find, Qt::Key_F3, keys[i] < 0 ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(p.viewer->absolutePageNo(), pages[i]);
            QCOMPARE(p.page->value(), double(pages[i]));
            if (found)
                QVERIFY2(markedPixels(p.viewer) > 0, "the match is not marked on the page");
            else
                QCOMPARE(p.status->text(), QStringLiteral("Texto não encontrado: \"%1\"").arg(needle));
        }
        // The mark stays with its page.
        if (found && pages.last() != 2) {
            QTest::mouseClick(p.form->findChild<QAbstractButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
            QTest::mouseClick(p.form->findChild<QAbstractButton*>(QStringLiteral("SpeedButton5")), Qt::LeftButton);
            QCOMPARE(p.viewer->absolutePageNo(), 2);
            QCOMPARE(markedPixels(p.viewer), 0);
        }
        QTest::keyClick(find, Qt::Key_Escape);
    });
}

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"

// The window shows its first page while the rest is laid out: the label
// says the total is not known yet, in the user's language, and the page
// total of the first page's footer is filled in once it is.
void TstPreview::pageLabelAndTotalWhileLayingOut_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("after");
    QTest::newRow("Portuguese") << 1 << "Página 1 de ..." << "Página 1 de 13";
    QTest::newRow("Spanish") << 2 << "Página 1 de ..." << "Página 1 de 13";
    QTest::newRow("English") << 3 << "Page 1 of ..." << "Page 1 of 13";
}

void TstPreview::pageLabelAndTotalWhileLayingOut()
{
    QFETCH(int, language);
    QFETCH(QString, during);
    QFETCH(QString, after);

    i18n::LangDispatcher lang;
    lang.setLoadsQtCatalogue(true);
    i18n::LangDispatcher::setMain(&lang);
    auto restore = qScopeGuard([] { i18n::LangDispatcher::setMain(nullptr); });
    lang.setActiveLanguage(language);

    SqliteReport fx;
    struct {
        bool seen = false;
        bool complete = true;
        int pages = 0;
        int pageShown = 0;
        QString status;
        QStringList firstPage;
    } mid;
    fx.pipeline.onRow = [&] {
        const Parts p = partsOf(report_framework::F_Preview);
        mid.seen = true;
        mid.complete = p.viewer->complete();
        mid.pages = p.viewer->pageCount();
        mid.pageShown = p.viewer->absolutePageNo();
        mid.status = p.status->text();
        mid.firstPage = fx.report.document()->pageTexts(0);
    };
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_VERIFY(p.viewer->complete());
        QVERIFY(mid.seen);
        QVERIFY(!mid.complete);
        QCOMPARE(mid.pageShown, 1);
        QVERIFY2(mid.pages >= 1 && mid.pages < SqliteReport::Pages, qPrintable(QString::number(mid.pages)));
        QCOMPARE(mid.status, during);
        // The footer's total was still to come: nothing in its place yet.
        QCOMPARE(mid.firstPage.last(), QStringLiteral("1"));

        QCOMPARE(p.viewer->pageCount(), SqliteReport::Pages);
        QCOMPARE(p.status->text(), after);
        QCOMPARE(p.viewer->absolutePageNo(), 1);
        const QStringList firstPage = fx.report.document()->pageTexts(0);
        QCOMPARE(firstPage.mid(firstPage.size() - 2), QStringList({"1", "13"}));
        QCOMPARE(firstPage.first(), QStringLiteral("Linha 1"));
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    QVERIFY(messages_.isEmpty());
}

// A page not laid out yet, asked for while the layout goes on, is laid
// out at once; Esc in the middle of the layout stops it with the window.
void TstPreview::pagesBeyondTheLaidOutOnes_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");
    QTest::newRow("last page button") << "SpeedButton6" << 13 << "Página 13 de 13";
    QTest::newRow("Ctrl+End") << "Ctrl+End" << 13 << "Página 13 de 13";
    QTest::newRow("typed page") << "9" << 9 << "Página 9 de ...";
    // Printing lays the report out whole first: its label has the total.
    QTest::newRow("Ctrl+P") << "Ctrl+P" << 1 << "Página 1 de 13";
    QTest::newRow("Esc closes") << "Esc" << 0 << "";
}

void TstPreview::pagesBeyondTheLaidOutOnes()
{
    QFETCH(QString, gesture);
    QFETCH(int, page);
    QFETCH(QString, status);

    SqliteReport fx;
    QTemporaryDir printed;
    const QString pdf = printed.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    fx.report.setShowPrintDialog(false);
    fx.report.setPrinter(&printer);
    struct {
        bool acted = false;
        bool completeBefore = true;
        int pageShown = -1;
        QString status;
        bool visible = true;
    } seen;
    QPointer<TF_Preview> form;
    fx.pipeline.onRow = [&] {
        form = report_framework::F_Preview;
        // The gesture comes as the user's would, between two pages.
        QMetaObject::invokeMethod(form, [&] {
            const Parts p = partsOf(form);
            seen.completeBefore = p.viewer->complete();
            if (gesture == QLatin1String("SpeedButton6"))
                QTest::mouseClick(form->findChild<QAbstractButton*>(gesture), Qt::LeftButton);
            else if (gesture == QLatin1String("Ctrl+End"))
                QTest::keyClick(p.page, Qt::Key_End, Qt::ControlModifier);
            else if (gesture == QLatin1String("Esc"))
                QTest::keyClick(p.page, Qt::Key_Escape);
            else if (gesture == QLatin1String("Ctrl+P"))
                QTest::keyClick(p.page, Qt::Key_P, Qt::ControlModifier);
            else
                pressEnter(p.page, gesture);
            seen.acted = true;
            seen.visible = form->isVisible();
            seen.pageShown = p.viewer->absolutePageNo();
            seen.status = p.status->text();
        }, Qt::QueuedConnection);
    };
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_VERIFY(seen.acted);
        QVERIFY(!seen.completeBefore);
        if (page == 0) {
            QVERIFY(!seen.visible);
            return;
        }
        QCOMPARE(seen.pageShown, page);
        QCOMPARE(seen.status, status);
        QCOMPARE(p.page->value(), double(page));
        QTRY_VERIFY(p.viewer->complete());
        QCOMPARE(p.viewer->absolutePageNo(), page);
        QCOMPARE(p.status->text(), QStringLiteral("Página %1 de 13").arg(page));
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    // A print to a file says where it went; nothing else is said.
    if (gesture == QLatin1String("Ctrl+P"))
        QCOMPARE(messages_, QStringList{QStringLiteral("O relatório foi gravado no arquivo \"%1\".").arg(pdf)});
    else
        QVERIFY(messages_.isEmpty());
    if (gesture == QLatin1String("Ctrl+P")) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished());
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QCOMPARE(text.count(QLatin1Char('\f')), SqliteReport::Pages);
        QVERIFY(text.contains(QLatin1String("Linha 700")));
    } else {
        QVERIFY(!QFile::exists(pdf));
    }
    if (page == 0) {
        // Closed in the middle: the layout went with the window, and no
        // page of it is left to show.
        const int lastRow = fx.pipeline.lastRow;
        QVERIFY2(lastRow < 400, qPrintable(QString::number(lastRow)));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(fx.pipeline.lastRow, lastRow);
        QVERIFY(!fx.report.generating());
        QVERIFY(!fx.report.document());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

// The rows fail behind the first page (the connection dropped): the error
// is shown once and the preview goes, with no layout left running.
void TstPreview::errorWhileLayingOutClosesThePreview_data()
{
    QTest::addColumn<bool>("lastPage");
    QTest::newRow("laid out behind the page shown") << false;
    QTest::newRow("laid out for the last page") << true;
}

void TstPreview::errorWhileLayingOutClosesThePreview()
{
    QFETCH(bool, lastPage);
    SqliteReport fx;
    const QString error = QStringLiteral("ORA-03113: end-of-file on communication channel");
    if (lastPage) {
        // The last page is asked for while page 3 is laid out; the error
        // comes later, in the layout that reaches it.
        fx.pipeline.onRow = [&] {
            fx.pipeline.watchedRow = 400;
            fx.pipeline.onRow = [&] { throw core::Error(error); };
            QMetaObject::invokeMethod(report_framework::F_Preview, [] {
                QTest::mouseClick(report_framework::F_Preview->findChild<QAbstractButton*>("SpeedButton6"),
                                  Qt::LeftButton);
            }, Qt::QueuedConnection);
        };
    } else {
        fx.pipeline.onRow = [&] { throw core::Error(error); };
    }
    runPreview(fx.report, [&](const Parts& p) { QTRY_VERIFY(!p.form->isVisible()); });
    QCOMPARE(messages_, QStringList{error});
    QVERIFY(!fx.report.generating());
    QVERIFY(!fx.report.document());
}

// The pages shown wait in the module's temporary folder, in a file without a
// name, not in memory; shown, they are the pages of the report laid out whole.
void TstPreview::pagesWaitOutOfMemory()
{
    QTemporaryDir folder;
    const TemporaryFolder temporary(folder.path());
    SqliteReport fx;
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_VERIFY(p.viewer->complete());
        QTest::keyClick(p.page, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(p.viewer->absolutePageNo(), SqliteReport::Pages);
        QCOMPARE(p.status->text(), QStringLiteral("Página 13 de 13"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    const auto shown = fx.report.document();
    QVERIFY(shown);
    size_t held = 0;
    for (const rpt::Page& page : shown->pages)
        held += page.items.size();
    QCOMPARE(held, size_t(0));
    const auto whole = fx.report.generate();
    QCOMPARE(shown->pageCount(), whole->pageCount());
    for (int i = 0; i < whole->pageCount(); ++i)
        QCOMPARE(shown->pageTexts(i), whole->pageTexts(i));
    QVERIFY(messages_.isEmpty());
}

// A temporary folder with no room for the pages: the user is told where and
// why; no report cut short is shown as if whole, and once there is room the
// same report shows whole.
void TstPreview::fullTemporaryFolder_data()
{
    QTest::addColumn<qint64>("room");   // bytes the folder takes
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("no room for the first page") << qint64(1) << true;
    QTest::newRow("full behind the first page") << qint64(3000) << false;
}

void TstPreview::fullTemporaryFolder()
{
    QFETCH(qint64, room);
    QFETCH(bool, staysOpen);
    QTemporaryDir folder;
    const TemporaryFolder temporary(folder.path());
    SqliteReport fx;
    fx.pipeline.onRow = {};
    {
        const SizeLimit full{rlim_t(room)};
        runPreview(fx.report, [&](const Parts& p) {
            QTRY_VERIFY(!messages_.isEmpty());
            QTRY_VERIFY(!fx.report.generating());
            QTRY_COMPARE(p.form->isVisible(), staysOpen);
            // Never shown as a whole report.
            QVERIFY(!p.viewer->complete() || p.viewer->pageCount() == 0);
            if (p.form->isVisible())
                QTest::keyClick(p.page, Qt::Key_Escape);
        });
    }
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(folder.path()) && messages_[0].contains(QStringLiteral("arquivo maior que o limite")),
             qPrintable(messages_[0]));
    QVERIFY(!fx.report.document());

    messages_.clear();
    runPreview(fx.report, [&](const Parts& p) {
        QTRY_VERIFY(p.viewer->complete());
        QCOMPARE(p.viewer->pageCount(), SqliteReport::Pages);
        QTest::keyClick(p.page, Qt::Key_Escape);
    });
    QVERIFY(messages_.isEmpty());
}

// The generation belongs to its window: a preview opened while another one
// lays out its first page generates its own report.
void TstPreview::aPreviewOpenedWhileAnotherGeneratesGeneratesItsOwn()
{
    SqliteReport outer;
    FivePageReport inner;
    int innerPages = -1;
    bool innerDone = false;
    int outerPages = -1;
    outer.pipeline.watchedRow = 10;   // on the first page
    outer.pipeline.onRow = [&] {
        // Opened from inside the outer one's first layout, before that window
        // is up: it takes the focus when the user comes to it.
        auto* f = new TF_Preview;
        QTimer::singleShot(0, f, [&, f] {
            QApplication::setActiveWindow(f);
            const Parts p = partsOf(f);
            QTest::qWaitFor([&] { return p.viewer->pageCount() > 0 && p.viewer->complete(); }, 3000);
            innerPages = p.viewer->pageCount();
            f->close();
        });
        f->Execute(&inner.report);
        delete f;
        innerDone = true;
    };
    auto* f = new TF_Preview;
    // The outer window is looked at once the inner one has gone.
    std::function<void()> drive = [&] {
        if (!innerDone) {
            QTimer::singleShot(10, f, drive);
            return;
        }
        const Parts p = partsOf(f);
        QTest::qWaitFor([&] { return p.viewer->complete(); }, 5000);
        outerPages = p.viewer->pageCount();
        f->close();
    };
    QTimer::singleShot(0, f, drive);
    f->Execute(&outer.report);
    delete f;
    QVERIFY(innerDone);
    QCOMPARE(innerPages, 5);
    QCOMPARE(inner.generations, 1);
    QCOMPARE(outerPages, SqliteReport::Pages);
    QVERIFY(messages_.isEmpty());
}
