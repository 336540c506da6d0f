// The ABT050 layouts filled from real queries, read back from the PDF they
// print and from the pages the preview shows.
#include "InkLines.h"
#include "KaldoFixture.h"

#include "module/Library.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "host_interface/SessionHelpers.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {
// The company as the window's list shows it.
const QString Empresa = QStringLiteral("( 01) Frigorífico Kaldo");

// Runs poppler's pdftotext and returns what it prints. The -layout option keeps the cells of one
// printed row on one line, which the row patterns joined by \s+ rely on. Page 0 reads the whole
// file; a page from 1 up reads that page alone. When the tool prints nothing the result is empty.
QString pdfText(const QString& file, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The dash in place of an output file sends the text to standard output, where it is read
    // below.
    args << file << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds the insert of one March 2026 day for company 1. The bought and invoiced values are SQL
// text, not numbers, so that a test can pass NULL. The available cash is the forecast less the
// bought value only: 1000000 and 1234.5 give 998765.50, and a NULL bought value makes it NULL.
QString dayRow(int day, double previsto, const QString& comprado, const QString& faturado)
{
    // The day is filled in by a call of its own, to be padded to two digits (2 becomes 02, as the
    // date text needs). The other three go in together, %2 and %3 at both their places.
    return QStringLiteral("INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, "
                          "valor_comprado, valor_faturado, caixa_disponivel) VALUES (1, '2026-03-%1', %2, %3, %4, %2 - %3);")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(QString::number(previsto, 'f', 2), comprado, faturado);
}

// A text item's box on the page, in millimetres, as the layout measured it.
QRectF textRect(const rpt::Document& doc, const rpt::PageItem& item)
{
    // Font metrics depend on the device's resolution; 1200 / 0.0254 is about 47244 dots per metre.
    // So fine a device keeps pixel rounding far below the half millimetre that crowded tests for.
    // It is static, so all the calls share one image.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(47244);   // 1,200 dpi
        img.setDotsPerMeterY(47244);
        return img;
    }();
    QFont font = doc.fonts[item.font];
    const QFontMetricsF fm(font, &device);
    const double mmPerPx = 25.4 / 1200;
    // The item's y is taken as the text's baseline, so the box starts one ascent above it. The
    // width is the advance of the whole text, scaled from pixels to millimetres by 25.4 / 1200.
    return QRectF(item.x, item.y - fm.ascent() * mmPerPx, fm.horizontalAdvance(item.text) * mmPerPx,
                  (fm.ascent() + fm.descent()) * mmPerPx);
}

// Every text of the page keeps clear of its neighbours on the same line and
// of the frame it stands in; returns what does not.
QStringList crowded(const rpt::Document& doc, int page)
{
    const double gap = 0.5;   // mm: about a space of the 6-point font
    QStringList faults;
    std::vector<std::pair<QRectF, QString>> texts;
    std::vector<QRectF> frames;
    for (const rpt::PageItem& item : doc.pages[size_t(page)].items) {
        // Blank texts take no part, as they leave nothing to overlap, and a rectangle counts as a
        // frame only when its border is drawn.
        if (item.type == rpt::PageItem::Type::Text && !item.text.trimmed().isEmpty())
            texts.emplace_back(textRect(doc, item), item.text);
        else if (item.type == rpt::PageItem::Type::Rect && item.hasBorder)
            frames.emplace_back(item.x, item.y, item.w, item.h);
    }
    // Starting j after i compares each pair once, so a clash is reported once and a text is not
    // compared with itself.
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& [a, ta] = texts[i];
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const auto& [b, tb] = texts[j];
            if (qAbs(a.bottom() - b.bottom()) > 1.0)
                continue;   // another line
            // Only the first box is widened, so the gap asked for between two texts is 0.5 mm in
            // all: a text ending at 50.0 clashes with one starting at 50.4, but not with one
            // starting at 50.6.
            if (a.adjusted(-gap, 0, gap, 0).intersects(b) )
                faults << QStringLiteral("\"%1\" touches \"%2\"").arg(ta, tb);
        }
        for (const QRectF& f : frames) {
            // A frame is measured only against the texts that reach into it. A text that runs over
            // into the next cell meets that cell's frame too and is reported there.
            if (!f.intersects(a))
                continue;
            // Only the sides are checked, not top and bottom. In a frame from 10 to 40 mm a text
            // has to start at 10.5 or later and end by 39.5.
            if (a.left() < f.left() + gap || a.right() > f.right() - gap)
                faults << QStringLiteral("\"%1\" touches its frame").arg(ta);
        }
    }
    return faults;
}
} // namespace

