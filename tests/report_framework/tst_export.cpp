// The export of a query's rows to a workbook and of a report to a PDF file,
// and the export dialog, driven like a user would: real windows, clicks and
// keys, a real SQLite database behind the query. Every workbook is read back
// by an independent reader (openpyxl, from Python), never by our writer.
#include "WindowChecks.h"
#include "KaldoFixture.h"
#include "XlsxReader.h"
#include "ModalWatcher.h"
#include "ProgressCanceller.h"
#include "SmallReport.h"

#include "platform/app/DesktopOpener.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"
#include "report_framework/C_Print_Form5.h"
#include "report_framework/ExportXlsx.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_RelatorioExportar.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using report_framework::TF_Print_Form5;
using report_framework::TF_RelatorioExportar;
using xlsxtest::Workbook;
using xlsxtest::readBack;

namespace {

// A file that cannot be opened reads as empty, so comparing with a known text fails for a missing
// file as well as for a changed one.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves this helper only: the test is marked as failed, but its caller goes on.
// The file is flushed and closed on return, so it can be read right after.
void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The texts are compared character by character, the blank before a line break included.
const QString Sobrescrever = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");
const QString Concluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString ErroAoGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString SemPlanilha = QStringLiteral(
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão instalado!");
const QString SemCaminho = QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

} // namespace

// One database and one temporary folder serve all the tests, while the lists and flags below start
// afresh for each data row in init(). The callbacks installed in initTestCase() fill those lists,
// and the tests read what was shown, started or thrown from them.
class tst_export : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Works on the handle owned by the fixture above. It is declared later and so destroyed
    // earlier.
    std::unique_ptr<data::Connection> conn;
    // The application's main dispatcher is a pointer to this member, so cleanupTestCase() takes it
    // back before the object goes.
    i18n::LangDispatcher dispatcher;
    QTemporaryDir dir;
    QStringList errors;
    // Messages shown, and the answers to give (Yes when none is queued).
    QList<app::MessageRequest> shown;
    QList<app::MsgResult> answers;
    // Programs the opener was asked to start; what each answers.
    QList<std::pair<app::DesktopOpener::Program, QString>> started;
    // What the replaced program starter answers: first for the spreadsheet program, then for the
    // desktop. False means that the program did not start.
    bool spreadsheetStarts = false;
    bool desktopOpens = false;

    // Hands over an open query. The exports take it as a plain pointer, so the test keeps it alive
    // while they run. A test that has to set something before the reading starts builds its own
    // query instead.
    std::unique_ptr<data::Query> query(const QString& sql)
    {
        auto q = std::make_unique<data::Query>();
        q->setSql(sql);
        q->open();
        return q;
    }

    // Create() returns a plain pointer that the caller has to own. Each test takes a new window,
    // because a window carries its workbook's extra worksheets over to its next export.
    std::unique_ptr<TF_Print_Form5> engine() { return std::unique_ptr<TF_Print_Form5>(TF_Print_Form5::Create()); }

    // The folder is shared, so a file written by one data row is still there for the next. Tests
    // that need the file absent remove it first.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The messages go to `shown` and take the queued answers.
    void answerMessages()
    {
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            shown << r;
            // A plain notice takes nothing from the queue, so a test queues answers for questions
            // alone.
            if (r.buttons == app::MsgButtons::Ok)
                return app::MsgResult::Ok;
            return answers.isEmpty() ? app::MsgResult::Yes : answers.takeFirst();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The user's remembered choices go to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        // The default locale decides how the texts of numbers are read and shown: a decimal comma,
        // and points between thousands as in "1.000".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        i18n::LangDispatcher::setMain(&dispatcher);
        // An exception that escapes an event handler, such as a button's click, does not reach the
        // test function. Its text is kept here, and tests check that the list stayed empty.
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        answerMessages();
        // No program is really started. The attempt is recorded, and the answer decides whether
        // the export tries the next way of opening the file.
        app::DesktopOpener::setStarter([this](app::DesktopOpener::Program p, const QString& file) {
            started << std::make_pair(p, file);
            return p == app::DesktopOpener::Program::Spreadsheet ? spreadsheetStarts : desktopOpens;
        });
        fx = std::make_unique<KaldoFixture>();
        // The first row has a code with leading zeros, to tell text from number, and a time of
        // day. The second has nulls and a time of midnight, which shows as a date alone when read
        // by its text.
        fx->exec(QStringLiteral(
            "CREATE TABLE gado (codigo TEXT, nome TEXT, peso REAL, nascimento DATE, pesagem TIMESTAMP);"
            "INSERT INTO gado VALUES ('00123', 'Nelore', 480.5, '2024-03-15', '2024-03-15 10:30:00'),"
            "                        ('7', 'Angus', NULL, NULL, '2024-01-02 00:00:00');"));
        conn = std::make_unique<data::Connection>();
        conn->setDatabaseName(QStringLiteral("Data_Base"));
        // The connection takes over the open handle of the fixture, so a table created through fx
        // is at once visible to the queries. Such a table also stays for the later tests unless it
        // is dropped.
        conn->attachHandle(fx->db);
    }

    void init()
    {
        // The dialog remembers its folder and format in this file. Without the removal, a test
        // would start with the choices of the one before it.
        QFile::remove(dir.filePath(QStringLiteral("config/abt050/preferencias.ini")));
        shown.clear();
        answers.clear();
        started.clear();
        errors.clear();
        spreadsheetStarts = false;
        desktopOpens = false;
    }

    void cleanupTestCase()
    {
        // Both callbacks refer to this object, so they are removed before it is destroyed.
        app::Messages::setResponder({});
        app::DesktopOpener::setStarter({});
        // Released here, while the fixture that owns its handle still exists.
        conn.reset();
        i18n::LangDispatcher::setMain(nullptr);
    }

