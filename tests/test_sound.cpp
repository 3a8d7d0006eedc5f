// Tests of the embedded sounds, the WAV reader, the stereo conversion and the player without a server.
#include "AerokickSound.h"
#include "AerokickStreamPlan.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QList>
#include <QtEndian>

#include <cstdlib>
#include <optional>

namespace {

// Writes v as two little-endian bytes whatever the host order, so the hand-built headers match the
// WAV layout; Le32 does the same with four bytes.
QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// These readers decode at a byte offset with no bounds check, so callers must keep the offset plus
// the width inside the array.
quint16 Read16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 Read32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint16 Sample(const QByteArray &b, qsizetype at) { return qFromLittleEndian<qint16>(b.constData() + at); }

// ---- Embedded sounds -------------------------------------------------------------------------

struct TEmbedded {
    // name is both the key passed to AerokickSoundData and the generated test name; the other
    // fields are the expected header and size facts for that sound.
    const char *name;
    qsizetype imageSize;
    int channels;
    quint32 dataSize;
    // frames is dataSize divided by the bytes per frame, two per channel: 9658 / 2 = 4829 for the
    // mono beep, 308788 / 4 = 77197 for the stereo horn.
    qsizetype frames;
};

class EmbeddedSound : public ::testing::TestWithParam<TEmbedded> {};

TEST_P(EmbeddedSound, ImageIsByteExactPcmWave)
{
    const TEmbedded &e = GetParam();
    const QByteArray img = AerokickSoundData(QString::fromLatin1(e.name));
    // The size is checked first and fatally, since every fixed-offset read below assumes at least
    // the 44-byte canonical header.
    ASSERT_EQ(img.size(), e.imageSize);

    // Read the header here, independent of the reader under test.
    EXPECT_EQ(img.mid(0, 4), "RIFF");
    // The RIFF size counts everything after its own eight-byte header, so it is 9702 - 8 = 9694
    // for the beep.
    EXPECT_EQ(Read32(img, 4), quint32(e.imageSize - 8));
    EXPECT_EQ(img.mid(8, 4), "WAVE");
    EXPECT_EQ(img.mid(12, 4), "fmt ");
    EXPECT_EQ(Read32(img, 16), 16u);
    EXPECT_EQ(Read16(img, 20), 1);  // PCM
    EXPECT_EQ(Read16(img, 22), e.channels);
    EXPECT_EQ(Read32(img, 24), 44100u);
    // Byte rate is rate times block align: 44100 × 2 × 2 = 176400 for the stereo horn.
    EXPECT_EQ(Read32(img, 28), quint32(44100 * 2 * e.channels));
    EXPECT_EQ(Read16(img, 32), 2 * e.channels);
    EXPECT_EQ(Read16(img, 34), 16);
    EXPECT_EQ(img.mid(36, 4), "data");
    EXPECT_EQ(Read32(img, 40), e.dataSize);
    // The data chunk must end the file, with nothing after it: 44 + 9658 = 9702 for the beep.
    EXPECT_EQ(44 + qsizetype(e.dataSize), img.size());

    const auto w = AerokickParseWav(img);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->channels, e.channels);
    // fmtOffset points at the fmt body, past the 12-byte RIFF header and the eight-byte chunk
    // header; dataOffset 44 likewise skips the data chunk header at 36.
    EXPECT_EQ(w->fmtOffset, 20);
    EXPECT_EQ(w->fmtSize, 16);
    EXPECT_EQ(w->dataOffset, 44);
    EXPECT_EQ(w->dataSize, qsizetype(e.dataSize));
    EXPECT_EQ(w->dataSize / (2 * e.channels), e.frames);
}