// Each test, and each data row of one, gets a fresh database, module session and report object
// from init, and cleanup takes them down. A test inserts its rows first, then executes the report,
// then reads the PDF or lays the pages out again with generate().
class TestLayouts : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    std::unique_ptr<RelatoriosSaldoDisponivel> r;
    QTemporaryDir out;

    // The filter as the window hands it over: the session's user and the
    // company's logo with it.
    static RelatoriosSaldoDisponivel::Filtro filtro(int from, int to, int month = 3)
    {
        // The first day is always in March 2026; `month` moves only the last one, so filtro(1, 30,
        // 9) runs from 1 March to 30 September. User and logo are asked for at each call, so the
        // session must already be started.
        return {1, QDate(2026, 3, from), QDate(2026, month, to), Empresa, UsuarioBanco(), ArquivoLogotipoEmpresa()};
    }

    // Runs the report as the window does and writes it to a PDF.
    QString run(bool sintetico, int from, int to)
    {
        using Forma = RelatoriosSaldoDisponivel::Forma;
        // The export purpose reads the rows whole and keeps them, so a test can call generate()
        // after the PDF is written. It also lets a report without rows through.
        rpt::Report* report = r->executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, sintetico ? Forma::Sintetico : Forma::Analitico,
                                         filtro(from, to)).relatorio;
        // Every run writes the same file, so a test that needs two PDFs has to move the first away
        // before the second run.
        const QString file = out.filePath(QStringLiteral("abt050.pdf"));
        report->setTextFileName(file);
        report->printTo(rpt::Report::PDFFile);
        return file;
    }

