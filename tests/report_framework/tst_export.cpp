// The export of a query's rows to a workbook and of a report to a PDF file,
// and the export dialog, driven like a user would: real windows, clicks and
// keys, a real SQLite database behind the query. Every workbook is read back
// by an independent reader (openpyxl, from Python), never by our writer.
#include "WindowChecks.h"
#include "KaldoFixture.h"
#include "XlsxReader.h"
#include "ModalWatcher.h"
#include "ProgressCanceller.h"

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
#include "report_framework/U_RelatorioExportar.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <unistd.h>

using report_framework::TF_Print_Form5;
using report_framework::TF_RelatorioExportar;
using xlsxtest::Workbook;
using xlsxtest::readBack;

namespace {

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small real report of the engine, for the PDF export.
struct SmallReport {
    rpt::MemoryPipeline pipeline{{QStringLiteral("LINHA")}};
    rpt::Report report;

    SmallReport()
    {
        for (int i = 1; i <= 3; ++i)
            pipeline.addRow({QStringLiteral("Linha %1").arg(i)});
        report.setDataPipeline(&pipeline);
        report.detail().setHeight(5);
        auto& text = report.detail().add<rpt::DBText>(QStringLiteral("ppDBText1"));
        text.setDataPipeline(&pipeline);
        text.setDataField(QStringLiteral("linha"));
        text.setGeometry(10, 0, 80, 5);
        report.setDeviceType(rpt::Report::Screen);
    }
};

const QString Sobrescrever = QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");
const QString Concluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString ErroAoGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString SemPlanilha = QStringLiteral(
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão instalado!");
const QString SemCaminho = QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

} // namespace

class tst_export : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    std::unique_ptr<data::Connection> conn;
    i18n::LangDispatcher dispatcher;
    QTemporaryDir dir;
    QStringList errors;
    // Messages shown, and the answers to give (Yes when none is queued).
    QList<app::MessageRequest> shown;
    QList<app::MsgResult> answers;
    // Programs the opener was asked to start; what each answers.
    QList<std::pair<app::DesktopOpener::Program, QString>> started;
    bool spreadsheetStarts = false;
    bool desktopOpens = false;

    std::unique_ptr<data::Query> query(const QString& sql)
    {
        auto q = std::make_unique<data::Query>();
        q->setSql(sql);
        q->open();
        return q;
    }

