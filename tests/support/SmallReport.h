#pragma once
// A small real report of the engine: three lines of the pipeline's "linha"
// field in a detail band, for the screen.
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"

// A detail band of 5 mm printing the pipeline's "linha" field.
inline void addLineDetail(rpt::Report& report, rpt::Pipeline& pipeline)
{
    report.setDataPipeline(&pipeline);
    report.detail().setHeight(5);
    auto& text = report.detail().add<rpt::DBText>(QStringLiteral("ppDBText1"));
    text.setDataPipeline(&pipeline);
    text.setDataField(QStringLiteral("linha"));
    text.setGeometry(10, 0, 80, 5);
}

struct SmallReport {
    rpt::MemoryPipeline pipeline{{QStringLiteral("LINHA")}};
    rpt::Report report;

    SmallReport()
    {
        for (int i = 1; i <= 3; ++i)
            pipeline.addRow({QStringLiteral("Linha %1").arg(i)});
        addLineDetail(report, pipeline);
        report.setDeviceType(rpt::Report::Screen);
    }
};
