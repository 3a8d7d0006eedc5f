// Painting and layout of the small widgets the screens are built from.
#include "AerokickWidgets.h"

#include "AerokickColors.h"

#include <QProgressBar>

#include <QKeyEvent>

#include <QApplication>
#include <QChildEvent>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Names of dynamic properties, so any QWidget can carry an alignment, margins and a float font
// size without being subclassed.
const char *const kAlign = "aerokickAlign";
const char *const kMargins = "aerokickMargins";
const char *const kFontSize = "aerokickFontSize";
} // namespace

// ---- TElidedLabel ----

QString TElidedLabel::ShownText() const
{
    // The width is clamped at 0 because contentsRect can have a negative width when margins exceed
    // the widget.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

void TElidedLabel::UpdateTip()
{
    // The tooltip carries the full text only when the shown text is cut.
    setToolTip(ShownText() == text() ? QString() : text());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Replaces QLabel's painting so the elided text is drawn with the label's own alignment,
    // palette and enabled state.
    style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

void TElidedLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    // A resize changes what fits, so the tooltip is rechecked.
    UpdateTip();
}

void TElidedLabel::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    // A font change also changes the elision.
    if (e->type() == QEvent::FontChange)
        UpdateTip();
}

// QLabel::setText is not virtual, so this helper refreshes the tooltip of an elided label; a plain
// QLabel just gets its text.
void SetElidedText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (auto *l = qobject_cast<TElidedLabel *>(label))
        l->UpdateTip();
}

QColor ToQColor(TAlphaColorW c)
{
    return QColor::fromRgba(c);
}

void SetAlign(QWidget *w, TAlign align, QMargins margins)
{
    // Stored on the widget; a TAlignPanel parent realigns at once, and TGridPanel reads the same
    // properties when it lays out.
    w->setProperty(kAlign, static_cast<int>(align));
    w->setProperty(kMargins, QVariant::fromValue(margins));
    if (auto *p = qobject_cast<TAlignPanel *>(w->parentWidget()))
        p->Realign();
}

TAlign GetAlign(const QWidget *w)
{
    QVariant v = w->property(kAlign);
    // A widget that never had SetAlign called on it counts as None and is left in place.
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::None;
}

QMargins GetMargins(const QWidget *w)
{
    QVariant v = w->property(kMargins);
    return v.isValid() ? v.value<QMargins>() : QMargins();
}

// ---- TAlignPanel ----

TAlignPanel::TAlignPanel(QWidget *parent) : QWidget(parent) {}

void TAlignPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Realign();
}

void TAlignPanel::childEvent(QChildEvent *e)
{
    QWidget::childEvent(e);
    // Watches each child widget as it is added, so showing or hiding it can trigger a realign.
    if (e->type() == QEvent::ChildAdded && e->child()->isWidgetType())
        e->child()->installEventFilter(this); // to hear of it being shown or hidden
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
        Realign();
}

bool TAlignPanel::eventFilter(QObject *watched, QEvent *e)
{
    // A hidden control gives its place to the others, and takes it back when shown.
    if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && watched->parent() == this)
        Realign();
    // Never swallows the event.
    return QWidget::eventFilter(watched, e);
}