    std::unique_ptr<TF_Print_Form5> engine() { return std::unique_ptr<TF_Print_Form5>(TF_Print_Form5::Create()); }

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        i18n::LangDispatcher::setMain(&dispatcher);
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            shown << r;
            if (r.buttons == app::MsgButtons::Ok)
                return app::MsgResult::Ok;
            return answers.isEmpty() ? app::MsgResult::Yes : answers.takeFirst();
        });
        app::DesktopOpener::setStarter([this](app::DesktopOpener::Program p, const QString& file) {
            started << std::make_pair(p, file);
            return p == app::DesktopOpener::Program::Spreadsheet ? spreadsheetStarts : desktopOpens;
        });
        fx = std::make_unique<KaldoFixture>();
        fx->exec(QStringLiteral(
            "CREATE TABLE gado (codigo TEXT, nome TEXT, peso REAL, nascimento DATE, pesagem TIMESTAMP);"
            "INSERT INTO gado VALUES ('00123', 'Nelore', 480.5, '2024-03-15', '2024-03-15 10:30:00'),"
            "                        ('7', 'Angus', NULL, NULL, '2024-01-02 00:00:00');"));
        conn = std::make_unique<data::Connection>();
        conn->setDatabaseName(QStringLiteral("Data_Base"));
        conn->attachHandle(fx->db);
    }

    void init()
    {
        shown.clear();
        answers.clear();
        started.clear();
        errors.clear();
        spreadsheetStarts = false;
        desktopOpens = false;
    }

    void cleanupTestCase()
    {
        app::Messages::setResponder({});
        app::DesktopOpener::setStarter({});
        conn.reset();
        i18n::LangDispatcher::setMain(nullptr);
    }

    // Each field by its type; the header even for no rows.
    void excel2Cells_data()
    {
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
        QTest::newRow("empty query") << QStringLiteral(" WHERE 0") << QList<QStringList>{header};
    }

    void excel2Cells()
    {
        QFETCH(QString, where);
        QFETCH(QList<QStringList>, rows);
        auto q = query(QStringLiteral("SELECT * FROM gado") + where);
        auto w = engine();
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
        QCOMPARE(wb.othersEmpty, QList<bool>{true});
        QCOMPARE(wb.rows, rows);
        QVERIFY(wb.widths.isEmpty());
        QVERIFY(q->eof());
    }

    // The window keeps its workbook: each export appends one more empty
    // worksheet; an existing file is replaced without a question.
    void excel2SecondExportAddsWorksheet()
    {
        auto q = query(QStringLiteral("SELECT codigo FROM gado"));
        auto w = engine();
        const QString file = path(QStringLiteral("twice.xlsx"));
        answers << app::MsgResult::No << app::MsgResult::No;
        w->exportar_excel2(q.get(), file);
        QCOMPARE(readBack(file).sheets.size(), 2);
        w->exportar_excel2(q.get(), file);
        const Workbook wb = readBack(file);
        QCOMPARE(wb.sheets, (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")}));
        QCOMPARE(wb.othersEmpty, (QList<bool>{true, true}));
        QCOMPARE(wb.rows.size(), 3);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, Concluida);
        // Another window starts afresh.
        auto other = engine();
        answers << app::MsgResult::No;
        other->exportar_excel2(q.get(), file);
        QCOMPARE(readBack(file).sheets.size(), 2);
    }

    // A workbook that cannot be written is told with the window's message,
    // and the earlier file stays as it was.
    void excel2FailureKeepsFile_data()
    {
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
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("antigo.xlsx"));
        writeFile(file, "planilha anterior");
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        auto q = query(sql);
        auto w = engine();
        w->exportar_excel2(q.get(), file);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, ErroAoGerar);
        QCOMPARE(shown[0].type, app::MsgType::Information);
        QVERIFY(errors.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("antigo.xlsx")});
    }

    // Yes to the offer opens the workbook: the spreadsheet program, else
    // the desktop's choice, else the warning.
    void excel2OpensWorkbook_data()
    {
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
        QCOMPARE(started.size(), tries);
        QCOMPARE(started[0].first, app::DesktopOpener::Program::Spreadsheet);
        QCOMPARE(started[0].second, file);
        if (tries > 1)
            QCOMPARE(started[1].first, app::DesktopOpener::Program::Desktop);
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
        fx->exec(QStringLiteral("CREATE TABLE muitos AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 3000) SELECT i, 'linha ' || i AS texto FROM n"));
        auto q = query(QStringLiteral("SELECT * FROM muitos"));
        const QString file = path(QStringLiteral("cancelado.xlsx"));
        writeFile(file, "planilha anterior");
        auto w = engine();
        w->show();
        ProgressCanceller canceller(QStringLiteral("Exportando"));
        bool cancelled = false;
        try {
            w->exportar_excel2(q.get(), file);
        } catch (const core::Cancelled&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(canceller.cancels, 1);
        QVERIFY(shown.isEmpty());
        QCOMPARE(contents(file), QByteArray("planilha anterior"));
    }

    // The spreadsheet program's rules: each value by its text, the header
    // only with a first row, the first N fields, widths after the texts.
    void excelCells_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("widened");
        const QList<QStringList> all{
            {QStringLiteral("s:codigo"), QStringLiteral("s:nome"), QStringLiteral("s:peso"),
             QStringLiteral("s:nascimento"), QStringLiteral("s:pesagem")},
            {QStringLiteral("n:123.0"), QStringLiteral("s:Nelore"), QStringLiteral("n:480.5"),
             QStringLiteral("d:2024-03-15T00:00:00"), QStringLiteral("s:15/03/2024 10:30:00")},
            {QStringLiteral("n:7.0"), QStringLiteral("s:Angus"), QString(), QString(),
             QStringLiteral("d:2024-01-02T00:00:00")},
        };
        QTest::newRow("all fields") << QString() << 0 << all << QStringList{QStringLiteral("D"), QStringLiteral("E")};
        QList<QStringList> two;
        for (const QStringList& r : all)
            two << r.mid(0, 2);
        QTest::newRow("two fields") << QString() << 2 << two << QStringList{};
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
        writeFile(file, "arquivo anterior");
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        auto w = engine();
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
            QCOMPARE(r.report.deviceType(), rpt::Report::Screen);
            return;
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, Sucesso);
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
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::newRow("leading zeros") << "00123" << "123" << "";
        QTest::newRow("decimal comma") << "480,5" << "480.5" << "";
        QTest::newRow("blanks around") << " 12 " << "12" << "";
        QTest::newRow("exponent") << "1E3" << "1000" << "";
        QTest::newRow("group separator") << "1.000" << "" << "";
        QTest::newRow("decimal point") << "480.5" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("date") << "15/03/2024" << "" << "2024-03-15";
        QTest::newRow("short day and month") << "5/3/2024" << "" << "2024-03-05";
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
        QCOMPARE(n ? QString::number(*n) : QString(), number);
        const auto d = report_framework::dataDoTexto(text);
        QCOMPARE(d ? d->toString(Qt::ISODate) : QString(), date);
    }

    // Dates as the engines store them, read without a time zone.
    void storedDates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("stamp");   // empty: not a date
        QTest::newRow("date") << QByteArray("2024-03-15") << "2024-03-15 00:00:00.000";
        QTest::newRow("date and time") << QByteArray("2024-03-15 10:30:05") << "2024-03-15 10:30:05.000";
        QTest::newRow("ISO T") << QByteArray("2024-03-15T23:59:59") << "2024-03-15 23:59:59.000";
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
    // engine; a PDF path always gets ".pdf" added; an Excel path is used as
    // typed.
    void dialogPaths_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("excel as typed") << 0 << "dados" << "dados";
        QTest::newRow("pdf without extension") << 1 << "relatorio" << "relatorio.pdf";
        QTest::newRow("pdf with extension") << 1 << "relatorio.pdf" << "relatorio.pdf.pdf";
    }

    void dialogPaths()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        auto q = query(QStringLiteral("SELECT * FROM gado"));
        SmallReport r;
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->Q_Registro = q.get();
        d->ppRelatorio = &r.report;
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(d->cxComboFormaExportar->currentIndex(), 0);
        QCOMPARE(d->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        d->cxComboFormaExportar->setCurrentIndex(format);
        QTest::keyClicks(d->caminho, folder.filePath(typed));
        answers << app::MsgResult::No;
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(contents(folder.filePath(written)).startsWith(format == 0 ? QByteArray("PK") : QByteArray("%PDF")));
        QCOMPARE(shown.last().text, format == 0 ? Concluida : Sucesso);
        QVERIFY(d->isVisible());
    }

    // Chosen through the save dialog with PDF selected, a name without
    // extension gets the dialog's "xlsx", and the PDF then ".pdf" as well.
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
        d->SaveDialog1->setDirectory(folder.path());
        ModalWatcher watcher;
        watcher.actions << [](QWidget* w) {
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("saida"));
            QTest::keyClick(name, Qt::Key_Return);
        };
        QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
        QCOMPARE(d->caminho->text(), folder.filePath(QStringLiteral("saida.xlsx")));
        QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("saida.xlsx.pdf")});
    }

    void dialogEmptyPath()
    {
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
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
        QPointer<TF_RelatorioExportar> dialog;
        QPointer<TF_Print_Form5> motor;
        answers << app::MsgResult::No << app::MsgResult::No;
        ModalWatcher watcher;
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
            QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        w->exportar_relatorio(q.get(), &r.report, 2);
        QVERIFY(errors.isEmpty());
        QCOMPARE(readBack(file).sheets.size(), 3);
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(!motor);
    }

    void dialogLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("pt") << 1 << QStringList{"Exportar", "S&alvar", "Formato", "Caminho"};
        QTest::newRow("es") << 2 << QStringList{"Exportar", "&Guardar", "Formato", "Ruta"};
        QTest::newRow("en") << 3 << QStringList{"Export", "&Save", "Format", "Path"};
    }

    void dialogLanguages()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        dispatcher.setActiveLanguage(language);
        std::unique_ptr<TF_RelatorioExportar, dialogs::TF_Single_Form5::Deleter> d(
            dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>());
        const auto back = qScopeGuard([this] { dispatcher.setActiveLanguage(1); });
        QCOMPARE((QStringList{d->windowTitle(), d->B_Localiza->text(), d->Label1->text(), d->Label11->text()}), texts);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        checkToolBarButton(d->B_Localiza, controls::Glyph::Salvar);
        checkToolBarButton(d->B_Sair, controls::Glyph::Sair);
        checkTextsFit(d.get());
    }
};

QTEST_MAIN(tst_export)
#include "tst_export.moc"