TEST_P(EmbeddedSound, IsAudibleAndStartsAndEndsQuietly)
{
    const TEmbedded &e = GetParam();
    const QByteArray img = AerokickSoundData(QString::fromLatin1(e.name));
    ASSERT_EQ(img.size(), e.imageSize);
    int peak = 0;
    // Scans every 16-bit sample in the data, both channels of the horn alike; the at + 1 bound
    // stops before a lone trailing byte.
    for (qsizetype at = 44; at + 1 < img.size(); at += 2)
        peak = std::max(peak, std::abs(int(Sample(img, at))));
    EXPECT_GT(peak, 8000) << "too quiet to be heard over a hall";
    // A peak of exactly 32767 counts as clipping, so the sound must stay strictly below full
    // scale.
    EXPECT_LT(peak, 32767) << "clipped";
    // A hard edge clicks: the first and last frames must be near silence.
    EXPECT_LT(std::abs(int(Sample(img, 44))), 500);
    EXPECT_LT(std::abs(int(Sample(img, img.size() - 2))), 500);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EmbeddedSound,
                         ::testing::Values(TEmbedded{"Resource_Beep", 9702, 1, 9658, 4829},
                                           TEmbedded{"Resource_Horn", 308832, 2, 308788, 77197}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SoundLookup, NamesMatchWithoutRegardToCase)
{
    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray horn = AerokickSoundData(QStringLiteral("Resource_Horn"));
    ASSERT_FALSE(beep.isEmpty());
    ASSERT_FALSE(horn.isEmpty());
    // The two images must differ, or a lookup that returned the wrong sound would still pass the
    // table below.
    ASSERT_NE(beep, horn);

    // Lookup ignores case and nothing else: a missing, extra or changed character, surrounding
    // spaces, a short name, a file name or a resource path must all give an empty array.
    struct TCase {
        const char *name;
        const QByteArray *expected;  // nullptr: no such sound
    } cases[] = {
        {"Resource_Beep", &beep}, {"RESOURCE_BEEP", &beep}, {"resource_beep", &beep},
        {"rEsOuRcE_bEeP", &beep}, {"Resource_Horn", &horn}, {"RESOURCE_HORN", &horn},
        {"resource_horn", &horn}, {"", nullptr},            {"Resource_Bee", nullptr},
        {"Resource_Beep ", nullptr}, {" Resource_Horn", nullptr}, {"Resource_Horn2", nullptr},
        {"beep", nullptr},          {"beep.wav", nullptr},       {":/sounds/beep.wav", nullptr},
    };
    for (const TCase &c : cases) {
        // Tags every failure in this iteration with the name tried, since all fifteen cases share
        // one loop body.
        SCOPED_TRACE(c.name);
        const QByteArray got = AerokickSoundData(QString::fromLatin1(c.name));
        if (c.expected) {
            EXPECT_EQ(got, *c.expected);
            // Read once and kept: every lookup hands out the same memory.
            EXPECT_EQ(got.constData(), c.expected->constData());
        } else {
            EXPECT_TRUE(got.isEmpty());
        }
    }
}

// ---- WAV reader ------------------------------------------------------------------------------

QByteArray Chunk(const char *id, const QByteArray &body, std::optional<quint32> declared = std::nullopt)
{
    // The size field holds the body's true length unless a false one is declared, which lets
    // rejection cases claim more than is present; the pad byte below is never counted.
    QByteArray c = QByteArray(id, 4) + Le32(declared.value_or(quint32(body.size()))) + body;
    // Chunks start on even offsets, so an odd body gets one zero pad byte that a reader must skip:
    // "abc" takes 8 + 3 + 1 = 12 bytes.
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray Fmt(quint16 channels = 1, quint32 rate = 44100, quint16 bits = 16, quint16 tag = 1)
{
    // Block align is the bytes of one frame and byte rate is rate × align: mono 16-bit gives 2 and
    // 88200, Fmt(3) gives 6, Fmt(0) gives 0 and 0.
    const quint16 align = quint16(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

QByteArray Riff(const QByteArray &chunks, std::optional<quint32> declared = std::nullopt,
                const char *magic = "RIFF", const char *form = "WAVE")
{
    // The form tag is part of the RIFF body, so the default size is 4 plus the chunk bytes; magic
    // and form can be swapped to build RIFX and AVI images.
    const QByteArray body = QByteArray(form, 4) + chunks;
    return QByteArray(magic, 4) + Le32(declared.value_or(quint32(body.size()))) + body;
}

QByteArray Pcm(int bytes)
{
    QByteArray b(bytes, '\0');
    // A counting pattern rather than zeros, so bytes taken from the wrong offset would differ from
    // the expected ones.
    for (int i = 0; i < bytes; ++i)
        b[i] = char(i * 7 + 1);
    return b;
}

struct TWavCase {
    const char *name;
    QByteArray image;
    // channels 0 marks a rejection case, where dataOffset and dataSize are not read.
    int channels;           // 0: the image must be rejected
    qsizetype dataOffset;
    qsizetype dataSize;
};

class WavReader : public ::testing::TestWithParam<TWavCase> {};

TEST_P(WavReader, ReadsChunksOrRejects)
{
    const TWavCase &c = GetParam();
    const auto w = AerokickParseWav(c.image);
    // A rejected image must also give no stereo PCM, so the converter never plays what the reader
    // refuses.
    if (c.channels == 0) {
        EXPECT_FALSE(w.has_value());
        EXPECT_TRUE(AerokickStereoPcm(c.image).isEmpty());
        return;
    }
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->channels, c.channels);
    EXPECT_EQ(w->sampleRate, 44100);
    EXPECT_EQ(w->bitsPerSample, 16);
    EXPECT_EQ(w->dataOffset, c.dataOffset);
    EXPECT_EQ(w->dataSize, c.dataSize);
}

QByteArray WithByteRate(quint32 byteRate)
{
    QByteArray f = Fmt();
    // Byte rate sits at offset 8 of the fmt body, after format tag, channels and sample rate;
    // 44100 is half the correct 88200 for mono 16-bit.
    f.replace(8, 4, Le32(byteRate));
    return f;
}

QByteArray WithBlockAlign(quint16 align)
{
    QByteArray f = Fmt();
    // Block align sits at offset 12; 4 contradicts the 2 bytes a mono 16-bit frame takes.
    f.replace(12, 2, Le16(align));
    return f;
}

// A 12-byte RIFF header, a 24-byte fmt chunk and a 16-byte data chunk: 52 bytes, with the samples
// at 44.
const QByteArray kValidMono = Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8)));

