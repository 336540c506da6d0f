/*
 * Draws the tool-bar pictures with QPainter in a 24 x 24 coordinate square and hands them out as
 * icons. glyph() wraps a Glyph in an icon engine, which stores only that value and paints when Qt
 * asks: scaledPixmap() opens a painter on a transparent pixmap, paint() fits the square into the
 * target, and draw() picks the shapes. The shape helpers leave their pen and brush on the painter,
 * so what is drawn after one has to choose its own. styleToolBarButton() sizes the icon from the
 * button as it stands at the call.
 */
#include "controls/Glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace controls {

namespace {

// One palette for all glyphs.
const QColor Ink(0x2b, 0x3a, 0x4a);
const QColor Paper(0xff, 0xff, 0xff);
const QColor Blue(0x2f, 0x6d, 0xb5);
const QColor Green(0x2e, 0x8b, 0x57);
const QColor Red(0xc0, 0x39, 0x2b);
const QColor Grey(0x9a, 0xa5, 0xb1);
const QColor Wood(0xa0, 0x6a, 0x3c);
const QColor Folder(0xe0, 0xb0, 0x4c);

QPen pen(const QColor& c, double w = 1.4)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void sheet(QPainter& p, const QRectF& r)
{
    const double fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void textLines(QPainter& p, const QRectF& r, int n)
{
    p.setPen(pen(Grey, 1.2));
    for (int i = 0; i < n; ++i) {
        // Each line sits in the middle of its share of the height, and every second one stops 30%
        // short: top 8, height 8 and three lines give y 9.33, 12 and 14.67, with the middle line
        // the short one.
        const double y = r.top() + (i + 0.5) * r.height() / n;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

void magnifier(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(pen(Ink, 2.2));
    const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
    // The handle is drawn before the lens, which then covers its inner end. It starts 0.75 radius
    // along both axes, about 1.06 radius from the centre, just past the rim.
    p.drawLine(handle, handle + QPointF(radius * 0.9, radius * 0.9));
    p.setPen(pen(Blue, 1.8));
    p.setBrush(QColor(0xdd, 0xea, 0xf7));
    p.drawEllipse(centre, radius, radius);
}

void arrowRight(QPainter& p, const QPointF& from, double length, const QColor& c)
{
    p.setPen(pen(c, 2.4));
    const QPointF tip = from + QPointF(length, 0);
    p.drawLine(from, tip);
    p.drawLine(tip, tip + QPointF(-4, -4));
    p.drawLine(tip, tip + QPointF(-4, 4));
}

// A pointing triangle of width w, centred on the glyph's middle line.
void triangle(QPainter& p, double x, bool left, double w = 7)
{
    const double h = w;
    QPainterPath path;
    // x is the left edge whichever way the triangle points; only the tip changes sides. The half
    // height equals w, so a width of 9 spans y 3 to 21.
    if (left) {
        path.moveTo(x + w, 12 - h);
        path.lineTo(x, 12);
        path.lineTo(x + w, 12 + h);
    } else {
        path.moveTo(x, 12 - h);
        path.lineTo(x + w, 12);
        path.lineTo(x, 12 + h);
    }
    path.closeSubpath();
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Blue);
    p.drawPath(path);
}

void bar(QPainter& p, double x)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRect(QRectF(x, 5, 2.2, 14));
}

// Draws the glyph in a 24 x 24 square.
void draw(QPainter& p, Glyph g)
{
    // Later shapes cover earlier ones, so the order within a case is part of the picture. A value
    // with no case would draw nothing.
    switch (g) {
    case Glyph::Visualizar:
        sheet(p, QRectF(3, 2, 13, 17));
        textLines(p, QRectF(5.5, 8, 7, 8), 3);
        magnifier(p, QPointF(15, 15), 4.2);
        break;
    case Glyph::Imprimir:
        p.setPen(pen(Ink));
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 2.5, 10, 7));
        // The grey body starts at 9 and hides the bottom of the sheet above, which ends at 9.5;
        // the white sheet drawn next lies over the body.
        p.setBrush(Grey);
        p.drawRoundedRect(QRectF(2.5, 9, 19, 8.5), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(6.5, 14, 11, 7.5));
        textLines(p, QRectF(8.5, 16, 7, 4.5), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawEllipse(QPointF(18.5, 11.5), 1.1, 1.1);
        break;
    case Glyph::Exportar:
        sheet(p, QRectF(2.5, 2, 12, 17));
        textLines(p, QRectF(5, 8, 6, 8), 3);
        arrowRight(p, QPointF(10, 14.5), 11, Green);
        break;
    case Glyph::Enviar: {
        p.setPen(pen(Ink));
        p.setBrush(Paper);
        const QRectF r(2.5, 5.5, 19, 13);
        p.drawRect(r);
        p.setPen(pen(Blue, 1.6));
        p.drawLine(r.topLeft(), QPointF(12, 13));
        p.drawLine(QPointF(12, 13), r.topRight());
        break;
    }
    case Glyph::Sair:
        p.setPen(pen(Ink));
        p.setBrush(Wood);
        p.drawRect(QRectF(3, 2.5, 10, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(10.5, 12.5), 1, 1);
        arrowRight(p, QPointF(11, 12), 10, Red);
        break;
    case Glyph::Localizar:
        magnifier(p, QPointF(10, 10), 6);
        break;
    case Glyph::Detalhe:
        for (int i = 0; i < 4; ++i) {
            const double y = 5 + i * 4.7;
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            p.drawRect(QRectF(3, y - 1.3, 2.8, 2.8));
            p.setPen(pen(Ink, 1.6));
            p.drawLine(QPointF(8.5, y), QPointF(21, y));
        }
        break;
    case Glyph::Grafico:
        p.setPen(pen(Ink, 1.4));
        p.drawLine(QPointF(3, 3), QPointF(3, 21));
        p.drawLine(QPointF(3, 21), QPointF(21.5, 21));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        // All three bars end at y 20, one unit above the axis line (12 + 8, 6 + 14, 9.5 + 10.5),
        // so a new height needs a new top as well.
        p.drawRect(QRectF(6, 12, 3.5, 8));
        p.setBrush(Green);
        p.drawRect(QRectF(11.5, 6, 3.5, 14));
        p.setBrush(Red);
        p.drawRect(QRectF(17, 9.5, 3.5, 10.5));
        break;
    case Glyph::Primeira:
        bar(p, 5);
        triangle(p, 8.5, true);
        triangle(p, 13, true);
        break;
    case Glyph::Anterior:
        triangle(p, 7, true, 9);
        break;
    case Glyph::Proxima:
        triangle(p, 8, false, 9);
        break;
    case Glyph::Ultima:
        triangle(p, 4, false);
        triangle(p, 8.5, false);
        bar(p, 16.8);
        break;
    case Glyph::Salvar:
        p.setPen(pen(Ink));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(6.5, 3, 11, 7));
        p.setBrush(Grey);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Glyph::Confirmar: {
        QPainterPath tick;
        tick.moveTo(4, 12.5);
        tick.lineTo(9.5, 18);
        tick.lineTo(20, 6);
        p.setPen(pen(Green, 3.4));
        // drawPath() fills open paths too, so a brush left on the painter would colour the inside
        // of the tick.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case Glyph::Cancelar:
        p.setPen(pen(Red, 3.4));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Pasta: {
        QPainterPath path;
        path.moveTo(2.5, 6);
        path.lineTo(9, 6);
        path.lineTo(11, 8);
        path.lineTo(21.5, 8);
        path.lineTo(21.5, 19);
        path.lineTo(2.5, 19);
        path.closeSubpath();
        p.setPen(pen(Ink));
        p.setBrush(Folder);
        p.drawPath(path);
        break;
    }
    }
}

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Glyph g) : glyph_(g) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const double side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The square is centred along the longer side, and the shift comes before the scale so
        // that it counts in the target's own units: a 32 x 20 target gives side 20, a shift of 6
        // to the right and a scale of 0.83.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 24.0, side / 24.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        draw(*painter, glyph_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        // With the ratio set before the painter opens, paint() works in logical units and the
        // extra pixels go into sharpness.
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QString key() const override { return QStringLiteral("abt050-glyph"); }

private:
    Glyph glyph_;
};

} // namespace

QIcon glyph(Glyph g)
{
    return QIcon(new GlyphEngine(g));
}

void styleToolBarButton(QToolButton* button, Glyph g)
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, QColor(Qt::darkBlue));
    button->setPalette(pal);
    button->setAutoRaise(true);
    button->setIcon(glyph(g));
    // A fixed height is read through the maximum; a button without one still has QWIDGETSIZE_MAX
    // there, and its size hint serves instead. The hint is taken after the font and the icon are
    // set, since both count in it.
    const int height = button->maximumHeight() < QWIDGETSIZE_MAX ? button->maximumHeight() : button->sizeHint().height();
    int side = height - 4;
    // With a caption below the icon, the text line's height comes off as well: a height of 40 and
    // a line of 13 leave an icon of 24. Without one, 40 would give 36, which the clamp cuts to 32.
    if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !button->text().isEmpty())
        side = height - QFontMetrics(font).height() - 3;
    side = std::clamp(side, 8, 32);
    button->setIconSize(QSize(side, side));
}

} // namespace controls