// Docks children in children() order: each Top, Bottom, Left or Right child takes its side of the
// remaining free rectangle and shrinks it. Client-type children are collected and placed after all
// edges, so they see the final free area whatever order they were added in. Hidden children and
// windows are skipped.
void TAlignPanel::Realign()
{
    QRect free = rect();
    std::vector<QWidget *> clients;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(this))
            continue;
        const QMargins m = GetMargins(w);
        switch (GetAlign(w)) {
        case TAlign::Top: {
            // Keeps its own height and stretches across. With free (0,0,400×300), margins of 5 and
            // height 40, it gets (5,5,390,40) and free starts at y 50.
            int h = w->height();
            w->setGeometry(free.left() + m.left(), free.top() + m.top(),
                           std::max(0, free.width() - m.left() - m.right()), h);
            free.setTop(free.top() + m.top() + h + m.bottom());
            break;
        }
        case TAlign::Bottom: {
            int h = w->height();
            // QRect::bottom() is top + height − 1, hence the +1. With free bottom 299, height 40
            // and margin 5, the child is placed at y 255.
            w->setGeometry(free.left() + m.left(), free.bottom() + 1 - m.bottom() - h,
                           std::max(0, free.width() - m.left() - m.right()), h);
            free.setBottom(free.bottom() - m.top() - h - m.bottom());
            break;
        }
        case TAlign::Left: {
            int wd = w->width();
            w->setGeometry(free.left() + m.left(), free.top() + m.top(), wd,
                           std::max(0, free.height() - m.top() - m.bottom()));
            free.setLeft(free.left() + m.left() + wd + m.right());
            break;
        }
        case TAlign::Right:
        // MostRight is placed exactly like Right.
        case TAlign::MostRight: {
            int wd = w->width();
            w->setGeometry(free.right() + 1 - m.right() - wd, free.top() + m.top(), wd,
                           std::max(0, free.height() - m.top() - m.bottom()));
            free.setRight(free.right() - m.left() - wd - m.right());
            break;
        }
        case TAlign::Client:
        case TAlign::Contents:
        case TAlign::Center:
        case TAlign::HorzCenter:
            clients.push_back(w);
            break;
        case TAlign::None:
            break;
        }
    }
    for (QWidget *w : clients) {
        const QMargins m = GetMargins(w);
        switch (GetAlign(w)) {
        case TAlign::Client:
            // Fills what the edge children left, minus its margins.
            w->setGeometry(free.marginsRemoved(m));
            break;
        case TAlign::Contents:
            // Ignores the docking and covers the whole panel minus margins.
            w->setGeometry(rect().marginsRemoved(m));
            break;
        case TAlign::Center:
            // Centred in the free area with its own size; margins are not used.
            w->move(free.center().x() - w->width() / 2 + 1, free.center().y() - w->height() / 2 + 1);
            break;
        case TAlign::HorzCenter: {
            QRect r = free.marginsRemoved(m);
            // Centred horizontally inside the free area minus margins, with its full height.
            w->setGeometry(r.left() + (r.width() - w->width()) / 2, r.top(), w->width(), r.height());
            break;
        }
        default:
            break;
        }
    }
}

// ---- TRectangleShape ----

TRectangleShape::TRectangleShape(QWidget *parent, TAlphaColorW fill) : TAlignPanel(parent), fFill(fill) {}

void TRectangleShape::SetFill(TAlphaColorW c)
{
    // Every view is redrawn from the whole state: an unchanged colour costs no repaint.
    if (fFill == c)
        return;
    // Skipping an unchanged colour avoids a repaint.
    fFill = c;
    update();
}

void TRectangleShape::SetStroke(TAlphaColorW c)
{
    if (fStroke == c)
        return;
    fStroke = c;
    update();
}

void TRectangleShape::SetStrokeThickness(double t)
{
    // Always repaints, even for the same value.
    fStrokeThickness = t;
    update();
}

void TRectangleShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = fStrokeThickness / 2.0;
    // The pen is centred on the path, so the rectangle is inset by half the stroke to keep the
    // stroke inside the widget. A 2 px stroke on 100×50 gives (1,1,98×48).
    QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setBrush(ToQColor(fFill));
    // A zero thickness draws the fill with no outline.
    if (fStrokeThickness > 0)
        p.setPen(QPen(ToQColor(fStroke), fStrokeThickness));
    else
        p.setPen(Qt::NoPen);
    p.drawRect(r);
}

// ---- TCircleShape ----

TCircleShape::TCircleShape(QWidget *parent, TAlphaColorW fill) : QWidget(parent), fFill(fill) {}