// Offsets count from the image start: 12 + 8 + 18 + 8 = 46 when fmt carries a two-byte extension
// size, 12 + 8 = 20 when data comes first; data is cut to whole frames, 10 stereo bytes to 8 and 5
// mono bytes to 4; bytes past the declared RIFF end are ignored and only the first data chunk
// counts.
INSTANTIATE_TEST_SUITE_P(
    Accepted, WavReader,
    ::testing::Values(
        TWavCase{"Mono", kValidMono, 1, 44, 8},
        TWavCase{"Stereo", Riff(Chunk("fmt ", Fmt(2)) + Chunk("data", Pcm(16))), 2, 44, 16},
        // Odd chunk: one pad byte follows, 12 + (8 + 3 + 1) + (8 + 16) + 8.
        TWavCase{"OddChunkBeforeFmtIsPadded",
                 Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt()) + Chunk("data", Pcm(4))), 1, 56, 4},
        TWavCase{"FmtWithExtensionSize", Riff(Chunk("fmt ", Fmt() + Le16(0)) + Chunk("data", Pcm(4))),
                 1, 46, 4},
        TWavCase{"DataBeforeFmt", Riff(Chunk("data", Pcm(6)) + Chunk("fmt ", Fmt())), 1, 20, 6},
        TWavCase{"PartialStereoFrameDropped", Riff(Chunk("fmt ", Fmt(2)) + Chunk("data", Pcm(10))), 2,
                 44, 8},
        TWavCase{"OddMonoDataDropsHalfSample", Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(5))), 1, 44,
                 4},
        TWavCase{"TrailingJunkAfterRiffEnd", kValidMono + QByteArray("junk\xff\xff\xff\xff", 8), 1, 44, 8},
        TWavCase{"FirstOfTwoDataChunks",
                 Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(4)) + Chunk("data", Pcm(12))), 1, 44, 4}),
    [](const auto &info) { return std::string(info.param.name); });