    // Each field by its type; the header even for no rows.
    void excel2Cells_data()
    {
        // The expected cells are written with their type: "s:" for text, "n:" for a number and
        // "d:" for a date and time. An empty string stands for a cell with no value.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList header{QStringLiteral("s:codigo"), QStringLiteral("s:nome"), QStringLiteral("s:peso"),
                                 QStringLiteral("s:nascimento"), QStringLiteral("s:pesagem")};
        QTest::newRow("rows") << QString() << QList<QStringList>{
            header,
            {QStringLiteral("s:00123"), QStringLiteral("s:Nelore"), QStringLiteral("n:480.5"),
             QStringLiteral("d:2024-03-15T00:00:00"), QStringLiteral("d:2024-03-15T10:30:00")},
            // A null amount is 0, as the field reads it; a null date no cell.
            {QStringLiteral("s:7"), QStringLiteral("s:Angus"), QStringLiteral("n:0.0"), QString(),
             QStringLiteral("d:2024-01-02T00:00:00")},
        };
        // The condition 0 is false for every row, which leaves a query with fields but no rows.
        QTest::newRow("empty query") << QStringLiteral(" WHERE 0") << QList<QStringList>{header};
    }

    void excel2Cells()
    {
        QFETCH(QString, where);
        QFETCH(QList<QStringList>, rows);
        auto q = query(QStringLiteral("SELECT * FROM gado") + where);
        auto w = engine();
        // Declines the offer to open the workbook, so the starter must not be called.
        answers << app::MsgResult::No;
        const QString file = path(QStringLiteral("excel2.xlsx"));
        w->exportar_excel2(q.get(), file);
        QVERIFY(errors.isEmpty());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, Concluida);
        QCOMPARE(shown[0].title, app::Messages::TitleProcessoConcluido);
        QCOMPARE(shown[0].type, app::MsgType::Confirmation);
        QVERIFY(started.isEmpty());
        const Workbook wb = readBack(file);
        QCOMPARE(wb.sheets, (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
        // One entry for each worksheet after the first: there is one, and it is empty.
        QCOMPARE(wb.othersEmpty, QList<bool>{true});
        QCOMPARE(wb.rows, rows);
        // The export walks the query itself and leaves it after its last row.
        QVERIFY(q->eof());
    }

    // A column declared whole (an integer, a NUMBER of scale 0) holds codes:
    // digits only. Every other number is money, also an expression whose
    // values all happen to be whole (a sum of whole amounts).
    void excel2WholeColumnsAsCodes()
    {
        // The first three columns are declared whole. The others are not: valor has a scale of 2,
        // previsto is REAL, and numero is a NUMBER without a scale, so it counts as money although
        // it holds 3 and 4.
        fx->exec(QStringLiteral("CREATE TABLE dias (id INTEGER PRIMARY KEY, empresa NUMBER(10), ordem NUMBER(12, 0), "
                                "valor NUMBER(12,2), previsto REAL, numero NUMBER);"
                                "INSERT INTO dias VALUES (14605, 1, 123456789012, 10, 250, 3), (14606, 1, 7, 20, NULL, 4);"));
        // The database outlives this test, so the table is dropped on each way out, a failed check
        // included.
        const auto drop = qScopeGuard([this] { fx->exec(QStringLiteral("DROP TABLE dias")); });
        // The last two fields are expressions without a declared type. The sum is 14605 + 14606 =
        // 29211, a whole number, and still has to come out as money.
        auto q = query(QStringLiteral("SELECT id, empresa, ordem, valor, previsto, numero, "
                                      "(SELECT sum(id) FROM dias) AS soma, coalesce(previsto, 0) + 0 AS total FROM dias"));
        auto w = engine();
        answers << app::MsgResult::No;
        const QString file = path(QStringLiteral("codigos.xlsx"));
        w->exportar_excel2(q.get(), file);
        QVERIFY(errors.isEmpty());
        const Workbook wb = readBack(file);
        // The number format changes the look only: the codes are stored as numbers. Row 0 is the
        // header, so row 1 is the first record.
        QCOMPARE(wb.rows.value(1).mid(0, 3), (QStringList{QStringLiteral("n:14605.0"), QStringLiteral("n:1.0"),
                                                          QStringLiteral("n:123456789012.0")}));
        const QString code = QStringLiteral("0");
        const QString money = QStringLiteral("#,##0.00");
        QCOMPARE(wb.secondRowFormats, (QStringList{code, code, code, money, money, money, money, money}));
    }

    // Opened in a spreadsheet program the workbook reads without touching
    // it: the header bold and frozen, amounts grouped with two decimals,
    // dates as dates, columns as wide as their content (up to a cap); the
    // values and their types stay as they were.
    void excel2ReadsAsAClerkWould()
    {
        // Longer than any column may become, to reach the cap on the width.
        const QString longo(100, QLatin1Char('x'));
        fx->exec(QStringLiteral("CREATE TABLE titulos (fornecedor TEXT, vencimento DATE, valor REAL, observacao TEXT);"
                                "INSERT INTO titulos VALUES ('Frigorífico Boa Esperança Comércio de Carnes', '2026-03-31', "
                                "300924.11, '%1'), ('Ana', '2026-04-01', -1234.5, 'ok');").arg(longo));
        const auto drop = qScopeGuard([this] { fx->exec(QStringLiteral("DROP TABLE titulos")); });
        auto q = query(QStringLiteral("SELECT * FROM titulos"));
        auto w = engine();
        answers << app::MsgResult::No;
        const QString file = path(QStringLiteral("legivel.xlsx"));
        w->exportar_excel2(q.get(), file);
        QVERIFY(errors.isEmpty());

        const Workbook wb = readBack(file);
        QCOMPARE(wb.rows.value(1), (QStringList{QStringLiteral("s:Frigorífico Boa Esperança Comércio de Carnes"),
                                                QStringLiteral("d:2026-03-31T00:00:00"), QStringLiteral("n:300924.11"),
                                                QStringLiteral("s:") + longo}));
        QCOMPARE(wb.rows.value(2), (QStringList{QStringLiteral("s:Ana"), QStringLiteral("d:2026-04-01T00:00:00"),
                                                QStringLiteral("n:-1234.5"), QStringLiteral("s:ok")}));
        QCOMPARE(wb.sheets.size(), 2);
        // A2 is the first cell that scrolls, so exactly the header row stays in place.
        QCOMPARE(wb.frozenAt, QStringLiteral("A2"));
        QCOMPARE(wb.headerBold, QList<bool>(4, true));
        QCOMPARE(wb.secondRowFormats, (QStringList{QStringLiteral("General"), QStringLiteral("dd/mm/yyyy"),
                                                   QStringLiteral("#,##0.00"), QStringLiteral("General")}));
        // Each column takes its widest text ("300,924.11", "vencimento", the
        // supplier's name), the long observation stops at the cap.
        const QMap<QString, int> widest{{QStringLiteral("A"), 44}, {QStringLiteral("B"), 10}, {QStringLiteral("C"), 10},
                                        {QStringLiteral("D"), 10}};
        // The supplier's name has 44 characters, and "vencimento" and "300,924.11" have 10 each.
        // For D the 10 of its header is only a lower limit, as its long value drives it to the cap
        // checked below.
        for (auto it = widest.begin(); it != widest.end(); ++it) {
            // A column without a width of its own reads as 0 here and so fails the check.
            const double width = wb.widths.value(it.key());
            QVERIFY2(width >= it.value() && width < 61, qPrintable(it.key() + QString::number(width)));
        }
        // The two checks together show a cap at 60: the column of 100 characters stops there,
        // while the one of 44 stays below it with its own width.
        QVERIFY(qAbs(wb.widths.value(QStringLiteral("D")) - 60) < 1);
        QVERIFY(wb.widths.value(QStringLiteral("A")) < 60);

        // What LibreOffice shows on the screen.
        QTemporaryDir scratch;
        // The formats are put to a second program, which turns them into the text a user sees.
        // This catches a format that is stored but not understood.
        const QList<QStringList> shownRows = xlsxtest::shownByLibreOffice(file, scratch.path());
        QCOMPARE(shownRows.size(), 3);
        // Grouped by the locale LibreOffice runs in, always two decimals.
        const QStringList valor{QStringLiteral("300,924.11"), QStringLiteral("300.924,11")};
        const QStringList negativo{QStringLiteral("-1,234.50"), QStringLiteral("-1.234,50")};
        QCOMPARE(shownRows[1].value(1), QStringLiteral("31/03/2026"));
        QVERIFY2(valor.contains(shownRows[1].value(2)), qPrintable(shownRows[1].value(2)));
        QCOMPARE(shownRows[2].value(1), QStringLiteral("01/04/2026"));
        QVERIFY2(negativo.contains(shownRows[2].value(2)), qPrintable(shownRows[2].value(2)));
    }

    // The window keeps its workbook: each export appends one more empty
    // worksheet; an existing file is replaced without a question.
    void excel2SecondExportAddsWorksheet()
    {
        auto q = query(QStringLiteral("SELECT codigo FROM gado"));
        auto w = engine();
        const QString file = path(QStringLiteral("twice.xlsx"));
        // One answer for each export: the offer to open is made both times, and no question comes
        // before replacing the file.
        answers << app::MsgResult::No << app::MsgResult::No;
        w->exportar_excel2(q.get(), file);
        QCOMPARE(readBack(file).sheets.size(), 2);
        // The first export left the query at its end, so the second has to go back to the first
        // row by itself.
        w->exportar_excel2(q.get(), file);
        const Workbook wb = readBack(file);
        QCOMPARE(wb.sheets, (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")}));
        QCOMPARE(wb.othersEmpty, (QList<bool>{true, true}));
        // A header and two records: the second export writes the rows anew and does not add them
        // below the earlier ones.
        QCOMPARE(wb.rows.size(), 3);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, Concluida);
        // Another window starts afresh.
        auto other = engine();
        // A new window over the same file gives two worksheets again, so the count belongs to the
        // window and not to the file found on disk.
        answers << app::MsgResult::No;
        other->exportar_excel2(q.get(), file);
        QCOMPARE(readBack(file).sheets.size(), 2);
    }

    // A workbook that cannot be written is told with the window's message,
    // and the earlier file stays as it was.
    void excel2FailureKeepsFile_data()
    {
        // The first query makes its long text from 20000 zero bytes: hex() writes two characters
        // for each, which gives 40000, above the limit of a cell.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("readOnlyFolder");
        // A spreadsheet cell holds at most 32767 characters.
        QTest::newRow("text too long for a cell")
            << QStringLiteral("SELECT codigo, substr(hex(zeroblob(20000)), 1, 40000) FROM gado") << false;
        QTest::newRow("read-only folder") << QStringLiteral("SELECT * FROM gado") << true;
    }

    void excel2FailureKeepsFile()
    {
        QFETCH(QString, sql);
        QFETCH(bool, readOnlyFolder);
        // Folder permissions do not hold the superuser back, so the export would succeed and the
        // row would test nothing.
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("antigo.xlsx"));
        writeFile(file, "planilha anterior");
        // Done after the earlier file was written, because nothing new can be created in the
        // folder from here on.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        auto q = query(sql);
        auto w = engine();
        w->exportar_excel2(q.get(), file);
        // Given back before the checks, since a failed check returns at once and the temporary
        // folder could then not be removed.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, ErroAoGerar);
        QCOMPARE(shown[0].type, app::MsgType::Information);
        QVERIFY(errors.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
        // Hidden files are listed too, so a half-written file left beside the old one would be
        // found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("antigo.xlsx")});
    }

    // The window's exports into a target that is not a regular file: a
    // FIFO's reader gets the file, a device that refuses it (as /dev/full)
    // makes the export fail; either stays what it was.
    void exportIntoAFifoOrADevice_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("fifo");   // else a device refusing every write (1,7)
        QTest::newRow("workbook into a FIFO") << false << true;
        QTest::newRow("workbook into a full device") << false << false;
        QTest::newRow("PDF into a FIFO") << true << true;
        QTest::newRow("PDF into a full device") << true << false;
    }

    void exportIntoAFifoOrADevice()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, fifo);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("alvo"));
        const QByteArray node = QFile::encodeName(target);
        if (fifo)
            QCOMPARE(::mkfifo(node.constData(), 0600), 0);
        else if (::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        // The test holds the FIFO open too: its reader never waits for a
        // writer that does not come, and reads to the end once let go.
        const int held = fifo ? ::open(node.constData(), O_RDWR | O_CLOEXEC) : -1;
        // The reading needs a thread of its own: a pipe holds a limited amount, and the export
        // would wait forever once it is full. The destructor of this future waits for the thread,
        // so the test may not leave before the reader can finish.
        std::future<QByteArray> reader;
        if (fifo)
            reader = std::async(std::launch::async, [target] {
                QFile f(target);
                return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray();
            });
        // The PDF asks before replacing; the workbook offers to open itself.
        answers << (pdf ? app::MsgResult::Yes : app::MsgResult::No);
        auto w = engine();
        SmallReport r;
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        QString failure;
        // An exception must not leave the function here, as the FIFO is still held open and the
        // reader would never see its end.
        try {
            if (pdf)
                w->exportar_pdf(&r.report, target);
            else
                w->exportar_excel2(q.get(), target);
        } catch (const std::exception& e) {
            failure = core::errorText(e);
        }
        // Comes before the first check that may return early. With this end closed and the export
        // finished, the reader gets the end of the file.
        if (held >= 0)
            ::close(held);
        struct stat st;
        // lstat() looks at the name itself and not at what a link leads to, so a target that was
        // swapped for a file or a link is noticed.
        QCOMPARE(::lstat(node.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & S_IFMT), fifo ? int(S_IFIFO) : int(S_IFCHR));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("alvo")});
        // The two exports fail in different ways: the PDF's exception reaches the caller, while
        // the workbook's becomes a message and nothing is thrown.
        if (!fifo) {
            // The PDF's error goes to the error dialog; the workbook's to its message.
            if (pdf)
                QVERIFY2(failure.contains(QStringLiteral("disco cheio")), qPrintable(failure));
            else
                QVERIFY(shown.size() >= 1 && shown.last().text == ErroAoGerar);
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Waits until the reader has everything.
        const QByteArray got = reader.get();
        if (pdf) {
            // Checks both ends of the PDF, so a file that was cut short does not pass.
            QVERIFY2(got.startsWith("%PDF-") && got.trimmed().endsWith("%%EOF"), got.left(40).constData());
            return;
        }
        // The reader of workbooks takes a file name, so the bytes that came through the pipe are
        // first put into a regular file.
        const QString copy = folder.filePath(QStringLiteral("lido.xlsx"));
        writeFile(copy, got);
        const Workbook wb = readBack(copy);
        QCOMPARE(wb.rows.size(), 3);
        QCOMPARE(wb.rows[1].value(1), QStringLiteral("s:Nelore"));
    }

    // Yes to the offer opens the workbook: the spreadsheet program, else
    // the desktop's choice, else the warning.
    void excel2OpensWorkbook_data()
    {
        // The first two columns are what each program answers when it is started, and the last two
        // what should follow: the number of attempts and whether the user is warned.
        QTest::addColumn<bool>("spreadsheet");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("warned");
        QTest::newRow("spreadsheet program") << true << false << 1 << false;
        QTest::newRow("desktop") << false << true << 2 << false;
        QTest::newRow("neither") << false << false << 2 << true;
    }

    void excel2OpensWorkbook()
    {
        QFETCH(bool, spreadsheet);
        QFETCH(bool, desktop);
        QFETCH(int, tries);
        QFETCH(bool, warned);
        spreadsheetStarts = spreadsheet;
        desktopOpens = desktop;
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        auto w = engine();
        const QString file = path(QStringLiteral("abrir.xlsx"));
        answers << app::MsgResult::Yes;
        w->exportar_excel2(q.get(), file);
        // The second attempt is made only when the first is refused. With the spreadsheet program
        // running, the desktop is never asked.
        QCOMPARE(started.size(), tries);
        QCOMPARE(started[0].first, app::DesktopOpener::Program::Spreadsheet);
        QCOMPARE(started[0].second, file);
        if (tries > 1)
            QCOMPARE(started[1].first, app::DesktopOpener::Program::Desktop);
        // The offer to open the file is itself a message, so the warning is the second one.
        QCOMPARE(shown.size(), warned ? 2 : 1);
        if (warned) {
            QCOMPARE(shown[1].text, SemPlanilha);
            QCOMPARE(shown[1].title, app::Messages::TitleAdvertencia);
            QCOMPARE(shown[1].type, app::MsgType::Warning);
        }
    }

    // A cancel from the progress window writes nothing and says nothing.
    void excel2CancelKeepsFile()
    {
        // 3000 rows, so that the progress window has work to show and the cancel arrives before
        // the end.
        fx->exec(QStringLiteral("CREATE TABLE muitos AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 3000) SELECT i, 'linha ' || i AS texto FROM n"));
        auto q = query(QStringLiteral("SELECT * FROM muitos"));
        const QString file = path(QStringLiteral("cancelado.xlsx"));
        writeFile(file, "planilha anterior");
        auto w = engine();
        w->show();
        ProgressCanceller canceller(QStringLiteral("Exportando"));
        bool cancelled = false;
        // A cancel reaches the caller as core::Cancelled. It is not turned into the message for a
        // failed file, which is why nothing may be shown below.
        try {
            w->exportar_excel2(q.get(), file);
        } catch (const core::Cancelled&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        // Makes sure that the export stopped because of this cancel, and that it was asked for
        // once.
        QCOMPARE(canceller.cancels, 1);
        QVERIFY(shown.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
    }

    // The window's export of many rows stays live to its end: its progress
    // window paints while the rows are written and while the file is, and
    // takes "Cancelar" or Esc in either; a cancel leaves the earlier file as
    // it was and nothing beside it.
    void excel2LiveToTheEnd_data()
    {
        // The stage is the beginning of the text in the progress window. The simulated user waits
        // until the text starts with it.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("click");
        QTest::newRow("Esc while the rows are written") << "Exportando:" << false;
        QTest::newRow("Cancelar while the rows are written") << "Exportando:" << true;
        QTest::newRow("Esc while the file is written") << "Gravando o arquivo" << false;
        QTest::newRow("Cancelar while the file is written") << "Gravando o arquivo" << true;
    }

    void excel2LiveToTheEnd()
    {
        QFETCH(QString, stage);
        QFETCH(bool, click);
        // Created once and kept, since this function runs for each data row. With 60000 rows, both
        // the writing of the rows and the writing of the file take long enough to be caught.
        fx->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS grande AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                "SELECT i + 1 FROM n WHERE i < 60000) SELECT i, 'linha ' || i AS texto, i * 1.25 AS valor, "
                                "date('2020-01-01', '+' || (i % 2000) || ' day') AS dia FROM n"));
        auto q = query(QStringLiteral("SELECT * FROM grande"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("anterior.xlsx"));
        writeFile(file, "planilha anterior");
        auto w = engine();
        w->show();

        // What the progress window showed each time it was painted.
        struct Painted : QObject {
            QStringList texts;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                // The filter sits on the application and so sees the paint events of all windows.
                // It notes the text just before the painting and lets the event pass.
                if (e->type() == QEvent::Paint)
                    if (auto* p = qobject_cast<report_framework::ProgressoRelatorio*>(o))
                        texts << p->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
                return false;
            }
        } painted;
        // Installed before the export starts, because the progress window does not exist yet and
        // cannot be given a filter of its own.
        qApp->installEventFilter(&painted);
        auto stopWatching = qScopeGuard([&] { qApp->removeEventFilter(&painted); });

        // The user cancels once the window shows that stage, having seen
        // it painted with the rows.
        report_framework::ProgressoRelatorio::setAtrasoExportacao(0);
        // The delay is a static setting that outlives this test, so it is put back to 500
        // milliseconds for the tests that rely on it.
        auto delay = qScopeGuard([] { report_framework::ProgressoRelatorio::setAtrasoExportacao(500); });
        int cancels = 0;
        QTimer user;
        // An interval of 0 fires whenever the event loop runs. During the export that happens only
        // if the export itself lets events through, so a cancel made here already proves that the
        // window is live.
        user.setInterval(0);
        connect(&user, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<report_framework::ProgressoRelatorio*>(top);
                // Acts on a visible progress window that is not yet cancelled, has been painted
                // with rows at least once and now shows the wanted stage. As the cancel marks the
                // window, later ticks pass it by and the count stays at 1.
                if (!p || !p->isVisible() || p->cancelado() || painted.texts.filter(QStringLiteral("Exportando:")).isEmpty()
                    || !p->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text().startsWith(stage))
                    continue;
                ++cancels;
                if (click)
                    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
                else
                    QTest::keyClick(p, Qt::Key_Escape);
            }
        });
        user.start();
        bool cancelled = false;
        try {
            w->exportar_excel2(q.get(), file);
        } catch (const core::Cancelled&) {
            cancelled = true;
        }
        // Stopped before the checks, so that it cannot act on another window.
        user.stop();
        // When no cancel came through, the failure lists each text that was painted, which shows
        // how far the export got.
        QVERIFY2(cancelled, qPrintable(painted.texts.join(QLatin1Char('|'))));
        QCOMPARE(cancels, 1);
        QVERIFY(shown.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("anterior.xlsx")});
        // Painted while rows were still to come, not only at their end.
        const QStringList rows = painted.texts.filter(QStringLiteral("Exportando: linha"));
        // If the export painted just once, at the end, the first text would be "Exportando: linha
        // 60.000 de 60.000". An earlier number shows that the window was painted along the way.
        QVERIFY2(!rows.isEmpty() && rows.first() != QStringLiteral("Exportando: linha 60.000 de 60.000"),
                 qPrintable(painted.texts.join(QLatin1Char('|'))));
        // While the file was written the window went on painting, its
        // cancel included.
        if (stage.startsWith(QLatin1String("Gravando")))
            QVERIFY2(painted.texts.contains(QStringLiteral("Cancelando...")), qPrintable(painted.texts.join(QLatin1Char('|'))));
    }

    // A user stops a long reading from the progress window, as it shows
    // after its own delay: by "Cancelar" or by Esc, while the statement is
    // still working towards its first row or while its rows come in. The
    // statement stops there: the query stays closed and open() says why.
    void progressCancelsTheReading_data()
    {
        // Each statement is stopped at a different moment: the first while its rows arrive, the
        // second before it has any row at all.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("click");
        // Three million rows, or one row after counting them.
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) ");
        const QString reading = rows + QStringLiteral("SELECT i, 'linha ' || i FROM n");
        // The digits of a number have the hex codes 30 to 39, so no row contains an F. The
        // statement has to go through all three million before it gives its single row, a count of
        // 0.
        const QString counting = rows + QStringLiteral("SELECT count(*) FROM n WHERE hex(i) LIKE '%F%'");
        QTest::newRow("Cancelar while rows are read") << reading << "Lendo os dados:" << true;
        QTest::newRow("Esc while rows are read") << reading << "Lendo os dados:" << false;
        QTest::newRow("Cancelar while the query runs") << counting << "Executando a consulta" << true;
        QTest::newRow("Esc while the query runs") << counting << "Executando a consulta" << false;
    }

    void progressCancelsTheReading()
    {
        QFETCH(QString, sql);
        QFETCH(QString, stage);
        QFETCH(bool, click);
        // The delays the commands use, not a window that shows at once.
        QCOMPARE(report_framework::ProgressoRelatorio::atraso(), 500);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Not made with query(), which opens at once: the progress window has to be attached
        // before the reading starts.
        data::Query q;
        q.setSql(sql);
        report_framework::ProgressoRelatorio progresso(&owner);
        // From here on the query reports to the window, and the window's cancel reaches the query.
        progresso.acompanhar(&q);
        QStringList seen;
        int cancels = 0;
        QTimer user;
        user.setInterval(0);
        // Runs while open() is still busy, and so only if the reading lets events through.
        connect(&user, &QTimer::timeout, [&] {
            if (!progresso.isVisible())
                return;
            const QString text = progresso.findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
            // Keeps each text once while it stays the same, which makes the list short enough to
            // print when the test fails.
            if (seen.isEmpty() || seen.last() != text)
                seen << text;
            // Cancels a single time, and not before the wanted stage. Later ticks go on collecting
            // the texts.
            if (cancels > 0 || !text.startsWith(stage))
                return;
            ++cancels;
            if (click)
                QTest::mouseClick(progresso.findChild<QPushButton*>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
            else
                QTest::keyClick(&progresso, Qt::Key_Escape);
        });
        user.start();
        bool cancelled = false;
        try {
            // Blocks until the statement ends or is stopped. The cancel made by the timer comes
            // out of this call as an exception.
            q.open();
        } catch (const core::Cancelled&) {
            cancelled = true;
        }
        user.stop();
        QVERIFY2(cancelled, qPrintable(seen.join(QLatin1Char('|'))));
        QCOMPARE(cancels, 1);
        // The rows read before the cancel are not kept as a partial result.
        QVERIFY(!q.isActive());
        QVERIFY(progresso.cancelado());
        // The window stays, saying so, until the command has stopped.
        QVERIFY(progresso.isVisible());
        QCOMPARE(progresso.findChild<QLabel*>(QStringLiteral("L_Progresso"))->text(), QStringLiteral("Cancelando..."));
        // Nothing said "0 linhas" while the statement had no row yet.
        for (const QString& text : seen)
            QVERIFY2(!text.contains(QStringLiteral(": 0 linhas")), qPrintable(text));
    }

    // Where the total is known the bar says how far the work is; while a
    // statement runs there is no total and no fraction to show.
    void progressShowsTheFraction()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // With a delay of 0 the window appears at once, so even a fast reading shows it.
        report_framework::ProgressoRelatorio progresso(&owner, 0);
        auto* bar = progresso.findChild<QProgressBar*>(QStringLiteral("PB_Progresso"));
        QVERIFY(bar);
        data::Query q;
        q.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                                "SELECT i FROM n"));
        progresso.acompanhar(&q);
        bool fractionWhileReading = false;
        QTimer watch;
        watch.setInterval(0);
        // Once true it stays true, so a fraction shown for just a moment during the reading is
        // still caught.
        connect(&watch, &QTimer::timeout, [&] { fractionWhileReading = fractionWhileReading || bar->isTextVisible(); });
        watch.start();
        q.open();
        watch.stop();
        QVERIFY(progresso.isVisible());
        QVERIFY(!fractionWhileReading);
        // The same window now follows a second stage. The function it returns takes the rows done
        // and the total, as the export reports them.
        const auto exportando = progresso.acompanharExportacao();
        // 250 of 1000 is a quarter, so the bar says 25%. The label groups the total by the locale,
        // as "1.000".
        exportando(250, 1000);
        QVERIFY(bar->isTextVisible());
        QCOMPARE(bar->text(), QStringLiteral("25%"));
        QCOMPARE(progresso.findChild<QLabel*>(QStringLiteral("L_Progresso"))->text(),
                 QStringLiteral("Exportando: linha 250 de 1.000"));
    }

    // The spreadsheet program's rules: each value by its text, the header
    // only with a first row, the first N fields, widths after the texts.
    void excelCells_data()
    {
        // A number of columns of 0 means all fields. The last column lists the letters of the
        // columns that get a width of their own.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("widened");
        // Text decides here, not the field's type: '00123' turns into the number 123. The first
        // pesagem keeps its time and so stays text, while the one at midnight reads as a plain
        // date and becomes one. A null weight leaves no value, unlike the 0 of the export by type.
        const QList<QStringList> all{
            {QStringLiteral("s:codigo"), QStringLiteral("s:nome"), QStringLiteral("s:peso"),
             QStringLiteral("s:nascimento"), QStringLiteral("s:pesagem")},
            {QStringLiteral("n:123.0"), QStringLiteral("s:Nelore"), QStringLiteral("n:480.5"),
             QStringLiteral("d:2024-03-15T00:00:00"), QStringLiteral("s:15/03/2024 10:30:00")},
            {QStringLiteral("n:7.0"), QStringLiteral("s:Angus"), QString(), QString(),
             QStringLiteral("d:2024-01-02T00:00:00")},
        };
        QTest::newRow("all fields") << QString() << 0 << all << QStringList{QStringLiteral("D"), QStringLiteral("E")};
        // The expected rows for two fields are the first two cells of each full row, the header
        // included.
        QList<QStringList> two;
        for (const QStringList& r : all)
            two << r.mid(0, 2);
        QTest::newRow("two fields") << QString() << 2 << two << QStringList{};
        // Without a first row not even the header is written, so the sheet is empty. The export
        // still reports success.
        QTest::newRow("empty query") << QStringLiteral(" WHERE 0") << 0 << QList<QStringList>{} << QStringList{};
    }

    void excelCells()
    {
        QFETCH(QString, where);
        QFETCH(int, columns);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, widened);
        auto q = query(QStringLiteral("SELECT * FROM gado") + where);
        auto w = engine();
        const QString file = path(QStringLiteral("excel.xlsx"));
        // An existing file would bring up the overwrite question first, and the single message
        // expected below would be two.
        QFile::remove(file);
        w->exportar_excel(q.get(), file, columns);
        QVERIFY(errors.isEmpty());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, Sucesso);
        QCOMPARE(shown[0].type, app::MsgType::Information);
        const Workbook wb = readBack(file);
        QCOMPARE(wb.sheets.size(), 1);
        QCOMPARE(wb.rows, rows);
        QCOMPARE(wb.widths.keys(), widened);
        // "nascimento" (10) + 3; "15/03/2024 10:30:00" (19) + 10.
        if (!widened.isEmpty()) {
            // The tolerance of 1 allows for the small padding that a stored column width carries.
            QVERIFY(qAbs(wb.widths.value(QStringLiteral("D")) - 13) < 1);
            QVERIFY(qAbs(wb.widths.value(QStringLiteral("E")) - 29) < 1);
        }
    }

    void excelTooManyColumnsIsAnError()
    {
        auto q = query(QStringLiteral("SELECT codigo, nome FROM gado"));
        auto w = engine();
        const QString file = path(QStringLiteral("colunas.xlsx"));
        QFile::remove(file);
        // The query has two fields and three are asked for. The error comes before any message and
        // before a file is created.
        QVERIFY_THROWS_EXCEPTION(core::Error, w->exportar_excel(q.get(), file, 3));
        QVERIFY(shown.isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    // No to the overwrite question leaves the file as it was, and nothing
    // is said; Yes replaces it.
    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("yes");
        QTest::newRow("excel, No") << false << false;
        QTest::newRow("excel, Yes") << false << true;
        QTest::newRow("pdf, No") << true << false;
        QTest::newRow("pdf, Yes") << true << true;
    }

    void overwriteQuestion()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, yes);
        const QString file = path(pdf ? QStringLiteral("antigo.pdf") : QStringLiteral("antigo.xlsx"));
        // Written anew for each row, as the folder is shared and an earlier row may have replaced
        // the file.
        writeFile(file, "arquivo anterior");
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        auto w = engine();
        // Answers the overwrite question, which comes first. After a Yes the second message
        // reports success.
        answers << (yes ? app::MsgResult::Yes : app::MsgResult::No);
        if (pdf)
            w->exportar_pdf(&r.report, file);
        else
            w->exportar_excel(q.get(), file, 0);
        QCOMPARE(shown[0].text, Sobrescrever);
        QCOMPARE(shown[0].type, app::MsgType::Warning);
        QCOMPARE(shown[0].buttons, app::MsgButtons::YesNo);
        if (!yes) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(contents(file), QByteArray("arquivo anterior"));
            // A No comes before the report is touched: its device is still the screen and not the
            // PDF file.
            QCOMPARE(r.report.deviceType(), rpt::Report::Screen);
            return;
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, Sucesso);
        // The first bytes tell the kind of file: a workbook is a ZIP archive and starts with "PK".
        QVERIFY(contents(file).startsWith(pdf ? QByteArray("%PDF") : QByteArray("PK")));
        if (pdf) {
            // The report keeps the PDF device's settings.
            QCOMPARE(r.report.deviceType(), rpt::Report::PDFFile);
            QCOMPARE(r.report.textFileName(), file);
            QVERIFY(!r.report.showPrintDialog());
        }
    }

    // The rules of a text as a number or a date, as the spreadsheet
    // program's export reads them.
    void textRules_data()
    {
        // An empty column means that the text is not accepted as that kind. No row fills both, so
        // a text is a number, a date or neither.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::newRow("leading zeros") << "00123" << "123" << "";
        QTest::newRow("decimal comma") << "480,5" << "480.5" << "";
        QTest::newRow("blanks around") << " 12 " << "12" << "";
        QTest::newRow("exponent") << "1E3" << "1000" << "";
        // A point is refused in both roles: "1.000" could be a thousand or one, so it stays text,
        // and so does "480.5". Only the comma separates decimals.
        QTest::newRow("group separator") << "1.000" << "" << "";
        QTest::newRow("decimal point") << "480.5" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("date") << "15/03/2024" << "" << "2024-03-15";
        QTest::newRow("short day and month") << "5/3/2024" << "" << "2024-03-05";
        // A date followed by a time is not a plain date, which is why excelCells() expects such a
        // value as text.
        QTest::newRow("date and time") << "15/03/2024 10:30:00" << "" << "";
        QTest::newRow("no such day") << "31/02/2024" << "" << "";
        QTest::newRow("text") << "Nelore" << "" << "";
    }

    void textRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, date);
        const auto n = report_framework::numeroDoTexto(text, QLocale(QLocale::Portuguese, QLocale::Brazil));
        // A missing result becomes an empty string, which compares equal to the empty text in the
        // table.
        QCOMPARE(n ? QString::number(*n) : QString(), number);
        const auto d = report_framework::dataDoTexto(text);
        QCOMPARE(d ? d->toString(Qt::ISODate) : QString(), date);
    }

    // A query read forward only writes the workbook a whole read writes,
    // cell for cell, widths and formats included, while it holds one row.
    void forwardOnlyWorkbook_data()
    {
        QTest::addColumn<bool>("byText");
        QTest::newRow("by type") << false;
        QTest::newRow("by text") << true;
    }

    void forwardOnlyWorkbook()
    {
        QFETCH(bool, byText);
        // Null, text, integer, decimal, date; the last column has no declared
        // type and its first value comes on row 700, after a progress call.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
            "SELECT g.codigo, g.nome, g.peso, g.nascimento, g.pesagem, n.i, "
            "CASE WHEN n.i >= 700 THEN n.i * 10.25 END AS tardio FROM n, gado g ORDER BY n.i, g.codigo");
        // The writer is called directly, without a window, so no message or question takes part.
        report_framework::OpcoesXlsx opcoes;
        opcoes.regras = byText ? report_framework::OpcoesXlsx::Regras::PorTexto : report_framework::OpcoesXlsx::Regras::PorTipo;
        QList<int> totals;
        // Keeps the total of each progress call and ignores the row number. The list is shared by
        // both exports and cleared in between.
        opcoes.progresso = [&](int, int total) { totals << total; };

        auto whole = query(sql);
        const QString wholeFile = path(QStringLiteral("inteira.xlsx"));
        report_framework::gravarXlsx(*whole, wholeFile, opcoes);
        // A query that was read whole knows its size: 1200 numbers times 2 animals makes 2400
        // rows.
        QCOMPARE(totals.last(), 2400);

        data::Query forward;
        forward.setSql(sql);
        forward.setForwardOnly(true);
        forward.open();
        // Opening reads ahead until the field without a declared type has shown a value. That is
        // at i = 700, after 699 * 2 = 1398 rows without one, so 1399 rows are held.
        QCOMPARE(forward.heldRowCount(), 1399);
        totals.clear();
        const QString forwardFile = path(QStringLiteral("adiante.xlsx"));
        report_framework::gravarXlsx(forward, forwardFile, opcoes);
        // The rows read ahead have been let go as they were written, and just the current one is
        // left. The number of records is known by now, as the reading has reached its end.
        QCOMPARE(forward.heldRowCount(), 1);
        QCOMPARE(forward.recordCount(), 2400);
        // The total is not known while the rows come.
        QCOMPARE(totals.size(), 5);
        // Each call passes 0 for the total, which stands for unknown.
        QCOMPARE(totals.count(0), 5);

        const Workbook a = readBack(wholeFile);
        const Workbook b = readBack(forwardFile);
        // 2400 rows and the header. Checked on its own, because two equally empty workbooks would
        // also compare equal.
        QCOMPARE(b.rows.size(), 2401);
        QCOMPARE(b.rows, a.rows);
        QCOMPARE(b.widths, a.widths);
        QCOMPARE(b.frozenAt, a.frozenAt);
        QCOMPARE(b.headerBold, a.headerBold);
        QCOMPARE(b.secondRowFormats, a.secondRowFormats);
    }

    // Dates as the engines store them, read without a time zone.
    void storedDates_data()
    {
        // Bytes as the database holds them. The accepted forms are a date alone or a date with
        // hours, minutes and seconds, and whatever follows or lacks a part is refused.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("stamp");   // empty: not a date
        QTest::newRow("date") << QByteArray("2024-03-15") << "2024-03-15 00:00:00.000";
        QTest::newRow("date and time") << QByteArray("2024-03-15 10:30:05") << "2024-03-15 10:30:05.000";
        QTest::newRow("ISO T") << QByteArray("2024-03-15T23:59:59") << "2024-03-15 23:59:59.000";
        // A fraction is read as decimals of a second: .25 is 250 milliseconds, not 25.
        QTest::newRow("fraction") << QByteArray("2024-03-15 10:30:05.25") << "2024-03-15 10:30:05.250";
        QTest::newRow("leap day") << QByteArray("2024-02-29") << "2024-02-29 00:00:00.000";
        QTest::newRow("no such day") << QByteArray("2023-02-29") << "";
        QTest::newRow("no such hour") << QByteArray("2024-03-15 24:00:00") << "";
        QTest::newRow("short time") << QByteArray("2024-03-15 10:30") << "";
        QTest::newRow("trailing text") << QByteArray("2024-03-15 10:30:05 UTC") << "";
        QTest::newRow("letters") << QByteArray("2024-0a-15") << "";
        QTest::newRow("signed year") << QByteArray("-024-03-15") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void storedDates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, stamp);
        const auto v = report_framework::dataHoraIso(text);
        // Each part is padded with zeros to a fixed width, the seconds to six characters with
        // three decimals, so 5.25 comes out as "05.250".
        const QString got = v ? QStringLiteral("%1-%2-%3 %4:%5:%6")
                                    .arg(v->year, 4, 10, QLatin1Char('0'))
                                    .arg(v->month, 2, 10, QLatin1Char('0'))
                                    .arg(v->day, 2, 10, QLatin1Char('0'))
                                    .arg(v->hour, 2, 10, QLatin1Char('0'))
                                    .arg(v->min, 2, 10, QLatin1Char('0'))
                                    .arg(v->sec, 6, 'f', 3, QLatin1Char('0'))
                              : QString();
        QCOMPARE(got, stamp);
    }

    // The dialog: "Salvar" writes the chosen format through the hidden
    // engine; the file name takes the format's extension once.
    void dialogPaths_data()
    {
        // The format is the index in the combo box: 0 for Excel and 1 for PDF.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("excel without extension") << 0 << "dados" << "dados.xlsx";
        // The extension is recognised whatever its case, and the name stays as the user typed it.
        QTest::newRow("excel with extension") << 0 << "dados.XLSX" << "dados.XLSX";
        // The extension of the other format is replaced, not kept with a second one behind it.
        QTest::newRow("excel over a pdf name") << 0 << "dados.pdf" << "dados.xlsx";
        QTest::newRow("pdf without extension") << 1 << "relatorio" << "relatorio.pdf";
        QTest::newRow("pdf with extension") << 1 << "relatorio.pdf" << "relatorio.pdf";
        QTest::newRow("pdf over a workbook name") << 1 << "relatorio.xlsx" << "relatorio.pdf";
    }

    void dialogPaths()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // A folder of its own for each row: no old file brings up a question, and the listing
        // below shows just what this export wrote.
        QTemporaryDir folder;
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        // The dialog comes from a factory and is released through the deleter that belongs to it.
        // It is declared after the query and the report, so it goes before the objects it points
        // to.
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->Q_Registro = q.get();
        d->ppRelatorio = &r.report;
        d->show();
        // Simulated keys and focus checks depend on the active window, so the test waits until the
        // dialog is it.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(d->cxComboFormaExportar->currentIndex(), 0);
        QCOMPARE(d->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        d->cxComboFormaExportar->setCurrentIndex(format);
        QTest::keyClicks(d->caminho, folder.filePath(typed));
        // Meant for the offer to open the workbook. The PDF asks nothing, and the unused answer is
        // thrown away by the next init().
        answers << app::MsgResult::No;
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(contents(folder.filePath(written)).startsWith(format == 0 ? QByteArray("PK") : QByteArray("%PDF")));
        QCOMPARE(shown.last().text, format == 0 ? Concluida : Sucesso);
        // A finished export does not close the dialog, so the user can export again.
        QVERIFY(d->isVisible());
    }

    // Chosen through the save dialog with PDF selected, a name without
    // extension gets ".pdf".
    void dialogSaveDialog()
    {
        QTemporaryDir folder;
        SmallReport r;
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->ppRelatorio = &r.report;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->cxComboFormaExportar->setCurrentIndex(1);
        QTest::keyClicks(d->caminho, folder.path() + QLatin1Char('/'));
        ModalWatcher watcher;
        // Queued before the click, because the click does not return while the save dialog is
        // open. The watcher works on that dialog from inside its event loop.
        watcher.actions << [](QWidget* w) {
            // The name of the input field in Qt's own file dialog. The dialog of the desktop would
            // have no such child.
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("saida"));
            QTest::keyClick(name, Qt::Key_Return);
        };
        QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
        // The extension is already added when the name is taken over into the field, before
        // "Salvar" is pressed.
        QCOMPARE(d->caminho->text(), folder.filePath(QStringLiteral("saida.pdf")));
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("saida.pdf")});
    }

    // The next dialog starts in the folder and format last used; picking
    // the other format changes the name's extension; the save dialog opens
    // in the folder of "Caminho" and offers the format's files.
    void dialogRemembersFolderAndFormat()
    {
        QTemporaryDir folder;
        SmallReport r;
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        using Dialog = std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter>;
        {
            // Lives in a block of its own, so that it is gone before the second dialog reads the
            // remembered choices.
            Dialog d(dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
            d->ppRelatorio = &r.report;
            d->show();
            QVERIFY(QTest::qWaitForWindowActive(d.get()));
            d->cxComboFormaExportar->setFocus();
            QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Down);
            QCOMPARE(d->cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
            QTest::keyClicks(d->caminho, folder.filePath(QStringLiteral("primeiro")));
            QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
            QVERIFY(QFile::exists(folder.filePath(QStringLiteral("primeiro.pdf"))));
        }
        Dialog d(dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->Q_Registro = q.get();
        d->ppRelatorio = &r.report;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(d->cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
        // The folder comes back without the file name, ending in a slash, so that a new name can
        // be typed right behind it.
        QCOMPARE(d->caminho->text(), folder.path() + QLatin1Char('/'));
        d->caminho->setFocus();
        // Moves the cursor to the end without selecting, or the typed name would replace the
        // folder.
        d->caminho->end(false);
        QTest::keyClicks(d->caminho, QStringLiteral("segundo"));
        d->cxComboFormaExportar->setFocus();
        QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Up);
        // The name had no extension yet, and changing the format adds one. From then on each
        // change swaps it.
        QCOMPARE(d->caminho->text(), folder.filePath(QStringLiteral("segundo.xlsx")));
        QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Down);
        QCOMPARE(d->caminho->text(), folder.filePath(QStringLiteral("segundo.pdf")));
        QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Up);
        ModalWatcher watcher;
        QString opened;
        QStringList filters;
        watcher.actions << [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            opened = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            // Closes the save dialog without a choice, after which the path in the field must be
            // the same as before.
            QTest::keyClick(w, Qt::Key_Escape);
        };
        QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
        QCOMPARE(opened, QDir(folder.path()).absolutePath());
        QCOMPARE(filters.size(), 1);
        QVERIFY2(filters[0].endsWith(QStringLiteral("(*.xlsx)")), qPrintable(filters[0]));
        QCOMPARE(d->caminho->text(), folder.filePath(QStringLiteral("segundo.xlsx")));
    }

    // Replacing a workbook through the dialog asks first, as a PDF does.
    void dialogAsksBeforeReplacingWorkbook_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void dialogAsksBeforeReplacingWorkbook()
    {
        QFETCH(bool, yes);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("antiga.xlsx"));
        writeFile(file, "planilha anterior");
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->Q_Registro = q.get();
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTest::keyClicks(d->caminho, file);
        // The first answer is for the overwrite question and the second for the offer to open the
        // new workbook. After a No the second is never asked for.
        answers << (yes ? app::MsgResult::Yes : app::MsgResult::No) << app::MsgResult::No;
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        // value() gives an empty message if none was shown, so the check fails instead of reading
        // past the end of the list.
        QCOMPARE(shown.value(0).text, Sobrescrever);
        QCOMPARE(shown.value(0).buttons, app::MsgButtons::YesNo);
        QCOMPARE(shown.size(), yes ? 2 : 1);
        QCOMPARE(contents(file).startsWith("PK"), yes);
    }

    // A file chosen in the save dialog over an existing one is asked about
    // once, in the export's own words, when "Salvar" is pressed; Enter there
    // keeps the file.
    void chosenFileIsAskedAboutOnce()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("anterior.pdf"));
        writeFile(file, "relatório anterior");
        SmallReport r;
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->ppRelatorio = &r.report;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->cxComboFormaExportar->setCurrentIndex(1);
        QTest::keyClicks(d->caminho, folder.path() + QLatin1Char('/'));
        // Real boxes, answered with keys.
        app::Messages::setResponder({});
        // Puts the recording responder back on each way out, or the tests that follow would open
        // real boxes and wait for a user.
        const auto back = qScopeGuard([this] { answerMessages(); });
        QStringList questions;
        // Notes the text of each box before answering it, so the list tells how many questions
        // came and whose they were.
        const auto answer = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            questions << box->text();
            // Another's question is let through with Yes; the export's
            // takes Enter.
            if (box->text() != Sobrescrever && box->button(QMessageBox::Yes))
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
        };
        ModalWatcher watcher;
        watcher.actions << [](QWidget* w) {
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("anterior"));
            // Pressed from the event loop: a question the dialog may ask
            // then reaches the watcher.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        };
        // One question is expected, but three answers are ready: a further box would be answered
        // and recorded, and the comparison below would fail instead of the test hanging.
        watcher.actions << answer << answer << answer;
        QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
        QCOMPARE(d->caminho->text(), file);
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QCOMPARE(questions, QStringList{Sobrescrever});
        // Enter pressed the default button of the question, and the old content shows that this is
        // not the one that replaces the file.
        QCOMPARE(contents(file), QByteArray("relatório anterior"));
        QVERIFY(errors.isEmpty());
    }

    // A temporary folder that fills under the workbook writer's parts fails
    // the export with the window's message, as a full target does: the
    // earlier file stays, nothing reads "concluída".
    void fullTemporaryFolderFailsTheWorkbook()
    {
        if (::geteuid() != 0)
            QSKIP("a small file system of its own for the temporary folder needs the superuser");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("antigo.xlsx"));
        writeFile(file, "planilha anterior");
        // The mount point. The guards below are declared later and so run earlier: the file system
        // is detached before this folder is removed.
        QTemporaryDir temporaria;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), temporaria.path()});
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("no file system may be mounted here");
        // Lazily: the writer keeps a failed workbook's last part open.
        const auto unmount = qScopeGuard(
            [&] { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), temporaria.path()}); });
        // Kept as it was, as the variable belongs to the whole process and later tests use
        // temporary folders too.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
        // A variable that was not set is removed again instead of being left behind as an empty
        // one.
        const auto restore = qScopeGuard([&] {
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        // Rows enough to need more than the folder holds.
        auto q = query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                      "SELECT i, 'Linha ' || i || ' ' || hex(randomblob(16)) AS texto FROM n"));
        // The query's texts carry random bytes, which hardly compress, so 20000 rows of them do
        // not fit into 64 KB.
        auto w = engine();
        w->exportar_excel2(q.get(), file);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, ErroAoGerar);
        QVERIFY(errors.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
        // The parts of the failed workbook are gone from the temporary folder as well. This runs
        // while the small file system is still mounted, so it looks at the place the parts were
        // written to.
        QCOMPARE(QDir(temporaria.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A folder that takes no file is named in the message, before any work.
    void dialogRefusesUnwritableFolder_data()
    {
        // False stands for a folder that does not exist, as the test then never creates it.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("format");
        QTest::newRow("missing folder, Excel") << false << 0;
        QTest::newRow("missing folder, PDF") << false << 1;
        QTest::newRow("read-only folder, Excel") << true << 0;
        QTest::newRow("read-only folder, PDF") << true << 1;
    }

    void dialogRefusesUnwritableFolder()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, format);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("destino"));
        // The superuser writes past a folder's permissions, not into a file
        // system mounted read-only: such a folder refuses anybody.
        bool mounted = false;
        // Reads the flag when it runs, not when it is created, so it unmounts only if the mount
        // below succeeded. It runs before the parent folder is removed.
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                QProcess::execute(QStringLiteral("umount"), {folder});
        });
        if (readOnly) {
            QVERIFY(QDir().mkdir(folder));
            if (::geteuid() == 0) {
                QProcess mount;
                mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                      QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), folder});
                // The program has to start, end normally and return 0. Anything else counts as not
                // mounted, and the row is skipped.
                mounted = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit
                          && mount.exitCode() == 0;
                if (!mounted)
                    QSKIP("the superuser writes into read-only folders, and may not mount one here");
            } else {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            }
        }
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->Q_Registro = q.get();
        d->ppRelatorio = &r.report;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->cxComboFormaExportar->setCurrentIndex(format);
        QTest::keyClicks(d->caminho, folder + QStringLiteral("/saida"));
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        // Gives the rights back before the checks, so that the temporary folder can be removed
        // even after a failure. A file system mounted read-only would refuse the change.
        if (!mounted)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(shown.size(), 1);
        // The folder stands in quotes in the message, so the user sees which one is meant.
        QVERIFY2(shown[0].text.contains(QStringLiteral("\"") + folder + QStringLiteral("\"")), qPrintable(shown[0].text));
        QVERIFY(shown[0].text.contains(QStringLiteral("gravar")));
        // Tells this message from the general one about a failed file, which suggests that a
        // program is not installed.
        QVERIFY(!shown[0].text.contains(QStringLiteral("Office")));
        QCOMPARE(shown[0].type, app::MsgType::Warning);
        // The cursor is put back where the user has to correct the path.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->caminho));
        QVERIFY(errors.isEmpty());
    }

    void dialogEmptyPath()
    {
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        // Neither query nor report is set: the empty path is noticed before either is needed.
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // The focus starts on another field, so finding it on the path later shows that the dialog
        // moved it there.
        d->cxComboFormaExportar->setFocus();
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, SemCaminho);
        QCOMPARE(shown[0].type, app::MsgType::Information);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->caminho));
        QVERIFY(errors.isEmpty());
    }

    // exportar_relatorio: the dialog, modal, with the window's query and
    // report; its engine lives as long as it (two exports, two empty
    // worksheets) and both go when it closes.
    void exportarRelatorio()
    {
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        auto w = engine();
        const QString file = path(QStringLiteral("dialogo.xlsx"));
        // Both pointers turn null when their object is destroyed, which is how the end of the test
        // sees that dialog and engine are gone.
        QPointer<TF_RelatorioExportar> dialog;
        QPointer<TF_Print_Form5> motor;
        // No to opening the workbook; Yes to replacing it the second time.
        answers << app::MsgResult::No << app::MsgResult::Yes << app::MsgResult::No;
        ModalWatcher watcher;
        // Runs while exportar_relatorio() below is waiting in the modal dialog, so all the checks
        // on the open dialog are made here.
        watcher.actions << [&](QWidget* win) {
            dialog = qobject_cast<TF_RelatorioExportar*>(win);
            QVERIFY(dialog);
            motor = dialog->motor();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Exportar"));
            QCOMPARE(dialog->Q_Registro, q.get());
            QCOMPARE(dialog->ppRelatorio, &r.report);
            QCOMPARE(dialog->NumeroTotalColunas, 2);
            QVERIFY(motor && !motor->isVisible());
            QTest::keyClicks(dialog->caminho, file);
            QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
            // The second export goes through the same hidden engine. The file now exists, so this
            // one asks before replacing it.
            QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
            // Closes the dialog, and with that the call that opened it returns.
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        w->exportar_relatorio(q.get(), &r.report, 2);
        QVERIFY(errors.isEmpty());
        // The report's sheet and one empty sheet for each of the two exports. With a new engine
        // for each there would be two.
        QCOMPARE(readBack(file).sheets.size(), 3);
        // Tried repeatedly with the event loop running, because the deletion may be left to a
        // later event.
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(!motor);
    }

    void dialogLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        // The texts in the order title, save button, format label, path label. The ampersand marks
        // the shortcut letter and is part of the button's text.
        QTest::newRow("pt") << 1 << QStringList{"Exportar", "S&alvar", "Formato", "Caminho"};
        QTest::newRow("es") << 2 << QStringList{"Exportar", "&Guardar", "Formato", "Ruta"};
        QTest::newRow("en") << 3 << QStringList{"Export", "&Save", "Format", "Path"};
    }

    void dialogLanguages()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // Chosen before the dialog is created, so the texts can be read right away, even before it
        // is shown.
        dispatcher.setActiveLanguage(language);
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        // The dispatcher is shared by all the tests, and those compare Portuguese texts, so
        // language 1 is put back on each way out.
        const auto back = qScopeGuard([this] { dispatcher.setActiveLanguage(1); });
        QCOMPARE((QStringList{d->windowTitle(), d->B_Localiza->text(), d->Label1->text(), d->Label11->text()}), texts);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        checkToolBarButton(d->B_Localiza, controls::Glyph::Salvar);
        checkToolBarButton(d->B_Sair, controls::Glyph::Sair);
        // The texts differ in length from one language to the next, so the fit is checked for each
        // and on the shown window.
        checkTextsFit(d.get());
    }
};

// Creates the application object that widgets need and then runs the test class above.
QTEST_MAIN(tst_export)
#include "tst_export.moc"
