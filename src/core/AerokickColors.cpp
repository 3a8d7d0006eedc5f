// Team colours: named list, perceptual distance and the board's visibility rules.
#include "AerokickColors.h"

#include "AerokickObjects.h"

#include <QCoreApplication>
#include <cmath>
#include <numbers>

namespace AerokickColors {

namespace {

// The context "AerokickColors" matches the one the QT_TRANSLATE_NOOP marks register, so the marked
// strings are found.
QString Tr(const char *source) { return QCoreApplication::translate("AerokickColors", source); }

// Decodes an 8-bit sRGB channel to linear light in 0..1, with a linear segment below 0.04045. For
// example, 255 gives 1.0 and 128 gives about 0.216.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// This is the Lab companding curve: a cube root above (6/29)^3 ≈ 0.008856 and a straight line
// below it. The two pieces meet there, so very dark values stay continuous.
double LabF(double t)
{
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double Degrees(double rad) { return rad * 180.0 / std::numbers::pi; }
double Radians(double deg) { return deg * std::numbers::pi / 180.0; }

// Hue angle in degrees, 0..360; 0 for a grey.
double Hue(double b, double a) { return a == 0 && b == 0 ? 0 : std::fmod(Degrees(std::atan2(b, a)) + 360.0, 360.0); }

// A blank or whitespace-only name becomes "Team n". Any other name is returned untrimmed.
QString OrTeam(const QString &name, int n)
{
    return name.trimmed().isEmpty() ? Tr(QT_TRANSLATE_NOOP("AerokickColors", "Team %1")).arg(n) : name;
}

} // namespace

// The list is built once on first use and holds the untranslated source names; Name translates
// them. Every entry has alpha 0xFF.
const std::vector<TNamedColor> &Named()
{
    // Grouped by hue as the eye looks for them. Values of Qt's colour names where one fits, so
    // colours chosen from the earlier English list keep their name; red and blue are the sides'
    // own colours.
    static const std::vector<TNamedColor> colors = {
        {QT_TRANSLATE_NOOP("AerokickColors", "Rot"), 0xFFFF0000},
        {QT_TRANSLATE_NOOP("AerokickColors", "Dunkelrot"), 0xFF8B0000},
        {QT_TRANSLATE_NOOP("AerokickColors", "Lachs"), 0xFFFA8072},
        {QT_TRANSLATE_NOOP("AerokickColors", "Rosa"), 0xFFFFB6C1},
        {QT_TRANSLATE_NOOP("AerokickColors", "Pink"), 0xFFFF1493},
        {QT_TRANSLATE_NOOP("AerokickColors", "Magenta"), 0xFFFF00FF},
        {QT_TRANSLATE_NOOP("AerokickColors", "Purpur"), 0xFF800080},
        {QT_TRANSLATE_NOOP("AerokickColors", "Violett"), 0xFFA020F0},
        {QT_TRANSLATE_NOOP("AerokickColors", "Flieder"), 0xFFDDA0DD},
        {QT_TRANSLATE_NOOP("AerokickColors", "Orange"), 0xFFFF8C00},
        {QT_TRANSLATE_NOOP("AerokickColors", "Kupfer"), 0xFFB87333},
        {QT_TRANSLATE_NOOP("AerokickColors", "Braun"), 0xFF8B4513},
        {QT_TRANSLATE_NOOP("AerokickColors", "Sand"), 0xFFD2B48C},
        {QT_TRANSLATE_NOOP("AerokickColors", "Gold"), 0xFFFFCC00},
        {QT_TRANSLATE_NOOP("AerokickColors", "Gelb"), 0xFFFFFF00},
        {QT_TRANSLATE_NOOP("AerokickColors", "Oliv"), 0xFF808000},
        {QT_TRANSLATE_NOOP("AerokickColors", "Hellgrün"), 0xFF90EE90},
        {QT_TRANSLATE_NOOP("AerokickColors", "Grün"), 0xFF00A000},
        {QT_TRANSLATE_NOOP("AerokickColors", "Dunkelgrün"), 0xFF005000},
        {QT_TRANSLATE_NOOP("AerokickColors", "Mint"), 0xFF3EB489},
        {QT_TRANSLATE_NOOP("AerokickColors", "Türkis"), 0xFF40E0D0},
        {QT_TRANSLATE_NOOP("AerokickColors", "Petrol"), 0xFF008080},
        {QT_TRANSLATE_NOOP("AerokickColors", "Hellblau"), 0xFF87CEEB},
        {QT_TRANSLATE_NOOP("AerokickColors", "Azurblau"), 0xFF1E90FF},
        {QT_TRANSLATE_NOOP("AerokickColors", "Blau"), 0xFF0000FF},
        {QT_TRANSLATE_NOOP("AerokickColors", "Dunkelblau"), 0xFF00008B},
        {QT_TRANSLATE_NOOP("AerokickColors", "Weiß"), 0xFFFFFFFF},
        {QT_TRANSLATE_NOOP("AerokickColors", "Silber"), 0xFFC0C0C0},
        {QT_TRANSLATE_NOOP("AerokickColors", "Grau"), 0xFF808080},
        {QT_TRANSLATE_NOOP("AerokickColors", "Dunkelgrau"), 0xFF404040},
        {QT_TRANSLATE_NOOP("AerokickColors", "Schwarz"), 0xFF000000},
    };
    return colors;
}

// cNoColor is tested first, so it never falls through to the hex form. Matching against the list
// is exact on all 32 bits, so a named colour with a different alpha is not found.
QString Name(TAlphaColor c)
{
    if (c == cNoColor)
        return Tr(QT_TRANSLATE_NOOP("AerokickColors", "Keine Farbe"));
    for (const TNamedColor &n : Named())
        if (n.value == c)
            return Tr(n.name);
    // Opaque colours drop alpha and are padded to 6 digits: 0xFF0000AB gives "#0000AB". Any other
    // alpha keeps 8 digits: 0x80FF0000 gives "#80FF0000".
    const bool opaque = (c >> 24) == 0xFF;
    const QString hex = QString::number(opaque ? c & 0xFFFFFFu : c, 16).toUpper().rightJustified(opaque ? 6 : 8, '0');
    return Tr(QT_TRANSLATE_NOOP("AerokickColors", "Eigene Farbe (#%1)")).arg(hex);
}

// Only the low 32 bits are kept. A colour stored sign-extended, such as -1, comes back as
// 0xFFFFFFFF.
TAlphaColor FromStored(const QVariant &v)
{
    return static_cast<TAlphaColor>(static_cast<quint64>(AerokickRow::ReadInt64(v)) & 0xFFFFFFFFu);
}

// The comparison works on the composited pixel, not on the raw value. A fully transparent colour
// therefore has the same Lab as cGoalBox.
TLab ToLab(TAlphaColor c)
{
    // What the board shows: the colour laid over the white box by its alpha.
    const double alpha = (c >> 24) / 255.0;
    // Each channel is blended with the box's channel by alpha and rounded to a whole 0..255 value,
    // like a painted pixel.
    auto channel = [&](int shift) {
        const int box = (cGoalBox >> shift) & 0xFF;
        return static_cast<int>(std::lround(alpha * ((c >> shift) & 0xFF) + (1 - alpha) * box));
    };
    const double r = Linear(channel(16)), g = Linear(channel(8)), b = Linear(channel(0));
    // sRGB to XYZ, relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal's formulation of CIEDE2000 (weights kL = kC = kH = 1).
double DeltaE2000(const TLab &x, const TLab &y)
{
    // g stretches the a axis by an amount that depends on mean chroma. It is close to 0.5 for
    // greys and falls towards 0 as chroma grows past 25.
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double pow25to7 = 6103515625.0; // 25^7
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + pow25to7)));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    const double h1 = Hue(x.b, a1), h2 = Hue(y.b, a2);

