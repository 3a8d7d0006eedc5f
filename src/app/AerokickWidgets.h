// Small widgets the screens are built from: aligned panels, shapes, grid panel, picture box, colour picker.
#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

using TAlphaColorW = quint32;

enum class TAlign { None, Top, Bottom, Left, Right, Client, Contents, Center, HorzCenter, MostRight };

// Alignment and margins of a child inside a TAlignPanel or TGridPanel (kept as widget properties).
void SetAlign(QWidget *w, TAlign align, QMargins margins = {});
TAlign GetAlign(const QWidget *w);
QMargins GetMargins(const QWidget *w);

// Lays out its children by their alignment, in creation order, whenever it is resized.
class TAlignPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAlignPanel(QWidget *parent = nullptr);
    void Realign();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void childEvent(QChildEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
};

// Rectangle with a fill and an outline; children are aligned inside.
class TRectangleShape : public TAlignPanel {
    Q_OBJECT
    Q_PROPERTY(quint32 fill READ Fill WRITE SetFill)
    Q_PROPERTY(quint32 stroke READ Stroke WRITE SetStroke)
public:
    explicit TRectangleShape(QWidget *parent = nullptr, TAlphaColorW fill = 0xFFE0E0E0);
    TAlphaColorW Fill() const { return fFill; }
    void SetFill(TAlphaColorW c);
    TAlphaColorW Stroke() const { return fStroke; }
    void SetStroke(TAlphaColorW c);
    double StrokeThickness() const { return fStrokeThickness; }
    void SetStrokeThickness(double t);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TAlphaColorW fFill;
    TAlphaColorW fStroke = 0xFF000000;
    double fStrokeThickness = 1;
};

// Circle inscribed in its rectangle.
class TCircleShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 fill READ Fill WRITE SetFill)
public:
    explicit TCircleShape(QWidget *parent = nullptr, TAlphaColorW fill = 0xFFE0E0E0);
    TAlphaColorW Fill() const { return fFill; }
    void SetFill(TAlphaColorW c);
    TAlphaColorW Stroke() const { return fStroke; }
    void SetStroke(TAlphaColorW c, double width);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TAlphaColorW fFill;
    TAlphaColorW fStroke = 0xFF000000;
    double fStrokeWidth = 1;
};

// Grid of absolute and percent columns and rows; percent ones share what the absolute ones leave.
class TGridPanel : public QWidget {
    Q_OBJECT
public:
    struct TSize {
        bool percent;
        double value;
    };
    explicit TGridPanel(QWidget *parent, std::vector<TSize> columns, std::vector<TSize> rows);
    void AddControl(QWidget *w, int col, int row, int colSpan = 1, int rowSpan = 1);
    // New sizes for the columns and rows, then placed again; the count stays.
    void SetSizes(std::vector<TSize> columns, std::vector<TSize> rows);
    std::vector<double> ColumnWidths() const;
    std::vector<double> RowHeights() const;
    void Realign();

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct TCell {
        QWidget *w;
        int col, row, colSpan, rowSpan;
    };
    static std::vector<double> Sizes(const std::vector<TSize> &sizes, double total);
    std::vector<TSize> fColumns, fRows;
    std::vector<TCell> fCells;
};

