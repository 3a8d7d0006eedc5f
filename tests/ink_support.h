// What a label really draws: the pixels of its text colour in a picture of its window.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <cstdlib>

namespace ink {

// The label's drawn text in the window's logical pixels, relative to the label; empty when no pixel
// of the text colour is drawn. Anti-aliased edges do not count, so the ink measured is, if anything,
// a pixel short of the outline.
inline QRectF InkRect(const QImage &picture, QWidget *window, const QLabel *label)
{
    const double dpr = picture.devicePixelRatio();
    const QPoint origin = label->mapTo(window, QPoint(0, 0));
    const QRect area(qRound(origin.x() * dpr), qRound(origin.y() * dpr), qRound(label->width() * dpr),
                     qRound(label->height() * dpr));
    const QColor text = label->palette().color(QPalette::WindowText);
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) > 60)
                continue;
            if (top < 0)
                top = y;
            bottom = y;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    if (top < 0)
        return {};
    return QRectF((left - area.left()) / dpr, (top - area.top()) / dpr, (right - left + 1) / dpr,
                  (bottom - top + 1) / dpr);
}

// Drawn and not cut: the ink keeps clear of every edge of its label, where painting is clipped.
inline bool Whole(const QRectF &inkRect, const QLabel *label)
{
    return !inkRect.isEmpty() && inkRect.left() >= 1 && inkRect.top() >= 1 && inkRect.right() <= label->width() - 1 &&
           inkRect.bottom() <= label->height() - 1;
}

} // namespace ink