// Each case breaks one rule: too short, not RIFF or not WAVE, a missing or short fmt, a tag other
// than 1, a depth other than 16, channels outside 1 and 2, a rate other than 44100, a byte rate or
// block align that contradicts the rest, or a size that runs past the image or the RIFF end. In
// RiffSizeCutsOffData, 4 + 8 + 16 = 28 covers only WAVE and fmt; left(40) ends before the data
// size, and left(48) holds 4 of 8 data bytes.
INSTANTIATE_TEST_SUITE_P(
    Rejected, WavReader,
    ::testing::Values(
        TWavCase{"Empty", QByteArray(), 0, 0, 0},
        TWavCase{"HeaderOnly", Riff(QByteArray()), 0, 0, 0},
        TWavCase{"ShorterThanHeader", kValidMono.left(11), 0, 0, 0},
        TWavCase{"BigEndianRifx", Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8)), std::nullopt, "RIFX"), 0, 0, 0},
        TWavCase{"NotWave", Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8)), std::nullopt, "RIFF", "AVI "), 0, 0, 0},
        TWavCase{"NoFmt", Riff(Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"NoData", Riff(Chunk("fmt ", Fmt())), 0, 0, 0},
        TWavCase{"FmtTooShort", Riff(Chunk("fmt ", Fmt().left(14)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"FloatFormat", Riff(Chunk("fmt ", Fmt(1, 44100, 16, 3)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"ExtensibleFormat", Riff(Chunk("fmt ", Fmt(1, 44100, 16, 0xFFFE)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"EightBit", Riff(Chunk("fmt ", Fmt(1, 44100, 8)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"TwentyFourBit", Riff(Chunk("fmt ", Fmt(1, 44100, 24)) + Chunk("data", Pcm(6))), 0, 0, 0},
        TWavCase{"NoChannels", Riff(Chunk("fmt ", Fmt(0)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"ThreeChannels", Riff(Chunk("fmt ", Fmt(3)) + Chunk("data", Pcm(12))), 0, 0, 0},
        TWavCase{"Rate48000", Riff(Chunk("fmt ", Fmt(1, 48000)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"Rate22050", Riff(Chunk("fmt ", Fmt(1, 22050)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"WrongByteRate", Riff(Chunk("fmt ", WithByteRate(44100)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"WrongBlockAlign", Riff(Chunk("fmt ", WithBlockAlign(4)) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"DataPastEnd", Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8), 1000)), 0, 0, 0},
        TWavCase{"HugeChunkBeforeFmt",
                 Riff(Chunk("LIST", "ab", 0xFFFFFFFFu) + Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"HugeFmtSize", Riff(Chunk("fmt ", Fmt(), 0xFFFFFFF0u) + Chunk("data", Pcm(8))), 0, 0, 0},
        TWavCase{"RiffSizeCutsOffData",
                 Riff(Chunk("fmt ", Fmt()) + Chunk("data", Pcm(8)), 4 + 8 + 16), 0, 0, 0},
        TWavCase{"CutInsideDataHeader", kValidMono.left(40), 0, 0, 0},
        TWavCase{"CutInsideData", kValidMono.left(48), 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Stereo conversion -----------------------------------------------------------------------

// What one write to the stream holds: lead-in silence, the sound, then the tail of silence that
// lets a short sound start; a sound that ends in a partial frame is filled up to the frame grid,
// since the server takes whole frames only.
TEST(StreamImage, SilenceSoundSilenceOnTheFrameGrid)
{
    // Builds a counting run from first, so sound bytes stand apart from the zero bytes of silence
    // and a shifted copy would show.
    auto pcm = [](char first, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b.append(char(first + i));
        return b;
    };
    // The expected images are written for a kFrameBytes of 4: beep is three whole frames, while
    // odd is one frame and two bytes.
    const QByteArray beep = pcm(1, 3 * kFrameBytes), odd = pcm(101, kFrameBytes + 2);
    struct Case {
        const char *name;
        QByteArray sound;
        qint64 leadIn, tail;
        QByteArray expected;
    } cases[] = {
        {"lead-in and tail", beep, 2 * kFrameBytes, kFrameBytes,
         QByteArray(8, '\0') + beep + QByteArray(4, '\0')},
        {"no lead-in", beep, 0, 0, beep},
        {"partial last frame", odd, kFrameBytes, 0, QByteArray(4, '\0') + odd + QByteArray(2, '\0')},
        {"no sound", QByteArray(), kFrameBytes, kFrameBytes, QByteArray(8, '\0')},
    };
    for (const Case &c : cases) {
        // leadIn and tail are in bytes; in the partial case, 4 lead-in bytes plus 6 sound bytes
        // make 10, so 2 zero bytes fill up to 12, the next multiple of four.
        const QByteArray image = AerokickStreamImage(c.sound, c.leadIn, c.tail);
        // Comparing hex strings makes a failure print the bytes themselves.
        EXPECT_EQ(image.toHex(), c.expected.toHex()) << c.name;
        EXPECT_EQ(image.size() % kFrameBytes, 0) << c.name;
    }
}

// ---- When the stream opens and closes --------------------------------------------------------

// A run of events on the plan's clock with what the plan must answer to each.
TEST(StreamPlan, OpensOnUseAndClosesAfterAQuietSpell)
{
    using TStep = TStreamPlan::TStep;
    // Use and Check are compared with expected; Opened, OpenFailed and Lost only report to the
    // plan, and OpenFailed and Lost both map to Closed().
    enum TEvent { Use, Opened, OpenFailed, Check, CheckPlaying, Lost };
    struct TCase {
        qint64 at;
        TEvent event;
        TStep expected;  // for Use and Check
    } cases[] = {
        {0, Check, TStep::Nothing},           // never opened: nothing to close
        {10, Use, TStep::Open},
        {10, OpenFailed, TStep::Nothing},     // no output
        {20, Use, TStep::Open},               // tried again on the next sound
        {20, Opened, TStep::Nothing},
        {30, Use, TStep::Nothing},            // open: the sound goes to it
        {1029, Check, TStep::Nothing},        // 999 ms after the last use
        {1030, CheckPlaying, TStep::Nothing}, // a sound still playing keeps it open
        {1030, Check, TStep::Close},          // exactly the quiet spell
        {1030, Lost, TStep::Nothing},         // closed
        {1031, Check, TStep::Nothing},        // stays closed
        {5000, Use, TStep::Open},             // the next sound opens it again
        {5000, Opened, TStep::Nothing},
        {5500, Use, TStep::Nothing},          // Prepare() halfway restarts the spell
        {6000, Check, TStep::Nothing},
        {6499, Check, TStep::Nothing},
        {6500, Check, TStep::Close},
        {6500, Lost, TStep::Nothing},         // the server went away
        {6600, Use, TStep::Open},
    };
    // 1000 is the quiet spell on the plan's clock, so each close falls due 1000 after the latest
    // Use.
    TStreamPlan plan(1000);
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " event " << c.event);
        switch (c.event) {
        case Use:
            // Use answers Open only while the plan is not open, and every Use, even on an open
            // stream, moves CloseDue to at + 1000; the Use at 5500 thus pushes the close from 6000
            // to 6500.
            EXPECT_EQ(plan.Use(c.at), c.expected);
            EXPECT_EQ(plan.CloseDue(), c.at + 1000);
            break;
        case Opened:
            plan.Opened();
            EXPECT_TRUE(plan.IsOpen());
            break;
        case OpenFailed:
        case Lost:
            plan.Closed();
            EXPECT_FALSE(plan.IsOpen());
            break;
        case Check:
            // Check closes once at reaches CloseDue with nothing playing; while closed it answers
            // Nothing at any time, as at 0 and 1031.
            EXPECT_EQ(plan.Check(c.at, false), c.expected);
            break;
        case CheckPlaying:
            EXPECT_EQ(plan.Check(c.at, true), c.expected);
            break;
        }
    }
}

TEST(StereoPcm, MonoIsDuplicatedStereoIsKept)
{
    // Both ends of the 16-bit range and a value with distinct high and low bytes, so a sign or
    // byte-order slip changes the output.
    const QList<qint16> samples{1, -2, 32767, -32768, 0x1234};
    QByteArray data;
    for (qint16 s : samples)
        data += Le16(quint16(s));

    struct TCase {
        const char *name;
        int channels;
        qsizetype frames;
        QList<qint16> expected;  // interleaved left, right
    } cases[] = {
        {"mono", 1, 5, {1, 1, -2, -2, 32767, 32767, -32768, -32768, 0x1234, 0x1234}},
        {"stereo", 2, 2, {1, -2, 32767, -32768}},  // the odd last sample is half a frame
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases wrap the same ten data bytes: as mono they are 5 frames giving 20 bytes, as
        // stereo 2 whole frames giving 8, with the half frame dropped.
        const QByteArray out = AerokickStereoPcm(Riff(Chunk("fmt ", Fmt(quint16(c.channels))) + Chunk("data", data)));
        ASSERT_EQ(out.size(), c.frames * 4);
        const auto *got = reinterpret_cast<const qint16 *>(out.constData());
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(got[i], c.expected[i]) << "sample " << i;
    }
}

TEST(StereoPcm, EmbeddedBeepBecomesStereoOfTheSameSamples)
{
    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray out = AerokickStereoPcm(beep);
    // 4829 mono frames become 4829 stereo frames of four bytes each, 19316 bytes.
    ASSERT_EQ(out.size(), 4829 * 4);
    const auto *got = reinterpret_cast<const qint16 *>(out.constData());
    int mismatches = 0;
    for (int i = 0; i < 4829; ++i) {
        const qint16 mono = Sample(beep, 44 + 2 * i);
        // Counts mismatches instead of asserting each sample, so a wrong conversion reports one
        // number rather than thousands of failures.
        mismatches += (got[2 * i] != mono) + (got[2 * i + 1] != mono);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(StereoPcm, EmptyDataIsNothingToPlay)
{
    // An empty data chunk is a valid image, yet converting it gives the same empty result a
    // rejected image gives.
    EXPECT_TRUE(AerokickParseWav(Riff(Chunk("fmt ", Fmt()) + Chunk("data", QByteArray()))).has_value());
    EXPECT_TRUE(AerokickStereoPcm(Riff(Chunk("fmt ", Fmt()) + Chunk("data", QByteArray()))).isEmpty());
}

// ---- Player with no audio server -------------------------------------------------------------

class SoundPlayerNoServer : public ::testing::Test {
protected:
    // Pointing PULSE_SERVER at a socket path that does not exist leaves every player in this suite
    // with no output.
    static void SetUpTestSuite()
    {
        // Before the first audio call: Qt connects to the server once per process.
        qputenv("PULSE_SERVER", "unix:/nonexistent/aerokick-no-audio-server");
    }

    const QByteArray beep = AerokickSoundData(QStringLiteral("Resource_Beep"));
    const QByteArray horn = AerokickSoundData(QStringLiteral("Resource_Horn"));
};

TEST_F(SoundPlayerNoServer, AcceptsEverySoundAndStaysSilent)
{
    TPulseSoundPlayer player;
    // The start signal as the controller asks for it, then as images, then things that are no
    // sound at all: the signals are the program's two sounds, converted once each.
    for (TSoundSignal signal : {TSoundSignal::Beep, TSoundSignal::Beep, TSoundSignal::Beep, TSoundSignal::Horn})
        player.Play(signal);
    // Four Play calls with two distinct signals convert twice, so converted counts conversions,
    // not requests.
    EXPECT_EQ(player.Stats().converted, 2);
    // These images share memory with the sounds the signals were converted from, so by the later
    // checks they add requests but no conversion.
    player.PlayImage(beep);
    player.PlayImage(beep);
    player.PlayImage(beep);
    player.PlayImage(horn);
    // Empty data, a RIFF tag with no valid header, and a 40-byte cut inside the data header are
    // the three rejections.
    player.PlayImage(QByteArray());
    player.PlayImage(QByteArray("RIFF garbage"));
    player.PlayImage(beep.left(40));

    const TPulseSoundPlayer::TStats s = player.Stats();
    EXPECT_FALSE(player.HasOutput());
    // 4 Play plus 7 PlayImage make 11 requests; the 3 rejections leave 8, each dropped as noDevice
    // with no stream to start.
    EXPECT_EQ(s.requests, 11);
    EXPECT_EQ(s.rejected, 3);
    EXPECT_EQ(s.converted, 2) << "each distinct image is converted once";
    EXPECT_EQ(s.noDevice, 8);
    EXPECT_EQ(s.started, 0);
    EXPECT_EQ(s.streamOpens, 0);
}

// Prepare() without an output opens nothing and says so; the sounds after it are still dropped
// one by one, and a quiet spell far shorter than the test closes nothing that was never open.
TEST_F(SoundPlayerNoServer, PrepareOpensNothingAndReportsNoOutput)
{
    // A quiet spell of 1, so any open stream would close almost at once; none is opened here.
    TPulseSoundPlayer player(1);
    player.Prepare();
    player.PlayImage(beep);
    player.Prepare();
    player.PlayImage(horn);
    const TPulseSoundPlayer::TStats s = player.Stats();
    EXPECT_FALSE(player.HasOutput());
    // Each Prepare() counts even though it opens nothing.
    EXPECT_EQ(s.prepared, 2);
    EXPECT_EQ(s.requests, 2);
    EXPECT_EQ(s.noDevice, 2);
    EXPECT_EQ(s.streamOpens, 0);
    EXPECT_EQ(s.idleCloses, 0);
}

// With no output at all, the first look is reported: the window's notice depends on it. A handler
// set after that look hears of it at once.
TEST_F(SoundPlayerNoServer, TheFirstLookIsReportedEvenWhenItFindsNothing)
{
    TPulseSoundPlayer player;
    // Atomic, because the handler may run on the player's own thread rather than on the test's.
    std::atomic<int> early{0};
    player.SetOutputChangedHandler([&early] { ++early; });
    player.Stats();  // the thread has looked by now
    EXPECT_GE(early.load(), 1);
    EXPECT_FALSE(player.HasOutput());
    int late = 0;
    player.SetOutputChangedHandler([&late] { ++late; });
    // The late handler has already run inside SetOutputChangedHandler, so the count is checked
    // without waiting.
    EXPECT_EQ(late, 1);
    // late and early are destroyed before player, so the handler is cleared first to keep it from
    // firing into them.
    player.SetOutputChangedHandler({});
}

// The expected values fit a factor of (percent / 100) cubed, rounded: 50 % gives 0.125, so 32767 →
// 4096 and 1000 → 125; 10 % gives 0.001, so -32768 → -33; above 100 acts as 100 and below 0 as 0.
TEST(Volume, ScalesOnTheSlidersCurve)
{
    const struct {
        int percent;
        std::vector<qint16> expected;
    } cases[] = {{100, {32767, -32768, 1000, -3}},
                 {150, {32767, -32768, 1000, -3}},
                 {50, {4096, -4096, 125, 0}},
                 {10, {33, -33, 1, 0}},
                 {0, {0, 0, 0, 0}},
                 {-20, {0, 0, 0, 0}}};
    for (const auto &c : cases) {
        // Rebuilt for each case because scaling works in place; the length passed is in bytes, two
        // per sample.
        std::vector<qint16> samples{32767, -32768, 1000, -3};
        AerokickScaleVolume(reinterpret_cast<char *>(samples.data()), qint64(samples.size() * 2), c.percent);
        EXPECT_EQ(samples, c.expected) << c.percent << " %";
    }
}

TEST_F(SoundPlayerNoServer, SameBytesElsewhereAreConvertedAgain)
{
    TPulseSoundPlayer player;
    const QByteArray shared = beep;  // same memory: no new conversion
    // Copies the bytes into new memory; the expected count of 2 shows conversions are told apart
    // by memory, not by content.
    const QByteArray deep(beep.constData(), beep.size());
    player.PlayImage(beep);
    player.PlayImage(shared);
    player.PlayImage(deep);
    const TPulseSoundPlayer::TStats s = player.Stats();
    EXPECT_EQ(s.requests, 3);
    EXPECT_EQ(s.converted, 2);
    EXPECT_EQ(s.rejected, 0);
}

TEST_F(SoundPlayerNoServer, ShutsDownWithSoundsStillQueued)
{
    {
        TPulseSoundPlayer player;
        // Every fourth call plays the horn: 50 horns and 150 beeps queued back to back.
        for (int i = 0; i < 200; ++i)
            player.PlayImage(i % 4 == 3 ? horn : beep);
    }  // destroyed with most calls still waiting
    // A fresh player after the teardown must count only its own work: one request, one drop.
    TPulseSoundPlayer next;
    next.PlayImage(horn);
    const TPulseSoundPlayer::TStats s = next.Stats();
    EXPECT_EQ(s.requests, 1);
    EXPECT_EQ(s.noDevice, 1);
}

} // namespace
