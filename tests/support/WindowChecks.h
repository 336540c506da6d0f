/*
 * Measures widgets with their own fonts and style, so a caption too long for its control fails
 * without anyone looking at the screen. The two checks are independent: one takes a single button
 * and the glyph expected on it, the other walks a whole window and leaves tool-bar buttons to the
 * first. A failed check returns from the helper at once, so only the first misfit of a call is
 * reported.
 */
#pragma once
// What a user reads of a window: every tool-bar button shows the glyph of
// its command (the same picture in every window family) and its caption
// whole; every label, button and list item fits its control.
#include "controls/Glyphs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QtTest/QTest>

inline void checkToolBarButton(QToolButton* b, controls::Glyph g)
{
    QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    const QSize side = b->iconSize();
    const QImage shown = b->icon().pixmap(side).toImage();
    QCOMPARE(shown, controls::glyph(g).pixmap(side).toImage());
    // Two blank pictures would compare equal, so an eighth of the area must also be more than half
    // opaque: 72 pixels of a 24 by 24 icon.
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inked += qAlpha(shown.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(inked >= side.width() * side.height() / 8, qPrintable(b->objectName()));

    const QFontMetrics fm(b->font());
    QString caption = b->text();
    // The mnemonic mark is not drawn as a character, so "&Sair" is measured as "Sair".
    caption.remove(QLatin1Char('&'));
    if (b->toolButtonStyle() == Qt::ToolButtonIconOnly || caption.isEmpty()) {
        QVERIFY2(side.height() <= b->height() - 2, qPrintable(b->objectName()));
        return;
    }
    QVERIFY2(fm.horizontalAdvance(caption) <= b->width() - 2, qPrintable(caption));
    // The heights are added as for a caption under its picture: an icon of 24 and a font of 15
    // need a button at least 39 high.
    QVERIFY2(side.height() + fm.height() <= b->height(), qPrintable(caption));
}

// Every visible label, radio button, check box and list item of the window
// shows its text whole.
inline void checkTextsFit(QWidget* window)
{
    auto plain = [](QString t) { return t.remove(QLatin1Char('&')); };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // isVisibleTo() also works for a window not yet shown. Wrapped and rich texts are skipped,
        // since one line's width says nothing about them.
        if (!l->isVisibleTo(window) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        // A negative indent, Qt's default, counts as zero. With 100 pixels of contents, a margin
        // of 2 and an indent of 5, 91 are left.
        const int room = l->contentsRect().width() - 2 * l->margin() - l->indent() * (l->indent() > 0);
        QVERIFY2(l->fontMetrics().horizontalAdvance(plain(l->text())) <= room, qPrintable(l->text()));
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        QStyle::SubElement contents;
        if (qobject_cast<QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        else
            continue;   // tool-bar buttons: checkToolBarButton
        // The style's rectangle for the contents leaves out the indicator, so only the space for
        // the text is compared.
        const QRect room = b->style()->subElementRect(contents, &o, b);
        QVERIFY2(b->fontMetrics().horizontalAdvance(plain(b->text())) <= room.width(), qPrintable(b->text()));
    }
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(window))
            continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        // The edit field excludes the frame and arrow. Each item is measured, not just the current
        // one, and "&" is kept because a combo box draws it.
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            QVERIFY2(c->fontMetrics().horizontalAdvance(c->itemText(i)) <= room.width(), qPrintable(c->itemText(i)));
    }
}