void TCircleShape::SetFill(TAlphaColorW c)
{
    if (fFill == c)
        return;
    fFill = c;
    update();
}

void TCircleShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The diameter is the shorter side minus twice the stroke width, never below 0, and the circle
    // is centred. A 60×40 widget with a 2 px stroke gives d = 36 at (12,2).
    const double d = std::max(0.0, std::min(width(), height()) - 2 * fStrokeWidth);
    QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setBrush(ToQColor(fFill));
    p.setPen(QPen(ToQColor(fStroke), fStrokeWidth));
    p.drawEllipse(r);
}

void TCircleShape::SetStroke(TAlphaColorW c, double width)
{
    if (c == fStroke && width == fStrokeWidth)
        return;
    fStroke = c;
    // The stored stroke width is at least 1.
    fStrokeWidth = std::max(1.0, width);
    update();
}

// ---- TGridPanel ----

TGridPanel::TGridPanel(QWidget *parent, std::vector<TSize> columns, std::vector<TSize> rows)
    : QWidget(parent), fColumns(std::move(columns)), fRows(std::move(rows))
{
}

void TGridPanel::AddControl(QWidget *w, int col, int row, int colSpan, int rowSpan)
{
    w->setParent(this);
    // The widget is reparented and placed at once; cells are laid out in the order they were
    // added.
    fCells.push_back({w, col, row, colSpan, rowSpan});
    Realign();
}

// Absolute sizes are taken as given; percent sizes share what remains in proportion to their
// values. Total 500 with 100 absolute, 60% and 40% gives 100, 240, 160. The percent values need
// not sum to 100, and they get 0 when the absolutes use up the total.
std::vector<double> TGridPanel::Sizes(const std::vector<TSize> &sizes, double total)
{
    double absolute = 0, percent = 0;
    for (const auto &s : sizes)
        (s.percent ? percent : absolute) += s.value;
    const double rest = std::max(0.0, total - absolute);
    std::vector<double> out;
    for (const auto &s : sizes)
        out.push_back(s.percent ? (percent > 0 ? rest * s.value / percent : 0) : s.value);
    return out;
}

std::vector<double> TGridPanel::ColumnWidths() const { return Sizes(fColumns, width()); }
std::vector<double> TGridPanel::RowHeights() const { return Sizes(fRows, height()); }

void TGridPanel::SetSizes(std::vector<TSize> columns, std::vector<TSize> rows)
{
    fColumns = std::move(columns);
    fRows = std::move(rows);
    Realign();
}

void TGridPanel::Realign()
{
    const auto cw = ColumnWidths();
    const auto rh = RowHeights();
    // Sums the sizes before index i; an index past the end stops at the sum of all sizes.
    auto offset = [](const std::vector<double> &s, int i) {
        double o = 0;
        for (int k = 0; k < i && k < static_cast<int>(s.size()); ++k)
            o += s[static_cast<size_t>(k)];
        return o;
    };
    for (const auto &c : fCells) {
        const double x = offset(cw, c.col), y = offset(rh, c.row);
        const double w = offset(cw, c.col + c.colSpan) - x, h = offset(rh, c.row + c.rowSpan) - y;
        // Rounds the cell edges rather than the widths, so neighbouring cells meet without gaps.
        // Three columns of 33.33 become x 0, 33, 67 with widths 33, 34, 33.
        QRect cell(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                   static_cast<int>(std::lround(x + w)) - static_cast<int>(std::lround(x)),
                   static_cast<int>(std::lround(y + h)) - static_cast<int>(std::lround(y)));
        QRect r = cell.marginsRemoved(GetMargins(c.w));
        // Bottom keeps the widget's own height at the foot of its cell; every other alignment
        // fills the cell.
        if (GetAlign(c.w) == TAlign::Bottom)
            r.setTop(r.bottom() + 1 - c.w->height());
        c.w->setGeometry(r);
    }
}

void TGridPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Realign();
    // Emitted after the children are placed, so listeners see the new geometry.
    emit Resized();
}

// ---- TImageBox ----

void TImageBox::SetPixmap(const QPixmap &pixmap)
{
    fPixmap = pixmap;
    update();
}

TImageBox::TImageBox(QWidget *parent, const QPixmap &pixmap, double opacity)
    : QWidget(parent), fPixmap(pixmap), fOpacity(opacity)
{
    // Clicks pass through the image to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImageBox::paintEvent(QPaintEvent *)
{
    if (fPixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(fOpacity);
    // Scaled to fit while keeping its aspect ratio, then centred.
    QSize s = fPixmap.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), fPixmap);
}

// ---- fonts ----

QFont FontWithSize(const QFont &f, float size, float largest)
{
    QFont r(f);
    // Rounds to whole pixels and clamps to 1 through the truncated largest; a size of 12.6 gives
    // 13 px.
    r.setPixelSize(std::clamp(static_cast<int>(std::lround(size)), 1, static_cast<int>(largest)));
    return r;
}

void SetFontSize(QWidget *w, float size, float largest)
{
    size = std::clamp(size, 1.0f, largest);
    // The unrounded size is kept in a property so FontSizeOf returns it rather than the rounded
    // pixel size.
    w->setProperty(kFontSize, size);
    w->setFont(FontWithSize(w->font(), size, largest));
}

float FontSizeOf(const QWidget *w)
{
    QVariant v = w->property(kFontSize);
    return v.isValid() ? v.toFloat() : static_cast<float>(w->font().pixelSize());
}

// ---- TColorComboBox ----

namespace {

// Colour swatches side by side, painted only when shown: a long team list or archive year would
// otherwise paint pictures nobody looks at.
class TSwatchIconEngine : public QIconEngine {
public:
    explicit TSwatchIconEngine(std::vector<TAlphaColorW> colors) : fColors(std::move(colors)) {}
    void paint(QPainter *p, const QRect &r, QIcon::Mode, QIcon::State) override
    {
        const int n = int(fColors.size());
        // With more than one colour the gap is a tenth of the width but at least 2 px. Width 40
        // with two colours gives a gap of 4 and boxes 18 wide.
        const int gap = n > 1 ? std::max(2, r.width() / 10) : 0;
        const int w = (r.width() - gap * (n - 1)) / n;
        p->save();
        p->setPen(Qt::black);
        for (int i = 0; i < n; ++i) {
            // Shrinks the box by one pixel so its outline stays inside the rectangle.
            const QRect box = QRect(r.x() + i * (w + gap), r.y(), w, r.height()).adjusted(0, 0, -1, -1);
            p->setBrush(ToQColor(fColors[size_t(i)]));
            p->drawRect(box);
            // No colour at all is struck through, not taken for white.
            if (qAlpha(fColors[size_t(i)]) == 0)
                p->drawLine(box.bottomLeft(), box.topRight());
        }
        p->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A transparent start keeps the space between swatches clear.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine *clone() const override { return new TSwatchIconEngine(fColors); }

private:
    std::vector<TAlphaColorW> fColors;
};

} // namespace

QIcon ColorSwatch(TAlphaColorW c) { return QIcon(new TSwatchIconEngine({c})); }

QIcon ColorSwatches(TAlphaColorW left, TAlphaColorW right) { return QIcon(new TSwatchIconEngine({left, right})); }

TColorComboBox::TColorComboBox(QWidget *parent) : QComboBox(parent)
{
    for (const AerokickColors::TNamedColor &n : AerokickColors::Named())
        addItem(ColorSwatch(n.value), AerokickColors::Name(n.value), QVariant::fromValue<quint32>(n.value));
    addItem(ColorSwatch(AerokickColors::cNoColor), AerokickColors::Name(AerokickColors::cNoColor),
            QVariant::fromValue<quint32>(AerokickColors::cNoColor));
    // The number of fixed entries, the named colours plus "no colour"; index fListed is the single
    // slot for a colour outside the list.
    fListed = count();
    // The whole list at once: colours are compared by eye, not scrolled through.
    setMaxVisibleItems(fListed + 1);
}

TAlphaColorW TColorComboBox::Color() const
{
    // With nothing selected the colour reads as 0.
    return currentIndex() < 0 ? 0u : itemData(currentIndex()).value<quint32>();
}

void TColorComboBox::SetColor(TAlphaColorW c)
{
    // The state before the change decides whether a signal is sent at the end.
    const int before = currentIndex();
    const TAlphaColorW beforeColor = Color();
    {
        // One change signal at most, after the entries are settled.
        const QSignalBlocker quiet(this);
        int found = -1;
        // Takes the first entry whose stored value matches.
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).value<quint32>() == c)
                found = i;
        if (found < 0) {
            // A stored colour outside the list stays what it is: stored files rely on it.
            if (count() == fListed)
                addItem(QString());
            found = fListed;
            setItemText(found, AerokickColors::Name(c));
            setItemIcon(found, ColorSwatch(c));
            setItemData(found, QVariant::fromValue<quint32>(c));
        }
        setCurrentIndex(found);
        // Another team's own colour is no choice for this one.
        if (found < fListed && count() > fListed)
            removeItem(fListed);
    }
    // The signal is emitted by hand because signals were blocked; the colour is also compared
    // because the extra slot keeps its index when its colour changes.
    if (currentIndex() != before || Color() != beforeColor)
        emit currentIndexChanged(currentIndex());
}

