// The operator's settings: a round trip, files holding nonsense, and a place that cannot be written.
#include "AerokickSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <future>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory, so the ini file does not exist until a test writes
// it, and everything in it is removed with the fixture.
class Settings : public ::testing::Test {
protected:
    QString Ini() const { return fDir.filePath("aerokick.ini"); }
    // Plants raw file contents before a TAerokickSettings is built on Ini(); an ASSERT here
    // returns only from Write, not from the calling test.
    void Write(const QByteArray &text)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes at the end of this scope, so the bytes are on disk before the next
        // constructor reads the path.
        f.write(text);
    }
    QTemporaryDir fDir;
};

TEST_F(Settings, FirstStartHasTheDefaults)
{
    TAerokickSettings s(Ini());
    // 180000 ms is 3 × 60 × 1000.
    EXPECT_EQ(s.SetLengthMillis(), 180000) << "3 Minuten";
    EXPECT_EQ(s.Key(TAerokickAction::StartAbbruch), QKeySequence(Qt::Key_S));
    EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X));
    EXPECT_EQ(s.Key(TAerokickAction::TorTeam2), QKeySequence(Qt::Key_M));
    EXPECT_EQ(s.Key(TAerokickAction::PauseWeiter), QKeySequence(Qt::Key_P));
    EXPECT_EQ(s.Key(TAerokickAction::Rueckgaengig), QKeySequence(Qt::Key_Backspace));
    EXPECT_FALSE(s.Muted());
    EXPECT_EQ(s.Volume(), 100);
    EXPECT_EQ(s.AudienceScreen(), -1);
    EXPECT_FALSE(s.LiveFeed());
    EXPECT_EQ(s.LivePort(), 8765);
}

// The first object lives in the inner scope and must Sync; the second reads the same path fresh,
// so every value below can only have come from the file.
TEST_F(Settings, EverythingChosenComesBack)
{
    QString token;
    {
        TAerokickSettings s(Ini());
        s.SetSetLengthMillis(10000);
        // keys of a numeric keypad, a presenter clicker and a function key
        EXPECT_TRUE(s.SetKey(TAerokickAction::TorTeam1, QKeySequence(Qt::KeypadModifier | Qt::Key_1)));
        EXPECT_TRUE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_PageDown)));
        EXPECT_TRUE(s.SetKey(TAerokickAction::StartAbbruch, QKeySequence(Qt::Key_F5)));
        s.SetMuted(true);
        s.SetVolume(35);
        s.SetAudienceScreen(1);
        s.SetAudienceOpen(true);
        // The test expects the bytes to come back as WindowGeometry() and the flag as
        // FullScreen().
        s.SetWindow("geometrie", true);
        s.SetLanguage("en");
        // The three arguments come back as LiveFeed(), LivePort() and LiveShared().
        s.SetLiveFeed(true, 9000, true);
        // The token is captured before the first object goes, to prove the second one reads it
        // rather than making a new one.
        token = s.LiveToken();
        EXPECT_TRUE(s.Sync());
    }
    TAerokickSettings s(Ini());
    EXPECT_EQ(s.SetLengthMillis(), 10000);
    EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::KeypadModifier | Qt::Key_1));
    EXPECT_EQ(s.Key(TAerokickAction::TorTeam2), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(s.Key(TAerokickAction::StartAbbruch), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(s.Muted());
    EXPECT_EQ(s.Volume(), 35);
    EXPECT_EQ(s.AudienceScreen(), 1);
    EXPECT_TRUE(s.AudienceOpen());
    EXPECT_EQ(s.WindowGeometry(), QByteArray("geometrie"));
    EXPECT_TRUE(s.FullScreen());
    EXPECT_EQ(s.Language(), "en");
    EXPECT_TRUE(s.LiveFeed());
    EXPECT_EQ(s.LivePort(), 9000);
    EXPECT_TRUE(s.LiveShared());
    EXPECT_EQ(s.LiveToken(), token);
    EXPECT_EQ(token.size(), 32);
}

TEST_F(Settings, AKeyUsedTwiceOrNotOneKeyIsRefusedWithAReason)
{
    TAerokickSettings s(Ini());
    QString why;
    // X is TorTeam1's default, so giving it to TorTeam2 clashes; the reason names both the key and
    // the action holding it.
    EXPECT_FALSE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_X), &why));
    EXPECT_EQ(why, QString::fromUtf8("Die Taste „X“ ist schon „Tor Team 1“ zugeordnet. Bitte eine andere Taste wählen."));
    // Two keys in one sequence are refused, and so is the empty sequence next.
    EXPECT_FALSE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_A, Qt::Key_B), &why));
    EXPECT_EQ(why, QString::fromUtf8("Für „Tor Team 2“ muss genau eine Taste gewählt werden."));
    EXPECT_FALSE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(), &why));
    // None of the refused calls changed the stored key.
    EXPECT_EQ(s.Key(TAerokickAction::TorTeam2), QKeySequence(Qt::Key_M));
    // its own key again is no clash
    EXPECT_TRUE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_M)));
    // Shift and the keypad do not make another key: "Shift+X" would be X again
    EXPECT_FALSE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::SHIFT | Qt::Key_X), &why));
    // With TorTeam1 on keypad 1, a plain 1 counts as the same key, because the keypad flag is
    // ignored.
    EXPECT_TRUE(s.SetKey(TAerokickAction::TorTeam1, QKeySequence(Qt::KeypadModifier | Qt::Key_1)));
    EXPECT_FALSE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_1), &why));
    // keys of the menu stay the menu's
    EXPECT_FALSE(s.SetKey(TAerokickAction::PauseWeiter, QKeySequence(Qt::Key_F2), &why));
    EXPECT_EQ(why, QString::fromUtf8("Die Taste „F2“ gehört schon zu „Zuschauer-Anzeige“. Bitte eine andere Taste wählen."));
    // Called without the reason pointer, which SetKey therefore accepts as optional.
    for (const QKeySequence &menuKey : {QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F11), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::Key_Tab)})
        EXPECT_FALSE(s.SetKey(TAerokickAction::PauseWeiter, menuKey)) << menuKey.toString().toStdString();
    // After all refusals PauseWeiter still has its default P.
    EXPECT_EQ(s.Key(TAerokickAction::PauseWeiter), QKeySequence(Qt::Key_P));
}

