// Team colours: the named list, the colour difference and which colours the board cannot show apart.
#include <gtest/gtest.h>

#include "AerokickColors.h"

#include <QSet>
#include <QString>

using namespace AerokickColors;

// Lets gtest print a QString in a failed expectation as quoted text through its std::string
// conversion, instead of the raw bytes gtest shows for types it does not know.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Reference pairs of Sharma, Wu and Dalal's CIEDE2000 test data, chosen for the hue cases: same
// hue side, across 0°/360°, a grey against a colour, the blue region's rotation term.
TEST(CoreColors, DeltaE2000MatchesPublishedReferencePairs)
{
    // One reference pair: two Lab colours and the published difference between them, given to four
    // decimals.
    struct Case {
        TLab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // The tolerance 5e-5 is half of the last printed digit (0.0001), so the computed value must
    // round to the listed one.
    for (const Case &c : cases) {
        // Many pairs share L = 50, so the expected value is what identifies a failing case in the
        // output.
        SCOPED_TRACE(c.expected);
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 5e-5);
        // Checking both orders catches a result that depends on which colour comes first, which
        // the hue averaging across 0°/360° could cause.
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 5e-5) << "the difference is symmetric";
    }
}

TEST(CoreColors, LabOfSRGBColours)
{
    // An ARGB colour, alpha in the top byte, and the Lab value ToLab must give for it.
    struct Case {
        TAlphaColor c;
        TLab lab;
    };
    // White must give L = 100 and a grey must give a = b = 0, so any tint shows up as a nonzero a
    // or b. For 0x80000000 the alpha 128/255 ≈ 0.502 leaves 255 · 0.498 ≈ 127 of the white box,
    // which is 0x7F per channel. The fully transparent 0x00000000 comes out as the box's white.
    const Case cases[] = {
        {0xFFFFFFFF, {100, 0, 0}},
        {0xFF000000, {0, 0, 0}},
        {0xFFFF0000, {53.2408, 80.0925, 67.2032}},
        {0xFF0000FF, {32.2970, 79.1875, -107.8602}},
        {0xFF808080, {53.5850, 0, 0}},
        // Translucent: laid over the white goal box.
        {0x00000000, {100, 0, 0}},
        {0x80000000, {53.1928, 0, 0}}, // 50 % black over white is #7F7F7F
    };
    for (const Case &c : cases) {
        // The trace shows the colour in hex without leading zeros, so 0x00000000 appears as "0".
        SCOPED_TRACE(QString::number(c.c, 16).toStdString());
        const TLab lab = ToLab(c.c);
        // Each component is checked on its own to within 1e-3.
        EXPECT_NEAR(lab.L, c.lab.L, 1e-3);
        EXPECT_NEAR(lab.a, c.lab.a, 1e-3);
        EXPECT_NEAR(lab.b, c.lab.b, 1e-3);
    }
}

// The frame is drawn on the white goal box: what is too close to white vanishes.
TEST(CoreColors, ColoursTooLightForTheGoalBox)
{
    struct Case {
        const char *what;
        TAlphaColor c;
        bool tooLight;
    };
    // The cases bracket the threshold. Light grey D3D3D3 is too light while silver C0C0C0 is not,
    // and yellow passes though it is light, because its hue sets it apart from the box. Red at
    // alpha 0x10 (16/255 ≈ 6 %) is almost all box.
    const Case cases[] = {
        {"white", 0xFFFFFFFF, true},
        {"ivory", 0xFFFFFFF0, true},
        {"snow", 0xFFFFFAFA, true},
        {"beige", 0xFFF5F5DC, true},
        {"light grey", 0xFFD3D3D3, true},
        {"no colour: no frame at all", 0x00000000, true},
        {"red at 6 %: mostly the box", 0x10FF0000, true},
        {"silver", 0xFFC0C0C0, false},
        {"yellow: light, but its hue shows", 0xFFFFFF00, false},
        {"light pink", 0xFFFFB6C1, false},
        {"sky blue", 0xFF87CEEB, false},
        {"red", 0xFFFF0000, false},
        {"half-opaque red", 0x80FF0000, false},
        {"black", 0xFF000000, false},
    };
    // The message carries the measured difference to cGoalBox, so a case that flips shows how far
    // it lies from the threshold.
    for (const Case &c : cases)
        EXPECT_EQ(TooLight(c.c), c.tooLight) << c.what << " " << Distance(c.c, cGoalBox);
}

