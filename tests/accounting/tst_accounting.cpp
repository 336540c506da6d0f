// The accounting inconsistencies window over a real database: the grid and
// its footer, the header values made at creation, and the printed list read
// back from the PDF it prints.
#include "KaldoFixture.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/DBGrid.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/core/Errors.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Report.h"

#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

using Janela = std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, dialogs::TF_Single_Form5::Deleter>;

namespace {
// Runs the external pdftotext program and returns what it writes to standard output, which the "-"
// argument selects. The -layout option keeps the columns of one printed row on one text line, and
// printedListReadBack depends on that when it looks for a kind, a date and a description in the
// same line. If the program cannot be started or prints nothing, the result is an empty string and
// the callers' contains() checks fail.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A description of n characters made of numbered words, so that every part
// of it can be found again.
QString descricao(int words)
{
    // Each word has ten characters and a blank joins the words, so n words give 11n - 1
    // characters: 60 words make 659. The number is padded to three digits so that, up to 999
    // words, no word is the beginning of another and a search for palavra006 cannot hit
    // palavra060.
    QStringList w;
    for (int i = 1; i <= words; ++i)
        w << QStringLiteral("palavra%1").arg(i, 3, 10, QLatin1Char('0'));
    return w.join(QLatin1Char(' '));
}
} // namespace

class TstAccounting : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Filled by the exception handler that initTestCase installs and checked in cleanup. An error
    // inside an event handler does not travel up to the test function, so without this list it
    // would go unnoticed.
    QStringList errors;
    // Holds the PDFs the tests print and is removed together with the test object. Each printing
    // test uses its own file name, so no test can read a list left by another.
    QTemporaryDir out;

    // First call of every test that needs the database. The fixture has to exist before the module
    // is started and pointed at its connection. The argument is the session's company; company 7
    // is registered in every case, even for a session of company 0.
    void start(qint64 company)
    {
        fx = std::make_unique<KaldoFixture>(QStringLiteral("CONTADOR"), company);
        // Registered in mixed case on purpose: the header tests expect "FRIGORÍFICO BOA CARNE
        // LTDA", so they also cover the change to capitals.
        fx->company(7, QStringLiteral("Frigorífico Boa Carne Ltda"));
        module::ensureStarted();
        module::DBSync(fx->db);
    }

    // Adds one row. The key 'K1' and the document 'NF 10' are the same for all rows made here, so
    // the rows differ only in the company, date, kind and text passed. The date is stored as
    // yyyy-MM-dd text, while grid and print are expected to show dd/MM/yyyy.
    void inconsistencia(int empresa, const QString& data, const QString& especie, const QString& texto)
    {
        fx->run(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_contabilizacao VALUES (?1, ?2, 'K1', ?3, 'NF 10', ?4)"),
                {empresa, data, especie, texto});
    }

    // The window is owned by the returned pointer and released through the form's own Deleter. As
    // a local of the test function it is gone before cleanup closes the module and the database
    // under it.
    Janela create() { return Janela(dialogs::TF_Single_Form5::Create<TF_ProcessarContabilizacaoInconsistencia>()); }