float FitInkFontSize(const QWidget *aControl, const QString &text, const QString &tallest, const QFont &font,
                     float largest)
{
    // Ink scales with the size: one measurement at a reference size gives the answer.
    constexpr float cReference = 200;
    // Measures at a 200 px reference; largest is raised so the clamp in FontWithSize cannot cut
    // the reference size.
    const QFontMetricsF fm(FontWithSize(font, cReference, std::max(largest, cReference)));
    // The width comes from the text, or from tallest when the text is empty.
    const QRectF wide = fm.tightBoundingRect(text.isEmpty() ? tallest : text);
    // The height covers both tallest and the text, so labels given the same tallest string get a
    // height no smaller than that string needs.
    const QRectF high = fm.tightBoundingRect(tallest).united(fm.tightBoundingRect(text));
    // A label centres the line box, not the ink: the ink needs room on its farther side of the centre.
    const double centre = (fm.ascent() - fm.descent()) / 2;
    const double halfHeight = std::max(-high.top() - centre, centre + high.bottom());
    if (wide.width() <= 0 || halfHeight <= 0)
        return 1;
    // A few per cent kept free, as anti-aliasing and hinting reach past the outline.
    const double scale = 0.96 * std::min(aControl->width() / wide.width(), aControl->height() / (2 * halfHeight));
    return std::clamp(static_cast<float>(std::floor(cReference * scale)), 1.0f, largest);
}