// Which action a pressed key runs: Shift and the keypad flag do not count, Ctrl, Alt and Meta do.
TEST_F(Settings, APressedKeyFindsItsAction)
{
    TAerokickSettings s(Ini());
    ASSERT_TRUE(s.SetKey(TAerokickAction::TorTeam1, QKeySequence(Qt::KeypadModifier | Qt::Key_1)));
    ASSERT_TRUE(s.SetKey(TAerokickAction::TorTeam2, QKeySequence(Qt::Key_PageDown)));
    ASSERT_TRUE(s.SetKey(TAerokickAction::PauseWeiter, QKeySequence(Qt::CTRL | Qt::Key_P)));
    // std::nullopt means the key runs no action. X and plain P give nothing because TorTeam1 and
    // PauseWeiter were moved above, and Escape finds Abbruch, which this test never assigns.
    const struct {
        QKeyCombination pressed;
        std::optional<TAerokickAction> action;
    } cases[] = {
        {QKeyCombination(Qt::Key_S), TAerokickAction::StartAbbruch},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_S), TAerokickAction::StartAbbruch},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_S), std::nullopt},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_1), TAerokickAction::TorTeam1},
        {QKeyCombination(Qt::Key_1), TAerokickAction::TorTeam1},
        {QKeyCombination(Qt::Key_X), std::nullopt},
        {QKeyCombination(Qt::Key_PageDown), TAerokickAction::TorTeam2},
        {QKeyCombination(Qt::Key_P), std::nullopt},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_P), TAerokickAction::PauseWeiter},
        {QKeyCombination(Qt::Key_Backspace), TAerokickAction::Rueckgaengig},
        {QKeyCombination(Qt::Key_Escape), TAerokickAction::Abbruch},
        {QKeyCombination(Qt::Key_Tab), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.ActionOf(c.pressed), c.action) << QKeySequence(c.pressed).toString().toStdString();
}

// The name labels the instance, text is written verbatim as the file, and check asserts on the
// object loaded from it.
struct BadFile {
    const char *name;
    QByteArray text;
    std::function<void(TAerokickSettings &)> check;
};
// Lets gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const BadFile &c, std::ostream *os) { *os << c.name; }

