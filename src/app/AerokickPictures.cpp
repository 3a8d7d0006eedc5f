// Draws the program's pictures with QPainter so no image files need to ship.
#include "AerokickPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace AerokickPictures {

namespace {

// A ball with a wing stroke: the mark used by logo, banner and program icon.
void DrawMark(QPainter &p, const QRectF &r)
{
    // DrawMark turns on antialiasing itself, so a caller that never set it (Banner) still gets a
    // smooth mark, and the hint stays on for whatever that caller paints next. The pen width
    // scales with the rect: the 120-pixel mark in Logo gets a 3.6-pixel outline.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 30, 80), r.width() * 0.03));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(r);
    QPainterPath wing;
    // The wing is one closed shape: the upper curve runs from 15% in at mid-height out to 90%
    // across, and the lower curve comes back to the same start point.
    wing.moveTo(r.left() + r.width() * 0.15, r.center().y());
    wing.cubicTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.1, r.right() - r.width() * 0.2,
                 r.top() + r.height() * 0.15, r.right() - r.width() * 0.1, r.center().y() - r.height() * 0.05);
    wing.cubicTo(r.right() - r.width() * 0.3, r.center().y() + r.height() * 0.05, r.left() + r.width() * 0.4,
                 r.center().y() + r.height() * 0.2, r.left() + r.width() * 0.15, r.center().y());
    // The dark pen from above is still set, so the wing gets the same outline as the ball.
    p.setBrush(QColor(65, 105, 225));
    p.drawPath(wing);
}

QPixmap Blank(int w, int h)
{
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
    // drawn on it.
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon IconFrom(void (*draw)(QPainter &, const QRectF &))
{
    QPixmap pm = Blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel margin inside the 32x32 pixmap leaves room for half of each outline stroke,
    // which falls outside the 28-pixel rect.
    draw(p, QRectF(2, 2, 28, 28));
    // The painter must finish before the pixmap is handed to QIcon.
    p.end();
    return QIcon(pm);
}

} // namespace

QPixmap Logo()
{
    // Drawn at a quarter of its 1719 x 560 design: it is shown 145 wide. Sizes are scaled by
    // hand rather than by the painter, which would turn the text into costly outline paths.
    constexpr double k = 0.25;
    // 1719 x 560 at a quarter is 429.75 x 140, rounded up to 430 wide.
    QPixmap pm = Blank(430, 140);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The design's 40/480 units become a 120-pixel mark at (10, 10).
    DrawMark(p, QRectF(40 * k, 40 * k, 480 * k, 480 * k));
    QFont f("DejaVu Sans");
    f.setPixelSize(75);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 30, 80));
    // The text box starts at x = 140, just right of the mark, and spans the full 140-pixel height
    // so that AlignVCenter centres the word.
    p.drawText(QRectF(560 * k, 0, 1159 * k, 140), Qt::AlignVCenter | Qt::AlignLeft, "KAVRO");
    return pm;
}

QPixmap Banner()
{
    // No transparent fill is needed here, because the gradient covers every pixel.
    QPixmap pm(500, 199);
    QPainter p(&pm);
    // The gradient runs diagonally from the top-left corner to the bottom-right corner.
    QLinearGradient g(0, 0, 500, 199);
    g.setColorAt(0, QColor(65, 105, 225));
    g.setColorAt(1, QColor(20, 30, 80));
    p.fillRect(pm.rect(), g);
    DrawMark(p, QRectF(20, 30, 140, 140));
    QFont f("DejaVu Sans");
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(180, 20, 310, 100), Qt::AlignVCenter | Qt::AlignLeft, "KAVRO");
    // The same font object is reused, smaller and not bold, for the second line.
    f.setPixelSize(30);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(180, 110, 310, 60), Qt::AlignVCenter | Qt::AlignLeft, "AEROKICK");
    return pm;
}