// Picture fitted into the box with its proportions kept.
class TImageBox : public QWidget {
    Q_OBJECT
public:
    explicit TImageBox(QWidget *parent = nullptr, const QPixmap &pixmap = {}, double opacity = 1.0);
    void SetPixmap(const QPixmap &pixmap);
    const QPixmap &Pixmap() const { return fPixmap; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap fPixmap;
    double fOpacity;
};

// Font size as a single-precision value in logical pixels, kept within 1..512 (1..largest).
constexpr float cLargestFontSize = 512;
void SetFontSize(QWidget *w, float size, float largest = cLargestFontSize);
float FontSizeOf(const QWidget *w);
QFont FontWithSize(const QFont &f, float size, float largest = cLargestFontSize);
// The font size at which text fits the control in both directions, searched from the font's own
// size in whole steps: growing up to largest, shrinking to the first size that fits (or below 8).
float FitFontSize(const QWidget *aControl, const QString &text, const QFont &font, float largest = cLargestFontSize);
// The font size at which the drawn ink fills the control: text's ink as wide as the control allows,
// tallest's ink (a sample of the highest and lowest glyphs the control shows) as high. Far-reading
// boards size by ink, since a font's line box is about a third taller than its digits.
float FitInkFontSize(const QWidget *aControl, const QString &text, const QString &tallest, const QFont &font,
                     float largest = cLargestFontSize);
// A label that keeps its whole text but paints it cut with "…" when it does not fit its width;
// the whole text is then its tooltip.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The text as painted.
    QString ShownText() const;
    void UpdateTip();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
};
// Sets the text of a label and, for a TElidedLabel, its tooltip.
void SetElidedText(QLabel *label, const QString &text);

// A scoreboard label: plain text, no word wrap, in the given colour whatever the palette.
QLabel *MakeBoardLabel(QWidget *parent, const QString &name, const QString &text, float size, bool bold,
                       const QColor &color, Qt::Alignment align = Qt::AlignCenter, bool elided = false);
QColor ToQColor(TAlphaColorW c);

// A small square of the colour, outlined; painted only when shown.
QIcon ColorSwatch(TAlphaColorW c);
// Two such squares side by side, the first on the left: a match's two teams.
QIcon ColorSwatches(TAlphaColorW left, TAlphaColorW right);

// Drop-down of the named team colours with their swatches, then "Keine Farbe" (0). A colour
// outside the list is shown as one more entry of its own, named by its value.
class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget *parent = nullptr);
    TAlphaColorW Color() const;
    // Selects the item with exactly this value (alpha counts), else the colour's own entry.
    void SetColor(TAlphaColorW c);

private:
    int fListed = 0; // the named colours and "Keine Farbe"; the own entry follows them
};

// Takes one key: the key pressed is the field's key at once, with no wait for a second one.
class TKeyField : public QKeySequenceEdit {
    Q_OBJECT
public:
    explicit TKeyField(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

class QProgressBar;

// A long job of the window run in steps from a zero timer, so the window paints and takes keys
// between them; its bar shows while it takes more than one step.
class TSteppedJob : public QObject {
public:
    // What a step has got through; total < 0 while it is not known yet.
    struct TProgress {
        int total = -1;
        int done = 0;
    };
    // guarded: runs a later step so that an error it raises is shown and ends there.
    TSteppedJob(QProgressBar *bar, std::function<void(const std::function<void()> &)> guarded, QObject *parent);

    // step: one step, true when the job is done. ended: runs whenever the job ends (done, failed
    // or given up); done runs after it when the job got through. The first step is the caller's:
    // Step().
    void Start(std::function<bool()> step, std::function<TProgress()> progress, std::function<void()> ended,
               std::function<void()> done = nullptr);
    // Runs the next step now; an error it raises ends the job and goes on to the caller.
    void Step();
    // Gives the job up; nothing when none runs.
    void End();
    bool Running() const { return bool(fStep); }

private:
    QProgressBar *fBar;
    QTimer fTimer;
    std::function<bool()> fStep;
    std::function<TProgress()> fProgress;
    std::function<void()> fEnded;
    std::function<void()> fDone;
};

// A page's contents that scroll when the window is too small for them. The control that takes the
// focus comes into view, however the focus got there.
class TScrollPage : public QScrollArea {
public:
    explicit TScrollPage(QWidget *parent);
    // Children going with the area must not call back into what is already gone of it.
    ~TScrollPage() override;

private:
    QMetaObject::Connection fFocus;
};

// Puts a row's widgets one under the other while the area is too narrow for them side by side, so
// a small window with a large font scrolls down rather than sideways.
class TStackWhenNarrow : public QObject {
public:
    TStackWhenNarrow(QWidget *area, QBoxLayout *row);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QBoxLayout *fRow;
};