float FitFontSize(const QWidget *aControl, const QString &text, const QFont &font, float largest)
{
    const double W = aControl->width();
    const double H = aControl->height();
    struct TMeasure {
        bool fits;
        double ratio; // how much larger the text could be in both directions
    };
    auto measure = [&](float size) {
        const QFontMetricsF fm(FontWithSize(font, size, largest));
        const double w = fm.horizontalAdvance(text), h = fm.height();
        // Strict comparisons: text exactly as wide as the control does not fit. A zero extent
        // gives the ratio 1e9, so it never limits.
        return TMeasure{w < W && h < H, std::min(w > 0 ? W / w : 1e9, h > 0 ? H / h : 1e9)};
    };
    auto fits = [&](float size) { return measure(size).fits; };
    // A font set in points has no pixel size, so the point size is the start.
    const float start = font.pixelSize() > 0 ? static_cast<float>(font.pixelSize()) : static_cast<float>(font.pointSizeF());
    const TMeasure first = measure(start);
    // Text extent grows in proportion to the size, so one measurement points close to the answer;
    // whole steps from there give what stepping from the start would give, in a few measurements.
    const float guess = start + std::floor(start * static_cast<float>(first.ratio) - start);
    if (first.fits) {
        // Growing stops at the largest size fonts can take.
        float size = std::clamp(guess, start, std::max(start, largest));
        while (size > start && !fits(size))
            size -= 1;
        while (size + 1 <= largest && fits(size + 1))
            size += 1;
        return size;
    }
    // Shrinking: the first size going down that fits, or the first one below 8.
    if (start - 1 < 8)
        return start - 1;
    // The guess is only close: rounded glyph widths can let a size fit that straight scaling puts
    // just out of reach, so the search never starts below the smallest step of 8 or more.
    const float lowest = start - std::floor(start - 8);
    float size = std::clamp(guess, lowest, start - 1);
    if (fits(size)) {
        // A fitting guess climbs while the next step still fits, staying below start.
        while (size + 1 < start && fits(size + 1))
            size += 1;
        return size;
    }
    // Otherwise it goes down one step at a time to the first size that fits.
    for (size -= 1; size >= lowest; size -= 1)
        if (fits(size))
            return size;
    // Nothing from lowest up fits, so the result is one step below it.
    return lowest - 1;
}