class SettingsBadFile : public Settings, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsBadFile, FallsBackToTheDefaultsOfThoseEntries)
{
    // The file must exist before construction, since the constructor does the reading.
    Write(GetParam().text);
    TAerokickSettings s(Ini());
    GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFile,
    ::testing::Values(
        BadFile{"NegativeLength", "[General]\nSatzlaenge=-5\nTon\\Lautstaerke=40\n",
                [](TAerokickSettings &s) {
                    // Each entry falls back alone: the bad length goes back to its default while
                    // the valid volume in the same file is kept.
                    EXPECT_EQ(s.SetLengthMillis(), 180000);
                    EXPECT_EQ(s.Volume(), 40) << "the good entry stays";
                }},
        BadFile{"LengthNotOfTheChoice", "[General]\nSatzlaenge=90000\n",
                [](TAerokickSettings &s) { EXPECT_EQ(s.SetLengthMillis(), 180000); }},
        BadFile{"UnknownKey", "[Tasten]\nTorTeam1=Strg+Foo\nTorTeam2=F7\n",
                [](TAerokickSettings &s) {
                    // An unparsable key falls back while the valid F7 next to it is taken.
                    EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X));
                    EXPECT_EQ(s.Key(TAerokickAction::TorTeam2), QKeySequence(Qt::Key_F7));
                }},
        BadFile{"AKeyOfTheMenu", "[Tasten]\nTorTeam1=F2\nTorTeam2=Ctrl+Z\n",
                [](TAerokickSettings &s) {
                    EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X));
                    EXPECT_EQ(s.Key(TAerokickAction::TorTeam2), QKeySequence(Qt::Key_M));
                }},
        BadFile{"TwoKeysInOneEntry", "[Tasten]\nTorTeam1=\"A, B\"\n",
                [](TAerokickSettings &s) { EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X)); }},
        BadFile{"OneKeyForTwoActions", "[Tasten]\nTorTeam1=S\nPauseWeiter=F9\n",
                [](TAerokickSettings &s) {
                    // S is already StartAbbruch's default, so TorTeam1 cannot take it from the
                    // file.
                    EXPECT_EQ(s.Key(TAerokickAction::TorTeam1), QKeySequence(Qt::Key_X));
                    EXPECT_EQ(s.Key(TAerokickAction::PauseWeiter), QKeySequence(Qt::Key_P));
                }},
        BadFile{"OutOfRange",
                "[Ton]\nLautstaerke=150\nAus=vielleicht\n[Zuschauer]\nBildschirm=-7\n[Live]\nPort=80\nToken=abc\n"
                "[General]\nSprache=fr\n",
                [](TAerokickSettings &s) {
                    // A volume above 100, a non-boolean mute, a negative screen, port 80 and an
                    // unknown language each give their default.
                    EXPECT_EQ(s.Volume(), 100);
                    EXPECT_FALSE(s.Muted());
                    EXPECT_EQ(s.AudienceScreen(), -1);
                    EXPECT_EQ(s.LivePort(), 8765);
                    EXPECT_EQ(s.Language(), "");
                    // A token of the wrong form is replaced by a new 32-character one, not kept.
                    EXPECT_NE(s.LiveToken(), "abc");
                    EXPECT_EQ(s.LiveToken().size(), 32);
                }},
        BadFile{"BinaryGarbage", QByteArray("\x00\xff\xfe[\x01=\x02\n\xc3(", 10),
                [](TAerokickSettings &s) {
                    EXPECT_EQ(s.SetLengthMillis(), 180000);
                    EXPECT_EQ(s.Key(TAerokickAction::StartAbbruch), QKeySequence(Qt::Key_S));
                }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Settings, AnUnwritablePlaceNeverStopsTheProgram)
{
    // A regular file where the folder should be: no user, root included, can write below it.
    Write("kein Ordner");
    // The parent of this path is a regular file, so nothing can be created below it.
    TAerokickSettings s(Ini() + "/aerokick.ini");
    s.SetSetLengthMillis(60000);
    // Sync reports the failed write with false instead of throwing or exiting.
    EXPECT_FALSE(s.Sync());
    // The value set in this run is still served from memory.
    EXPECT_EQ(s.SetLengthMillis(), 60000) << "kept in memory for this run";
}

} // namespace

// Only a regular file of sane size is read as settings: a FIFO, a folder or a huge file in its
// place gives the defaults at once, says why in one line, and is left as it was.
TEST_F(Settings, AnythingButASaneRegularFileGivesTheDefaultsAndStaysUntouched)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"fifo", [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"folder", [](const QString &p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        {"huge",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Each line is 20 + 1024 + 1 = 1045 bytes, and 2100 of them make about 2.2 MB. The
             // line also holds TorTeam1=q, so getting TorTeam1's default back below proves the
             // content was never read.
             const QByteArray line = "[Tasten]\nTorTeam1=q\n" + QByteArray(1024, '#') + "\n";
             for (int i = 0; i < 2100; ++i)
                 f.write(line);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fDir.filePath(QString("aerokick-%1.ini").arg(c.name));
        c.make(path);
        const QFileInfo before(path);
        // Construction runs on another thread, so a FIFO whose open blocks waiting for a writer
        // cannot hang the test beyond the 10 s wait.
        auto made = std::async(std::launch::async, [&] {
            auto s = std::make_unique<TAerokickSettings>(path);
            EXPECT_EQ(s->Key(TAerokickAction::TorTeam1), TAerokickSettings::DefaultKey(TAerokickAction::TorTeam1));
            // The notice must name the offending path.
            EXPECT_TRUE(s->Notice().contains(path)) << s->Notice().toStdString();
            // A change is made before destruction, so a settings object that had read the file
            // would try to write it back.
            s->SetSetLengthMillis(60000);
            s.reset(); // would write back a file it had read
            return true;
        });
        if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked opening go before failing.
            QFile writer(path);
            (void)writer.open(QIODevice::WriteOnly);
            // The lambda holds references to path and c on this frame, so the thread must finish
            // before FAIL returns.
            made.wait();
            FAIL() << "the settings file blocked the start";
        }
        EXPECT_TRUE(made.get());
        const QFileInfo after(path);
        // Size, modification time and kind are compared with the snapshot taken before, to show
        // the entry was left as it was.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        EXPECT_EQ(after.isDir(), before.isDir());
    }
}