QPixmap PauseSign()
{
    QPixmap pm = Blank(128, 128);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Hourglass
    p.setPen(QPen(QColor(90, 60, 20), 5));
    p.drawLine(24, 12, 92, 12);
    p.drawLine(24, 116, 92, 116);
    QPainterPath glass;
    // The outline is two triangles that meet at a neck from x = 54 to 62 at y = 64.
    glass.moveTo(30, 16);
    glass.lineTo(86, 16);
    glass.lineTo(62, 64);
    glass.lineTo(86, 112);
    glass.lineTo(30, 112);
    glass.lineTo(54, 64);
    glass.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(QColor(220, 235, 250));
    p.drawPath(glass);
    // The sand has no outline. It is a pile in the lower bulb with its apex at (58, 80).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 180, 60));
    QPainterPath sand;
    sand.moveTo(38, 108);
    sand.lineTo(78, 108);
    sand.lineTo(58, 80);
    sand.closeSubpath();
    p.drawPath(sand);
    // Pause sign
    p.setBrush(QColor(220, 20, 60));
    // The circle sits over the hourglass's lower-right corner. Its centre is (97, 97), and both
    // bars are centred on it: x spans 85 to 109 and y spans 82 to 112.
    p.drawEllipse(QRectF(70, 70, 54, 54));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(85, 82, 8, 30));
    p.drawRect(QRectF(101, 82, 8, 30));
    return pm;
}

QIcon ArrowLeftIcon()
{
    // The lambda captures nothing, so it converts to the plain function pointer that IconFrom
    // takes.
    return IconFrom([](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(20, 50, 140), 1.5));
        p.setBrush(QColor(65, 105, 225));
        p.drawEllipse(r);
        QPainterPath a;
        // The tip is at the left edge. The head's back edge sits at centre x + 1, and from there a
        // 6-pixel-high shaft runs to 6 pixels from the right.
        a.moveTo(r.left() + 6, r.center().y());
        a.lineTo(r.center().x() + 1, r.top() + 6);
        a.lineTo(r.center().x() + 1, r.center().y() - 3);
        a.lineTo(r.right() - 6, r.center().y() - 3);
        a.lineTo(r.right() - 6, r.center().y() + 3);
        a.lineTo(r.center().x() + 1, r.center().y() + 3);
        a.lineTo(r.center().x() + 1, r.bottom() - 6);
        a.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(a);
    });
}

QIcon EraserIcon()
{
    return IconFrom([](QPainter &p, const QRectF &r) {
        // Translating before rotating makes the eraser tilt about the icon's centre. Its two parts
        // span -12 to 12 around that point.
        p.translate(r.center());
        p.rotate(-35);
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(240, 130, 150));
        p.drawRoundedRect(QRectF(-12, -6, 14, 12), 2, 2);
        p.setBrush(QColor(120, 160, 230));
        p.drawRoundedRect(QRectF(2, -6, 10, 12), 2, 2);
    });
}

QIcon PlusIcon()
{
    return IconFrom([](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        p.drawEllipse(r);
        p.setBrush(Qt::white);
        // With the 28-pixel rect, each bar is 5 pixels thick and 16 pixels long.
        p.drawRect(QRectF(r.center().x() - 2.5, r.top() + 6, 5, r.height() - 12));
        p.drawRect(QRectF(r.left() + 6, r.center().y() - 2.5, r.width() - 12, 5));
    });
}

QIcon BinIcon()
{
    return IconFrom([](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(r.left() + 4, r.top() + 3, r.width() - 8, 4));
        p.drawRect(QRectF(r.left() + 11, r.top(), r.width() - 22, 3));
        // The body runs from 8 below the top down to r.bottom.
        p.drawRoundedRect(QRectF(r.left() + 6, r.top() + 8, r.width() - 12, r.height() - 8), 2, 2);
        for (int i = 0; i < 3; ++i) {
            // With r.left = 2, the three grooves sit at x = 12, 16 and 20.
            double x = r.left() + 10 + i * 4;
            p.drawLine(QPointF(x, r.top() + 11), QPointF(x, r.bottom() - 3));
        }
    });
}

QIcon AppIcon()
{
    // AppIcon builds its own 128-pixel canvas rather than going through IconFrom, which always
    // draws at 32 pixels.
    QPixmap pm = Blank(128, 128);
    QPainter p(&pm);
    DrawMark(p, QRectF(6, 6, 116, 116));
    p.end();
    return QIcon(pm);
}

} // namespace AerokickPictures