    const double dL = y.L - x.L, dC = c2p - c1p;
    double dh = 0;
    // When either colour has zero chroma its hue is meaningless, so dh stays 0. Otherwise the
    // difference is wrapped into -180..180: h1 = 350 and h2 = 10 give -340, then +20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));

    const double lMean = (x.L + y.L) / 2, cMeanP = (c1p + c2p) / 2;
    // If one chroma is zero, that colour's hue is 0 from Hue, so the sum equals the other colour's
    // hue. Across the 0/360 seam the mean is wrapped: 350 and 10 differ by 340, their sum is 360
    // (not under 360), so the mean is 0.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    // t weights the hue term by where the mean hue lies on the colour wheel.
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    // dTheta peaks at a mean hue of 275° and fades within about 25° of it. Through rt it adds a
    // term that couples chroma and hue differences, which is needed only in that blue region.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMeanP, 7);
    const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + pow25to7));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cMeanP;
    const double sh = 1 + 0.015 * cMeanP * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double Distance(TAlphaColor x, TAlphaColor y) { return DeltaE2000(ToLab(x), ToLab(y)); }

// A fully transparent colour composites to the box itself and so has distance 0. It therefore
// counts as too light whenever cSameColor is above 0.
bool TooLight(TAlphaColor c) { return Distance(c, cGoalBox) < cSameColor; }

bool TooSimilar(TAlphaColor x, TAlphaColor y) { return Distance(x, y) < cSameColor; }

QString Warning(const QString &team1, TAlphaColor color1, const QString &team2, TAlphaColor color2)
{
    const QString name1 = OrTeam(team1, 1), name2 = OrTeam(team2, 2);
    const bool light1 = TooLight(color1), light2 = TooLight(color2);
    // One reason at a time, so that it fits the status line: a colour that vanishes first, as a
    // pair of such colours is also alike.
    if (light1 && light2)
        return Tr(QT_TRANSLATE_NOOP("AerokickColors", "Die Farben von %1 (%2) und %3 (%4) sind auf der Zuschauer-Anzeige "
                                                      "kaum zu sehen: die Rahmen verschwinden vor den weißen Torfeldern."))
            .arg(name1, Name(color1), name2, Name(color2));
    // Reached only when exactly one colour is too light; that team's name and colour are reported.
    if (light1 || light2)
        return Tr(QT_TRANSLATE_NOOP("AerokickColors", "Die Farbe von %1 (%2) ist auf der Zuschauer-Anzeige kaum zu sehen: "
                                                      "der Rahmen verschwindet vor dem weißen Torfeld."))
            .arg(light1 ? name1 : name2, Name(light1 ? color1 : color2));
    // Identical colours are tested before the distance test so they get their own message. This
    // branch is reached only when neither colour is too light.
    if (color1 == color2)
        return Tr(QT_TRANSLATE_NOOP("AerokickColors", "%1 und %2 haben dieselbe Farbe (%3): auf der Zuschauer-Anzeige "
                                                      "nicht zu unterscheiden."))
            .arg(name1, name2, Name(color1));
    if (TooSimilar(color1, color2))
        return Tr(QT_TRANSLATE_NOOP("AerokickColors", "%1 (%2) und %3 (%4) haben fast die gleiche Farbe: auf der "
                                                      "Zuschauer-Anzeige kaum zu unterscheiden."))
            .arg(name1, Name(color1), name2, Name(color2));
    // An empty string means the two colours raise no warning.
    return QString();
}

} // namespace AerokickColors