QLabel *MakeBoardLabel(QWidget *parent, const QString &name, const QString &text, float size, bool bold,
                       const QColor &color, Qt::Alignment align, bool elided)
{
    // Elided labels cut long text with an ellipsis; plain ones are laid out as usual.
    auto *l = elided ? new TElidedLabel(text, parent) : new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    // SetFontSize records the float size as well, so later fitting starts from it.
    SetFontSize(l, size);
    l->setAlignment(align);
    l->setWordWrap(false);
    // Names are typed by the operator: shown as they are, never as markup.
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

TKeyField::TKeyField(QWidget *parent) : QKeySequenceEdit(parent) {}

void TKeyField::keyPressEvent(QKeyEvent *e)
{
    // Every key is taken, so none reaches the parent or a shortcut.
    e->accept();
    const int key = e->key();
    // Modifiers alone and auto-repeat are ignored; the field waits for the real key.
    if (e->isAutoRepeat() || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta ||
        key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_unknown || key == 0)
        return;
    // Shift only picks the letter's case; the keypad flag stays with its key.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
    // Each press replaces the sequence, so it always holds one key combination.
    setKeySequence(QKeySequence(QKeyCombination(mods, Qt::Key(key))));
}

// Releases are swallowed as well.
void TKeyField::keyReleaseEvent(QKeyEvent *e) { e->accept(); }

void TKeyField::focusOutEvent(QFocusEvent *e)
{
    // The base class reports its key again on losing the focus, even while the window closes
    // and its handlers are half gone; a key here is taken when pressed, so nothing is pending.
    QWidget::focusOutEvent(e);
}

// Runs long work in steps from a zero-interval single-shot timer. Each step goes through the
// guarded function passed in.
TSteppedJob::TSteppedJob(QProgressBar *bar, std::function<void(const std::function<void()> &)> guarded,
                         QObject *parent)
    : QObject(parent)
    , fBar(bar)
{
    fTimer.setSingleShot(true);
    fTimer.setInterval(0);
    // The guarded function is moved into the lambda and kept for the object's lifetime.
    connect(&fTimer, &QTimer::timeout, this, [this, guarded = std::move(guarded)] { guarded([this] { Step(); }); });
}

void TSteppedJob::Start(std::function<bool()> step, std::function<TProgress()> progress, std::function<void()> ended,
                        std::function<void()> done)
{
    // Any job still running is ended first, which runs its ended callback. Start only installs the
    // callbacks and sets the bar busy; nothing runs until Step is called, and Step then keeps
    // itself going through the timer.
    End();
    fStep = std::move(step);
    fProgress = std::move(progress);
    fEnded = std::move(ended);
    fDone = std::move(done);
    // A range of 0 to 0 shows a busy indicator until the first progress arrives.
    fBar->setRange(0, 0);
    fBar->setValue(0);
}

void TSteppedJob::Step()
{
    if (!fStep)
        return;
    bool done = false;
    try {
        // If a step throws, End hides the bar and runs ended, then the exception is passed on to
        // the guard.
        done = fStep();
    } catch (...) {
        End();
        throw;
    }
    if (done) {
        // fDone is taken out before End clears it; ended therefore runs before done.
        auto then = std::exchange(fDone, nullptr);
        End();
        if (then)
            then();
        return;
    }
    const TProgress p = fProgress();
    // A negative total keeps the busy display. max(1) avoids a 0–0 range, which would switch back
    // to busy.
    if (p.total >= 0) {
        fBar->setRange(0, std::max(1, p.total));
        fBar->setValue(p.done);
    }
    fBar->show();
    // The next step runs after the event loop has handled pending events, so the window stays
    // responsive.
    fTimer.start();
}

void TSteppedJob::End()
{
    fTimer.stop();
    fBar->hide();
    fStep = nullptr;
    fProgress = nullptr;
    fDone = nullptr;
    // The callback is taken out before it is called, so it runs only once even if it starts a new
    // job.
    if (auto ended = std::exchange(fEnded, nullptr))
        ended();
}

// ---- TScrollPage ----

TScrollPage::TScrollPage(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab goes to the controls, not to the area around them.
    setFocusPolicy(Qt::NoFocus);
    // The connection is to the application object, so it is kept in fFocus and cut in the
    // destructor.
    fFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A spin box's edit takes its focus: the whole box comes into view, its arrows too.
        while (now && now->parentWidget() && now->parentWidget()->focusProxy() == now)
            now = now->parentWidget();
        // The whole control, not only an edit's cursor as ensureWidgetVisible would.
        if (now && widget() && widget()->isAncestorOf(now)) {
            const QRect r(now->mapTo(widget(), QPoint(0, 0)), now->size());
            // The x and y margins are half the size plus 10 px, so the whole control and a 10 px
            // border around it come into view.
            ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 10, r.height() / 2 + 10);
        }
    });
}

// Disconnects before the base destructor deletes the content widget, so focus changes during that
// teardown never reach the lambda.
TScrollPage::~TScrollPage() { disconnect(fFocus); }

// ---- TStackWhenNarrow ----

TStackWhenNarrow::TStackWhenNarrow(QWidget *area, QBoxLayout *row) : QObject(area), fRow(row)
{
    // The object is a child of area, so it is deleted along with it.
    area->installEventFilter(this);
}

bool TStackWhenNarrow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Resize) {
        const QMargins m = fRow->contentsMargins();
        // Needed width is the margins plus each widget's minimum width plus one spacing per
        // widget. Margins 10 + 10, widgets of 100 and 150, and spacing 6 give 282.
        int needed = m.left() + m.right();
        for (int i = 0; i < fRow->count(); ++i)
            if (QWidget *w = fRow->itemAt(i)->widget())
                needed += w->minimumSizeHint().width() + fRow->spacing();
        // Narrower than needed stacks the row vertically; wide enough puts it back side by side.
        const auto direction = static_cast<QWidget *>(watched)->width() < needed ? QBoxLayout::TopToBottom
                                                                                  : QBoxLayout::LeftToRight;
        // The direction is set only when it changes, which avoids needless relayouts.
        if (fRow->direction() != direction)
            fRow->setDirection(direction);
    }
    // Never consumes the event, so the area still gets its resize.
    return false;
}
