/*
 * Builds a small list report from rows held in memory, and reads the text of PDF files back for
 * comparison with it. The report and its data travel together in one ListReport, which also gives
 * direct access to two of the detail fields so that a test can change them before generating. The
 * PDF side runs poppler's pdftotext as a separate process, and the blanks are taken out because
 * the extracted text need not keep the spacing of the page.
 */
#include "support.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>

namespace rpttest {

// The amount of row n is 1000.5 * n, and the day comes from an integer division, so rowsPerDay
// must not be zero when there are rows. With rowsPerDay 3, the seventh row (i = 6) gets 6 / 3 = 2
// days after the first: 03/01/2024, "Fazenda 7", 7003.5.
ListReport makeListReport(int rowCount, int rowsPerDay)
{
    ListReport r;
    r.rows = std::make_unique<rpt::MemoryPipeline>(QStringList{"DATA_ALCADA", "PECUARISTA", "VALOR"});
    for (int i = 0; i < rowCount; ++i)
        r.rows->addRow({QDate(2024, 1, 1).addDays(i / rowsPerDay).toString("dd/MM/yyyy"),
                        QString("Fazenda %1").arg(i + 1), 1000.5 * (i + 1)});
    r.report = std::make_unique<rpt::Report>();
    rpt::Report& rep = *r.report;
    // The report gets a plain pointer; the ListReport owns the rows and must outlive any
    // generation.
    rep.setDataPipeline(r.rows.get());

    rep.pageHeader().setHeight(34.131);
    auto& title = rep.pageHeader().add<rpt::Label>("ppLabel1");
    title.setCaption("Relatório de Teste");
    title.setFont(QFont("Arial", 16, QFont::Bold));
    title.setGeometry(45, 2, 100, 7);
    auto& rule = rep.pageHeader().add<rpt::Line>("ppLine1");
    rule.setGeometry(0, 12, 197.379, 1);

    rep.detail().setHeight(3.969);
    r.day = &rep.detail().add<rpt::DBText>("ppDBText1");
    // The case differs from the column "DATA_ALCADA" here, and again in the two fields below, so
    // the report only fills in if field names match without regard to case.
    r.day->setDataField("data_alcada");
    r.day->setFont(QFont("Arial", 6));
    r.day->setGeometry(1, 0, 20, 3.5);
    auto& owner = rep.detail().add<rpt::DBText>("ppDBText2");
    owner.setDataField("Pecuarista");
    owner.setFont(QFont("Arial", 6));
    owner.setGeometry(36, 0, 50, 3.5);
    r.amount = &rep.detail().add<rpt::DBText>("ppDBText3");
    r.amount->setDataField("valor");
    r.amount->setDisplayFormat("#,##0.00");
    r.amount->setAlignment(rpt::Alignment::Right);
    r.amount->setFont(QFont("Arial", 6));
    r.amount->setGeometry(120, 0, 30, 3.5);

    rep.pageFooter().setHeight(4.498);
    auto& top = rep.pageFooter().add<rpt::Line>("ppLine2");
    top.setGeometry(0, 0, 197.379, 1);
    auto& issued = rep.pageFooter().add<rpt::Label>("ppLabel3");
    issued.setCaption("Emissão:");
    issued.setGeometry(100, 1, 0, 3);
    auto& when = rep.pageFooter().add<rpt::SystemVariable>("ppSystemVariable2");
    when.setDisplayFormat("dd/mm/yyyy hh:nn");
    when.setGeometry(115, 1, 25, 3);
    auto& pageNo = rep.pageFooter().add<rpt::SystemVariable>("ppPageNo");
    pageNo.setVarType(rpt::SystemVariable::VarType::PageNo);
    pageNo.setGeometry(150, 1, 10, 3);
    auto& pag = rep.pageFooter().add<rpt::Label>("ppLabel4");
    pag.setCaption("Pag.:");
    pag.setGeometry(170, 1, 0, 3);
    auto& total = rep.pageFooter().add<rpt::SystemVariable>("ppSystemVariable3");
    total.setVarType(rpt::SystemVariable::VarType::PageCount);
    total.setAlignment(rpt::Alignment::Right);
    total.setGeometry(180, 1, 15, 3);
    return r;
}

QStringList pdfPages(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", file, "-"});
    p.waitForFinished(30000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    QStringList pages = text.split(u'\f');
    // pdftotext ends every page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // piece, which is dropped. When the tool gives no output the single empty piece goes too, and
    // the list comes back empty.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString squeezed(const QString& s)
{
    QString out = s;
    out.remove(QRegularExpression("\\s+"));
    return out;
}

} // namespace rpttest