// Pairs with their difference as measured, so that the threshold shows between them.
TEST(CoreColors, PairsTooSimilarToTellApart)
{
    struct Case {
        const char *what;
        TAlphaColor x, y;
        bool similar;
    };
    // The pairs on each side of the threshold sit close together. Gold and yellow count as alike,
    // while red and dark red do not.
    const Case cases[] = {
        {"identical", 0xFFFF0000, 0xFFFF0000, true},
        {"red and a hair off", 0xFFFF0000, 0xFFFF1010, true},
        {"dark blue and navy", 0xFF00008B, 0xFF000080, true},
        {"green and forest green", 0xFF008000, 0xFF228B22, true},
        {"orange and dark orange", 0xFFFFA500, 0xFFFF8C00, true},
        {"gold and yellow", 0xFFFFD700, 0xFFFFFF00, true},
        {"blue violet and blue", 0xFF8A2BE2, 0xFF0000FF, true},
        {"white and ivory", 0xFFFFFFFF, 0xFFFFFFF0, true},
        {"red and dark red", 0xFFFF0000, 0xFF8B0000, false},
        {"blue and dark blue", 0xFF0000FF, 0xFF00008B, false},
        {"pink and magenta", 0xFFFF1493, 0xFFFF00FF, false},
        {"red and orange", 0xFFFF0000, 0xFFFF8C00, false},
        {"red and blue", 0xFFFF0000, 0xFF0000FF, false},
        {"black and dark grey", 0xFF000000, 0xFF404040, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // On failure the measured distance is printed beside the verdict.
        EXPECT_EQ(TooSimilar(c.x, c.y), c.similar) << Distance(c.x, c.y);
        // The verdict must not depend on the order of the two colours.
        EXPECT_EQ(TooSimilar(c.y, c.x), c.similar);
    }
}

// Any two colours of the list can be told apart on the board, and only white is too light:
// choosing two different listed colours never earns a warning for the pair.
TEST(CoreColors, TheListedColoursAreWellApart)
{
    // The list's size is held between 30 and 40 entries.
    const auto &named = Named();
    ASSERT_GE(named.size(), 30u);
    ASSERT_LE(named.size(), 40u);
    QSet<QString> names;
    for (size_t i = 0; i < named.size(); ++i) {
        SCOPED_TRACE(named[i].name);
        // The top byte is alpha: every listed colour must be fully opaque.
        EXPECT_EQ(named[i].value >> 24, 0xFFu) << "opaque";
        // No entry may equal cNoColor.
        EXPECT_NE(named[i].value, cNoColor);
        names.insert(QString::fromUtf8(named[i].name));
        // TooLight must hold for white and for no other listed colour.
        EXPECT_EQ(TooLight(named[i].value), named[i].value == 0xFFFFFFFF);
        // Each entry is compared only with the ones before it, so every unordered pair is checked
        // once: n·(n−1)/2 checks, for example 435 for 30 entries.
        for (size_t k = 0; k < i; ++k)
            EXPECT_FALSE(TooSimilar(named[i].value, named[k].value))
                << "and " << named[k].name << ": " << Distance(named[i].value, named[k].value);
    }
    // A duplicate name would make the set smaller than the list.
    EXPECT_EQ(names.size(), int(named.size())) << "every name once";
    // The sides' own colours have a name.
    EXPECT_EQ(Name(0xFFFF0000), "Rot");
    EXPECT_EQ(Name(0xFF0000FF), "Blau");
}

TEST(CoreColors, NamesOfListedAndOwnColours)
{
    // A listed value gets its list name, and only exactly 0 gets "Keine Farbe". Any other value is
    // an own colour in hex: six digits when opaque, so FFFFFFF0 shows as #FFFFF0, and eight digits
    // otherwise, so transparent white 0x00FFFFFF is neither white nor no colour.
    const std::pair<TAlphaColor, const char *> cases[] = {
        {0xFFFFFFFF, "Weiß"},
        {0xFF90EE90, "Hellgrün"},
        {0xFF00008B, "Dunkelblau"},
        {0x00000000, "Keine Farbe"},
        {0xFFFFFFF0, "Eigene Farbe (#FFFFF0)"},
        {0xFF00000A, "Eigene Farbe (#00000A)"},
        {0x80FF0000, "Eigene Farbe (#80FF0000)"},
        {0x00123456, "Eigene Farbe (#00123456)"},
        {0x00FFFFFF, "Eigene Farbe (#00FFFFFF)"},
    };
    // The expected names are UTF-8 literals, so umlauts and ß must be decoded before comparing.
    for (const auto &[c, name] : cases)
        EXPECT_EQ(Name(c), QString::fromUtf8(name));
}

// Stored values: the low 32 bits of whatever the column holds, as the team reader takes them.
TEST(CoreColors, StoredValues)
{
    // FromStored keeps the low 32 bits. 0x1FFFF0000 loses bit 32, the signed 32-bit −65536 has the
    // same bit pattern as 0xFFFF0000, and the text "4294901760" is the decimal form of that value.
    // A null value and the non-numeric text "Rot" both give 0.
    const std::pair<QVariant, TAlphaColor> cases[] = {
        {QVariant(qint64(0xFFFF0000)), 0xFFFF0000},
        {QVariant(qint64(-65536)), 0xFFFF0000}, // written as a signed 32-bit value
        {QVariant(qint64(0x1FFFF0000)), 0xFFFF0000},
        {QVariant(QString("4294901760")), 0xFFFF0000},
        {QVariant(), 0},
        {QVariant(QString("Rot")), 0},
    };
    // The message prints the stored value as text.
    for (const auto &[v, c] : cases)
        EXPECT_EQ(FromStored(v), c) << v.toString().toStdString();
}

// One sentence: a colour that vanishes before a pair that is alike (both vanishing are alike too).
TEST(CoreColors, WarningNamesTheTeamsTheColoursAndTheReason)
{
    // The expected sentences come from the same templates, filled with arg(), so each case only
    // names the teams and colour names to insert.
    const QString light = QString::fromUtf8("Die Farbe von %1 (%2) ist auf der Zuschauer-Anzeige kaum zu sehen: der "
                                            "Rahmen verschwindet vor dem weißen Torfeld.");
    const QString bothLight = QString::fromUtf8("Die Farben von %1 (%2) und %3 (%4) sind auf der Zuschauer-Anzeige kaum "
                                                "zu sehen: die Rahmen verschwinden vor den weißen Torfeldern.");
    const QString same = QString::fromUtf8("%1 und %2 haben dieselbe Farbe (%3): auf der Zuschauer-Anzeige nicht zu "
                                           "unterscheiden.");
    const QString near = QString::fromUtf8("%1 (%2) und %3 (%4) haben fast die gleiche Farbe: auf der Zuschauer-Anzeige "
                                           "kaum zu unterscheiden.");
    // The team name and the colour name hold non-ASCII letters, so they are decoded from UTF-8.
    const QString baeren = QString::fromUtf8("Bären"), weiss = QString::fromUtf8("Weiß");
    struct Case {
        const char *what;
        QString team1;
        TAlphaColor c1;
        QString team2;
        TAlphaColor c2;
        QString expected;
    };
    // The cases follow the order of checks: an empty result when nothing is wrong, a too-light
    // colour before a similar pair, and the both-light text when both colours vanish. A blank or
    // whitespace-only name becomes "Team 1" or "Team 2". 0xFFFF8C00 is the list's "Orange" while
    // 0xFFFFA500 is an own colour. Team names holding %1 or %3 must appear verbatim: the
    // multi-argument arg() fills every placeholder in one pass and does not expand the names
    // again.
    const Case cases[] = {
        {"a good pair", "Adler", 0xFFFF0000, baeren, 0xFF0000FF, ""},
        {"white", "Adler", 0xFFFFFFFF, baeren, 0xFF0000FF, light.arg("Adler", weiss)},
        {"ivory on the second side", "Adler", 0xFFFF0000, baeren, 0xFFFFFFF0,
         light.arg(baeren, "Eigene Farbe (#FFFFF0)")},
        {"same", "Adler", 0xFFFF0000, baeren, 0xFFFF0000, same.arg("Adler", baeren, "Rot")},
        {"near", "Adler", 0xFFFF8C00, baeren, 0xFFFFA500, near.arg("Adler", "Orange", baeren, "Eigene Farbe (#FFA500)")},
        {"light grey beside silver: the vanishing one is told", "Adler", 0xFFD3D3D3, baeren, 0xFFC0C0C0,
         light.arg("Adler", "Eigene Farbe (#D3D3D3)")},
        {"both white", "Adler", 0xFFFFFFFF, baeren, 0xFFFFFFFF, bothLight.arg("Adler", weiss, baeren, weiss)},
        {"no colour and white", "Adler", 0, baeren, 0xFFFFFFFF, bothLight.arg("Adler", "Keine Farbe", baeren, weiss)},
        {"blank names", "", 0xFFFFFFFF, " ", 0xFF00008B, light.arg("Team 1", weiss)},
        {"blank second name", "Adler", 0xFF0000FF, "", 0xFF0000FF, same.arg("Adler", "Team 2", "Blau")},
        {"names as plain data", "%1 %2", 0xFFFFFFFF, "%3", 0xFFFFFFF0,
         bothLight.arg("%1 %2", weiss, "%3", "Eigene Farbe (#FFFFF0)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Warning takes both teams with their colours and returns one sentence, or an empty string
        // when the pair is fine.
        EXPECT_EQ(Warning(c.team1, c.c1, c.team2, c.c2), c.expected);
    }
}
