#pragma once
// Cancels a report command from its progress window, as a user would: the
// window is made to show at once, and Esc is pressed on it when it shows a
// stage whose text starts with the given one.
#include "report_framework/ProgressoRelatorio.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

class ProgressCanceller {
public:
    explicit ProgressCanceller(const QString& stage)
        : stage_(stage), delay_(report_framework::ProgressoRelatorio::atraso()),
          exportDelay_(report_framework::ProgressoRelatorio::atrasoExportacao())
    {
        report_framework::ProgressoRelatorio::setAtraso(0);
        report_framework::ProgressoRelatorio::setAtrasoExportacao(0);
        // Due at every pass of the events, as the progress window makes
        // them from inside the work.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<report_framework::ProgressoRelatorio*>(w);
                if (!p || !p->isVisible() || p->cancelado())
                    continue;
                const QString text = p->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
                seen << text;
                if (text.startsWith(stage_)) {
                    QTest::keyClick(p, Qt::Key_Escape);
                    ++cancels;
                }
            }
        });
        timer_.start();
    }
    ~ProgressCanceller()
    {
        report_framework::ProgressoRelatorio::setAtraso(delay_);
        report_framework::ProgressoRelatorio::setAtrasoExportacao(exportDelay_);
    }

    int cancels = 0;
    QStringList seen;

private:
    QString stage_;
    int delay_;
    int exportDelay_;
    QTimer timer_;
};