private slots:
    void init()
    {
        // The user name given here is the one the footer is expected to print as "Usuário: ANA".
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Frigorífico Kaldo"));
        fx->exec(QStringLiteral("INSERT INTO kaldo_ven.entidade VALUES (1001, 'João da Silva');"));
        module::ensureStarted();
        // The module is handed the fixture's database before the report object and its queries are
        // made.
        module::DBSync(fx->db);
        r = std::make_unique<RelatoriosSaldoDisponivel>();
    }

    void cleanup()
    {
        // The reverse of init: the queries go first, then the module that uses the database, and
        // the database last.
        r.reset();
        module::LibExit();
        fx.reset();
    }

    void syntheticTotalIsTheSumOfItsLines()
    {
        // Three kinds of day: one only bought, one bought and invoiced, and one whose bought value
        // is NULL, which leaves its available cash NULL as well.
        fx->exec(dayRow(2, 1000000, QStringLiteral("1234.5"), QStringLiteral("0")) + dayRow(3, 500000, QStringLiteral("0.5"), QStringLiteral("10"))
                 + dayRow(4, 250000.25, QStringLiteral("NULL"), QStringLiteral("100")));
        const QString text = pdfText(run(true, 1, 31));

        for (const char* fixed : {"Relatório de Caixa Disponível (Síntetico)", "ABT05", "Empresa:", "( 01) Frigorífico Kaldo",
                                  "Período:", "01/03/2026 à 31/03/2026", "Data", "Caixa Previsto", "Valor a Pagar",
                                  "Valor Comprado", "Valor Faturado", "Total a Pagar", "Caixa Disponível",
                                  "Usuário: ANA", "Emissão:", "Pag.:"})
            QVERIFY2(text.contains(QString::fromUtf8(fixed)), fixed);
        // The check for "ABT05" above would also pass on "ABT050"; this one makes sure that the
        // shorter code is what is printed.
        QVERIFY(!text.contains(QStringLiteral("ABT050")));
        // The fourth amount is bought plus invoiced (1.234,50 + 0,00); the last is the stored
        // available cash, 1.000.000,00 - 1.234,50.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("02/03/2026\\s+SEG\\s+1\\.000\\.000,00\\s+1\\.234,50\\s+0,00\\s+1\\.234,50\\s+998\\.765,50"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("03/03/2026\\s+TER\\s+500\\.000,00\\s+0,50\\s+10,00\\s+10,50"))));
        // A NULL bought value prints as 0,00 and counts as zero in the total to pay. The day's
        // NULL available cash adds nothing to the grand total below: 998.765,50 + 499.999,50 =
        // 1.498.765,00.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("04/03/2026\\s+QUA\\s+250\\.000,25\\s+0,00\\s+100,00\\s+100,00"))), qPrintable(text));
        // 1.000.000 + 500.000 + 250.000,25 and so on, from the totals query.
        QVERIFY(text.contains(QRegularExpression(
            QStringLiteral("TOTAL\\s+1\\.750\\.000,25\\s+1\\.235,00\\s+110,00\\s+1\\.345,00\\s+1\\.498\\.765,00"))));
        // Only the shape of the issue time is checked, as its value changes from run to run.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Emissão:\\s+\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"))));
    }

    void repeatedDayPrintsBlank()
    {
        // Two rows of one day cannot come from one company's table; the
        // layout must still leave the second day text blank.
        fx->exec(QStringLiteral("DROP INDEX kaldo_pec.ux_alcada_empresa_data;") + dayRow(2, 100, QStringLiteral("1"), QStringLiteral("0"))
                 + dayRow(2, 200, QStringLiteral("2"), QStringLiteral("0")));
        run(true, 1, 31);
        // The page's texts come as separate items, so the day can be counted by exact match, which
        // the PDF's joined lines would not allow.
        const QStringList texts = r->Relatorio->generate()->pageTexts(0);
        QCOMPARE(texts.count(QStringLiteral("02/03/2026       SEG")), 1);
        // The second row's forecast shows that the row itself was printed and only its day left
        // blank.
        QVERIFY(texts.contains(QStringLiteral("200,00")));
    }

    void analyticDayLinesAndDetail()
    {
        // Day 2 has nothing due. Day 3 has three instalments: 100, 150, and one given only as 25
        // percent of an order of 400, which is 100; together they make the 350 bought that day.
        fx->exec(dayRow(2, 1000, QStringLiteral("0"), QStringLiteral("0")) + dayRow(3, 5000, QStringLiteral("350"), QStringLiteral("0"))
                 + QStringLiteral(
                     "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate) "
                     "VALUES (71, 1, 1001, 'AB', 1000, '2026-02-27'), (72, 1, 1001, 'AB', 1000, '2026-02-28'), (73, 1, 1001, 'AB', 400, '2026-03-01');"
                     "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem) "
                     "VALUES (71, '2026-03-03', 100, NULL), (72, '2026-03-03', 150, NULL), (73, '2026-03-03', NULL, 25);"));
        run(false, 2, 3);
        const QStringList t = r->RelatorioAnalitico->generate()->pageTexts(0);

        QVERIFY(t.contains(QStringLiteral("Relatório de Caixa Disponível (Analitico)")));
        // The empty day: its line, then one detail with blank texts and two zeros.
        const int empty = int(t.indexOf(QStringLiteral("02/03/2026       SEG")));
        // Without this check a missing day would give -1, and the comparison below would start at
        // the page's first text.
        QVERIFY(empty >= 0);
        // Five amounts of the day line (forecast, bought, invoiced, total to pay, available), then
        // the two zeros of its detail.
        QCOMPARE(t.mid(empty + 1, 7), (QStringList{"1.000,00", "0,00", "0,00", "0,00", "1.000,00", "0,00", "0,00"}));
        // The day with three orders: its figures once, then three detail lines.
        QCOMPARE(t.count(QStringLiteral("03/03/2026       TER")), 1);
        for (const char* order : {"OC 71", "OC 72", "OC 73"})
            QCOMPARE(t.count(QString::fromLatin1(order)), 1);
        QCOMPARE(t.count(QStringLiteral("Pecuarista: 1001 - João da Silva")), 3);
        QVERIFY(t.contains(QStringLiteral("Abate: 01/03/2026")));
        QVERIFY(t.contains(QStringLiteral("100,00")) && t.contains(QStringLiteral("150,00")));
        // The totals are read from the PDF that run wrote: 1.000 + 5.000 forecast, and 350 bought
        // with nothing invoiced.
        const QString pdf = pdfText(out.filePath(QStringLiteral("abt050.pdf")));
        QVERIFY(pdf.contains(QRegularExpression(QStringLiteral("TOTAL\\s+6\\.000,00\\s+350,00\\s+0,00\\s+350,00"))));
    }

    // The widest values the data can hold: seven-digit orders and owners,
    // amounts of -999.999.999,99, an owner's name longer than its room
    // (cut, not overlapped). No text touches a neighbour or its frame.
    void widestValuesKeepClear_data()
    {
        QTest::addColumn<bool>("sintetico");
        QTest::newRow("synthetic") << true;
        QTest::newRow("analytic") << false;
    }

    void widestValuesKeepClear()
    {
        QFETCH(bool, sintetico);
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo_ven.entidade VALUES (9999999, 'Agropecuária Vale do Rio Grande dos Bandeirantes Reunidos Ltda ME');"
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, "
            "caixa_disponivel) VALUES (1, '2026-03-28', -999999999.99, 999999999.99, -999999999.98, -999999999.99);"
            "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, "
            "valor_total, data_abate) VALUES (9999999, 1, 9999999, 'AB', 1, '2026-12-28');"
            "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem) "
            "VALUES (9999999, '2026-03-28', -999999999.99, NULL);"));
        run(sintetico, 28, 28);
        rpt::Report* report = sintetico ? r->Relatorio : r->RelatorioAnalitico;
        // The pointer has to stay in scope as long as `doc` is used, since `doc` only refers to
        // the document it holds.
        const std::shared_ptr<const rpt::Document> generated = report->generate();
        const rpt::Document& doc = *generated;
        const QStringList texts = doc.pageTexts(0);
        // Shows that the widest amount is printed in full; a layout that dropped or cut it could
        // otherwise pass the spacing check.
        QVERIFY(texts.contains(QStringLiteral("-999.999.999,99")));
        if (!sintetico) {
            QVERIFY2(texts.contains(QStringLiteral("OC 9999999")), qPrintable(texts.join(u'|')));
            QVERIFY(texts.contains(QStringLiteral("Abate: 28/12/2026")));
            // The name is cut to its room, so only its beginning can be compared.
            QVERIFY(std::any_of(texts.begin(), texts.end(),
                                [](const QString& t) { return t.startsWith(QStringLiteral("Pecuarista: 9999999 - Agropecuária")); }));
        }
        const QStringList faults = crowded(doc, 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Both PDF writers print the same report: the same text as poppler
    // lays it out, and the same ink within half a point.
    void bothPdfWritersAgree_data()
    {
        QTest::addColumn<bool>("sintetico");
        QTest::newRow("synthetic") << true;
        QTest::newRow("analytic") << false;
    }

    void bothPdfWritersAgree()
    {
        QFETCH(bool, sintetico);
        fx->exec(dayRow(2, 1000000, QStringLiteral("1234.5"), QStringLiteral("0")) + dayRow(3, 5000, QStringLiteral("350"), QStringLiteral("10"))
                 + QStringLiteral(
                     "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate) "
                     "VALUES (71, 1, 1001, 'AB', 1000, '2026-02-27'), (72, 1, 1001, 'AB', 1000, '2026-02-28');"
                     "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem) "
                     "VALUES (71, '2026-03-03', 100, NULL), (72, '2026-03-03', 150, NULL);"));
        rpt::Report* report = sintetico ? r->Relatorio : r->RelatorioAnalitico;
        // The writer is set on the report object that run will return, so it has to be chosen
        // before each run.
        report->setPdfWriter(rpt::Report::PdfWriter::Qt);
        const QString qt = out.filePath(sintetico ? QStringLiteral("qt-sintetico.pdf") : QStringLiteral("qt-analitico.pdf"));
        // Moved away because the next run writes to the same name; left there, the file would be
        // compared with itself. The name differs by form because the directory outlives a data row
        // and QFile::rename does not overwrite.
        QVERIFY(QFile::rename(run(sintetico, 1, 31), qt));
        report->setPdfWriter(rpt::Report::PdfWriter::Native);
        const QString ours = run(sintetico, 1, 31);
        const QString text = pdfText(ours);
        // Two empty texts would compare equal, so one known label is looked for first.
        QVERIFY(text.contains(QStringLiteral("Caixa Disponível")));
        QCOMPARE(text, pdfText(qt));
        const std::vector<QRect> a = inkLines(ours), b = inkLines(qt);
        QVERIFY(a.size() > 5);
        // A failed comparison leaves the test here, so the loop can index both lists by the same
        // i.
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // The rectangle serves only to carry four differences, one for each edge. Boxes
            // (10,20)-(110,30) and (10,21)-(111,30) give 0, -1, -1 and 0, which the limit of 1
            // accepts.
            const QRect d(a[i].topLeft() - b[i].topLeft(), a[i].bottomRight() - b[i].bottomRight());
            QVERIFY2(std::max({std::abs(d.left()), std::abs(d.top()), std::abs(d.right()), std::abs(d.bottom())}) <= 1,
                     qPrintable(QStringLiteral("line %1").arg(i)));
        }
    }

    // The company's JPEG logo goes into the PDF file as it is stored.
    void jpegLogoAsStored()
    {
        // JPEG is lossy, so a logo decoded and compressed again on its way would hardly come out
        // with the same bytes; that is what makes the final comparison telling.
        QImage photo(120, 40, QImage::Format_RGB32);
        photo.fill(QColor(140, 20, 30));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&buffer, "JPG"));
        // The bytes go in as a hexadecimal blob literal, and before run, which asks for the logo
        // when it builds the filter.
        fx->exec(QStringLiteral("UPDATE kaldo_fis.empresa SET logotipo = X'%1' WHERE codigo_empresa = 1")
                     .arg(QString::fromLatin1(jpeg.toHex())));
        fx->exec(dayRow(2, 1000, QStringLiteral("0"), QStringLiteral("0")));
        const QString file = run(true, 1, 31);
        QProcess p;
        // With -j, pdfimages writes a JPEG stream out as it stands, the first one as logo-000.jpg.
        // An image stored in another encoding would give no such file, and opening it would fail.
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-j"), file, out.filePath(QStringLiteral("logo"))});
        QVERIFY(p.waitForFinished(30000));
        QFile logo(out.filePath(QStringLiteral("logo-000.jpg")));
        QVERIFY(logo.open(QIODevice::ReadOnly));
        QCOMPARE(logo.readAll(), jpeg);
    }

    void pageCountOnEveryPage()
    {
        // Seven months of days with nothing due fill several pages.
        fx->exec(QStringLiteral(
            "WITH RECURSIVE dia(x) AS (SELECT '2026-03-01' UNION ALL SELECT date(x, '+1 day') FROM dia WHERE x < '2026-09-30') "
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "SELECT 1, x, 1000, 0, 0, 1000 FROM dia"));
        // Executed directly because run ends its period in March, while this one has to reach 30
        // September: 214 days, one row each.
        r->executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico, filtro(1, 30, 9));
        const QString file = out.filePath(QStringLiteral("pages.pdf"));
        r->RelatorioAnalitico->setTextFileName(file);
        r->RelatorioAnalitico->printTo(rpt::Report::PDFFile);
        // The count comes from a second layout of the kept rows, and the PDF's own page numbers
        // are held against it.
        const int pages = r->RelatorioAnalitico->generate()->pageCount();
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
        // pdftotext numbers pages from 1. The multiline option lets $ match at the end of the
        // footer's line, wherever that line stands in the page's text.
        for (int p = 1; p <= pages; ++p)
            QVERIFY2(pdfText(file, p).contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\s*/\\s*%2\\s*$").arg(p).arg(pages),
                                                                  QRegularExpression::MultilineOption)),
                     qPrintable(QStringLiteral("page %1").arg(p)));
    }
};

// Supplies main and runs the private slots as tests. The .moc include after it is needed because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