private slots:
    void initTestCase()
    {
        // Fixed here so that the results do not depend on the locale of the machine running the
        // tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
    }

    void cleanup()
    {
        // The module works on the fixture's connection, so it is shut down while that connection
        // still exists, and only then is the fixture dropped. This also runs after tests that
        // never called start, where fx is null and reset does nothing.
        module::LibExit();
        fx.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void gridListsInQueryOrder()
    {
        start(7);
        const QString longa = descricao(40);   // 479 characters
        QVERIFY(longa.size() > 250);
        // The rows go in in the reverse of the order expected below, so a grid that lists them as
        // inserted fails. The date decides first and the kind second: A and Z of 1 March come
        // before B of 2 March.
        inconsistencia(7, QStringLiteral("2026-03-02"), QStringLiteral("B"), QStringLiteral("segunda"));
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("Z"), QStringLiteral("primeira Z"));
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("A"), longa);

        Janela w = create();
        QVERIFY(w->Q_Inconsistencia->isActive());
        QAbstractItemModel* m = w->cxGrid1->model();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(w->cxGrid1->columnWidth(0), 76);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("01/03/2026"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("A"));
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("Z"));
        QCOMPARE(m->index(2, 5).data().toString(), QStringLiteral("segunda"));
        // The grid shows the first 250 characters of a long description.
        QCOMPARE(m->index(0, 5).data().toString(), longa.left(250));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("7"));
        QCOMPARE(w->cxGrid1Footer->text(), QStringLiteral("Total:3"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    }

    // The grid cuts a long description; resting the mouse on it shows the
    // whole text, and on a short one the text itself.
    void descriptionHintGivesWholeText()
    {
        start(7);
        const QString longa = descricao(40);
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("A"), longa);
        inconsistencia(7, QStringLiteral("2026-03-02"), QStringLiteral("B"), QStringLiteral("curta"));
        Janela w = create();
        w->show();
        // The cells have a place on the screen only once the window is shown and laid out, and the
        // hint below needs the centre of a cell.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Returns the tool tip that a cell gives, or an empty string if none is visible. Instead
        // of waiting for the mouse to rest, it sends the help event that Qt would send. The event
        // goes to the viewport because the view's cells are laid out in viewport coordinates, and
        // visualRect answers in the same ones.
        const auto hint = [&](int row, int column) {
            QToolTip::hideText();
            QWidget* port = w->cxGrid1->viewport();
            const QPoint at = w->cxGrid1->visualRect(w->cxGrid1->model()->index(row, column)).center();
            QHelpEvent e(QEvent::ToolTip, at, port->mapToGlobal(at));
            QApplication::sendEvent(port, &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The column without a hint is asked first, while no tip has been shown yet, so that a
        // visible tip can only come from this cell.
        QCOMPARE(hint(0, 3), QString());
        QCOMPARE(hint(0, 5), longa);
        QCOMPARE(hint(1, 5), QStringLiteral("curta"));
    }

    // Oracle sorts a null last: an inconsistency without a date or a kind
    // comes after the dated ones, not before.
    void nullDateAndKindLast()
    {
        start(7);
        // The row without a date has kind A, the lowest one here, so it would not come last if the
        // kind took part before the date.
        fx->run(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_contabilizacao VALUES (7, NULL, 'K1', 'A', 'NF 10', 'sem data')"));
        fx->run(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_contabilizacao VALUES (7, '2026-03-01', 'K1', NULL, 'NF 10', 'sem espécie')"));
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("B"), QStringLiteral("B"));
        // February has the highest kind, Z, and still has to come first, which shows that the kind
        // only orders rows of the same date.
        inconsistencia(7, QStringLiteral("2026-02-01"), QStringLiteral("Z"), QStringLiteral("fevereiro"));
        Janela w = create();
        QAbstractItemModel* m = w->cxGrid1->model();
        QStringList order;
        for (int r = 0; r < m->rowCount(); ++r)
            order << m->index(r, 5).data().toString();
        QCOMPARE(order, (QStringList{"fevereiro", "B", "sem espécie", "sem data"}));
    }

    void footerCountsWithThousands_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        // The counts lie on both sides of the first thousands point, 999 and 1.000, with zero and
        // a number that needs two points besides.
        QTest::newRow("none") << 0 << "Total:0";
        QTest::newRow("999") << 999 << "Total:999";
        QTest::newRow("1000") << 1000 << "Total:1.000";
        QTest::newRow("1234567") << 1234567 << "Total:1.234.567";
    }

    void footerCountsWithThousands()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        // textoTotal is static, so the large counts are checked without a window and without a
        // million rows in the database.
        QCOMPARE(TF_ProcessarContabilizacaoInconsistencia::textoTotal(rows), text);
    }

    void footerFollowsReopenedQuery()
    {
        start(7);
        Janela w = create();
        QCOMPARE(w->cxGrid1Footer->text(), QStringLiteral("Total:0"));
        // The recursion starts at 1 and adds a row while i is below 1001, which gives the numbers
        // 1 to 1001. The number is also stored as the row's key. One more than a thousand rows
        // makes the footer show its thousands point.
        fx->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
                                "INSERT INTO kaldo_fis.inconsistencia_contabilizacao "
                                "SELECT 7, '2026-03-01', i, 'X', 'D', 'texto' FROM n;"));
        // The rows were added behind the open query, so it is closed and opened again to read
        // them. The footer has to follow that by itself, without a new window.
        w->Q_Inconsistencia->close();
        w->Q_Inconsistencia->open();
        QCOMPARE(w->cxGrid1Footer->text(), QStringLiteral("Total:1.001"));
    }

    void headerValuesAtCreation_data()
    {
        QTest::addColumn<qint64>("company");
        QTest::addColumn<QString>("empresa");
        QTest::newRow("company 0: all") << qint64(0) << "<Todas>";
        QTest::newRow("current company") << qint64(7) << "FRIGORÍFICO BOA CARNE LTDA";
    }

    void headerValuesAtCreation()
    {
        QFETCH(qint64, company);
        QFETCH(QString, empresa);
        start(company);
        // The period is the server's day, not this machine's: the server
        // runs forty days behind here.
        const qint64 atraso = -40 * 24 * 3600;
        // The offset is set before the window is created because the header values are made at
        // creation. Forty days are more than any month has, so the expected date differs from
        // today's at least in its month.
        fx->serverClockOffset(atraso);
        Janela w = create();
        QCOMPARE(w->sEmpresaContabil, empresa);
        const QString hoje = QDateTime::currentDateTime().addSecs(atraso).date().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(w->sPeriodoContabil, hoje + QStringLiteral(" a ") + hoje);
    }

    void printedListReadBack()
    {
        // With company 0 the list holds the rows of companies 7 and 8 together, which gives the
        // print a second record to be pushed down.
        start(0);
        const QString longa = descricao(60);
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("ESPECIE-A"), longa);
        inconsistencia(8, QStringLiteral("2026-03-02"), QStringLiteral("ESPECIE-B"), QStringLiteral("curta"));
        Janela w = create();
        // Changed after creation, to show that the report takes the text at printing time. It is
        // only a caption: the row of 02/03/2026 lies outside this period and is still expected in
        // the list.
        w->sPeriodoContabil = QStringLiteral("01/03/2026 a 01/03/2026");
        const QString file = out.filePath(QStringLiteral("inconsistencias.pdf"));
        w->Relatorio->setTextFileName(file);
        QVERIFY(w->Relatorio->printTo(rpt::Report::PDFFile));

        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("Relação Inconsistências Contabilização")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<Todas>")));
        QVERIFY(text.contains(QStringLiteral("01/03/2026 a 01/03/2026")));
        const QString emissao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // The blanks between label, date and page number depend on the printed layout, so the
        // pattern accepts any run of them. The date is escaped to be matched literally.
        QVERIFY(QRegularExpression(QStringLiteral("Emissão:\\s+") + QRegularExpression::escape(emissao) + QStringLiteral("\\s+Pag\\.:\\s+1"))
                    .match(text)
                    .hasMatch());
        // The whole description is printed, over several lines that push
        // the next record down.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Gives the index of the first line that contains the text, or -1 if no line does.
        auto lineOf = [&](const QString& what) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(what))
                    return i;
            return -1;
        };
        // Words from the start, the middle and the end show that no part of the description was
        // dropped. The check has to come before the indices are used below, since a missing word
        // gives -1, which is no valid line.
        for (const QString& word : {QStringLiteral("palavra001"), QStringLiteral("palavra030"), QStringLiteral("palavra060")})
            QVERIFY2(lineOf(word) >= 0, qPrintable(word));
        const int first = lineOf(QStringLiteral("palavra001"));
        const int last = lineOf(QStringLiteral("palavra060"));
        const int next = lineOf(QStringLiteral("ESPECIE-B"));
        // The last word has to stand at least three lines below the first, so a description
        // printed on one or two lines fails.
        QVERIFY(last > first + 2);
        // This also catches a missing second record: its index would be -1, and last is known to
        // be zero or more.
        QVERIFY(next > last);
        // The other columns of a record are level with the first line of its description, not with
        // its last.
        QCOMPARE(lines[first].contains(QStringLiteral("ESPECIE-A")), true);
        // Dates as the grid shows them.
        QVERIFY2(lines[first].contains(QStringLiteral("01/03/2026")), qPrintable(lines[first]));
        QVERIFY(lines[next].contains(QStringLiteral("02/03/2026")));
        // Both stored dates begin with this text, so a date printed as it is stored would be found
        // anywhere in the document.
        QVERIFY(!text.contains(QStringLiteral("2026-03-0")));
        QVERIFY(lines[next].contains(QStringLiteral("curta")));
    }

    // The header names the company of the rows below it, whichever the
    // session's is; rows of several companies are "<Todas>".
    void printedHeaderFollowsTheRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("notShown");
        // Two rows of company 8 in a session of company 7: the header must go by the distinct
        // companies of the rows, not by their number or by the session.
        QTest::newRow("another company") << QList<int>{8, 8} << "FILIAL SUL LTDA" << "BOA CARNE";
        QTest::newRow("the session's") << QList<int>{7} << "FRIGORÍFICO BOA CARNE LTDA" << "FILIAL SUL";
        QTest::newRow("several") << QList<int>{7, 8} << "<Todas>" << "FILIAL SUL";
    }

    void printedHeaderFollowsTheRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, header);
        QFETCH(QString, notShown);
        start(7);
        fx->company(8, QStringLiteral("Filial Sul Ltda"));
        // One row for each number in the list. Apart from the company they are equal, so only the
        // company can change the header.
        for (int empresa : rows)
            inconsistencia(empresa, QStringLiteral("2026-03-01"), QStringLiteral("A"), QStringLiteral("x"));
        Janela w = create();
        const QString file = out.filePath(QStringLiteral("cabecalho.pdf"));
        w->Relatorio->setTextFileName(file);
        QVERIFY(w->Relatorio->printTo(rpt::Report::PDFFile));
        const QString text = pdfText(file);
        QVERIFY2(text.contains(header), qPrintable(text));
        QVERIFY2(!text.contains(notShown), qPrintable(text));
    }

    void imprimeAsksForPrinter()
    {
        start(7);
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("A"), QStringLiteral("x"));
        Janela w = create();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        bool asked = false;
        // The click below does not return until the modal dialog is closed, so whatever handles
        // the dialog has to be scheduled beforehand and runs in the dialog's own event loop. If no
        // dialog appears, the macro leaves the lambda and asked stays false.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()));
            asked = true;
            QApplication::activeModalWidget()->close();
        });
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QVERIFY(asked);
        // Closing the dialog without printing leaves the report directed to the printer.
        QCOMPARE(w->Relatorio->deviceType(), rpt::Report::Printer);
    }

    // On a machine without printers the print dialog offers a PDF file,
    // and printing there writes the list.
    void imprimeWithoutPrinterOffersPdf()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer installed");
        start(7);
        inconsistencia(7, QStringLiteral("2026-03-01"), QStringLiteral("ESPECIE-A"), QStringLiteral("x"));
        Janela w = create();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString file = out.filePath(QStringLiteral("sem-impressora.pdf"));
        QStringList offered;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()));
            QWidget* dialog = QApplication::activeModalWidget();
            // The two controls belong to Qt's own print dialog and are found by the object names
            // Qt gives them.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(printers && name);
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemText(i);
            QVERIFY(name->isEnabled());
            name->clear();
            // Typed key by key, as a user would, so that the dialog notices the change. Return
            // then accepts the dialog and starts the printing.
            QTest::keyClicks(name, file);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        // The user is told where the list went.
        QStringList told;
        // Stands in for the user at the message box, which would otherwise wait for an answer, and
        // keeps the text for the comparison below.
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            told << r.text;
            return app::MsgResult::Ok;
        });
        // The responder refers to the local list told, so it is removed on every way out, also
        // when a check fails. The guard is declared after told and therefore runs before told is
        // destroyed.
        const auto noResponder = qScopeGuard([] { app::Messages::setResponder({}); });
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        // Also fails when the timer's lambda gave up early, because offered is then still empty.
        QCOMPARE(offered.size(), 1);
        QVERIFY2(offered[0].contains(QStringLiteral("PDF")), qPrintable(offered[0]));
        QVERIFY2(pdfText(file).contains(QStringLiteral("ESPECIE-A")), qPrintable(pdfText(file)));
        QCOMPARE(told, QStringList{QStringLiteral("O relatório foi gravado no arquivo \"%1\".").arg(file)});
        // Its footer says which page of how many.
        QVERIFY2(pdfText(file).contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+1\\s*/\\s*1\\b"))),
                 qPrintable(pdfText(file)));
    }
};

// Builds a main function with a QApplication. The moc file is included below because the class
// with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstAccounting)
#include "tst_accounting.moc"
