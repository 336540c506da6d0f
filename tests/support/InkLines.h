#pragma once
// The ink of one page of a PDF rendered at 144 dpi (half a point a pixel):
// per band of rows holding dark pixels, the box of its ink. Two writers'
// files compared band by band show a line moved, cut or lost.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <vector>

inline std::vector<QRect> inkLines(const QString& pdf, int page = 1)
{
    const QString base = pdf + QStringLiteral(".p%1").arg(page);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                         QStringLiteral("-l"), QString::number(page), pdf, base});
    p.waitForFinished(60000);
    const QImage img(base + QStringLiteral(".pgm"));
    std::vector<QRect> lines;
    QRect current;
    // One row past the last closes a band that reaches the page's foot.
    for (int y = 0; y <= img.height(); ++y) {
        int left = -1, right = -1;
        if (y < img.height()) {
            const uchar* row = img.constScanLine(y);
            for (int x = 0; x < img.width(); ++x)
                if (row[x] < 128) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
        }
        if (left >= 0) {
            const QRect r(left, y, right - left + 1, 1);
            current = current.isNull() ? r : current.united(r);
        } else if (!current.isNull()) {
            lines.push_back(current);
            current = QRect();
        }
    }
    return lines;
}
