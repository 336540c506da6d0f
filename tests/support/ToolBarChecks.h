#pragma once
// What every tool-bar button of the module shows: the glyph of its command
// (the same picture in every window family), drawn, and the caption whole
// beside it within the button's fixed size.
#include "controls/Glyphs.h"

#include <QImage>
#include <QToolButton>
#include <QtTest/QTest>

inline void checkToolBarButton(QToolButton* b, controls::Glyph g)
{
    QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    const QSize side = b->iconSize();
    const QImage shown = b->icon().pixmap(side).toImage();
    QCOMPARE(shown, controls::glyph(g).pixmap(side).toImage());
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inked += qAlpha(shown.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(inked >= side.width() * side.height() / 8, qPrintable(b->objectName()));

    const QFontMetrics fm(b->font());
    QString caption = b->text();
    caption.remove(QLatin1Char('&'));
    if (b->toolButtonStyle() == Qt::ToolButtonIconOnly || caption.isEmpty()) {
        QVERIFY2(side.height() <= b->height() - 2, qPrintable(b->objectName()));
        return;
    }
    QVERIFY2(fm.horizontalAdvance(caption) <= b->width() - 2, qPrintable(caption));
    QVERIFY2(side.height() + fm.height() <= b->height(), qPrintable(caption));
}
