// Match records, their lists and the rules by which the manager moves a match through its sets.
#include "AerokickObjects.h"
#include "AerokickColors.h"
#include "AerokickDB.h"

#include <QSqlDatabase>
#include <QStringList>
#include <cmath>
#include <limits>

// Marked for the translation tools under the TSoccerManager context; the text itself stays
// untranslated here.
const char *const cDeletedTeamName = QT_TRANSLATE_NOOP("TSoccerManager", "(gelöschtes Team)");

namespace AerokickRow {

// Null or invalid gives 0, a double is cut toward zero, and text is trimmed and parsed, so " 42 "
// gives 42 while "4.5" or "x" give 0.
qint64 ReadInt64(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::ULongLong:
        return static_cast<qint64>(v.toULongLong());
    case QMetaType::Double: {
        double d = v.toDouble();
        // Bounds just inside the qint64 range keep the cast defined; NaN, infinities and larger
        // values give 0.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return 0;
        return static_cast<qint64>(std::trunc(d));
    }
    default: {
        bool ok = false;
        qint64 r = v.toString().trimmed().toLongLong(&ok);
        return ok ? r : 0;
    }
    }
}

int ReadInt32(const QVariant &v)
{
    qint64 r = ReadInt64(v);
    // Out of int range gives 0, not cut-off bits: 3000000000 reads as 0.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(r);
}

bool ReadBool(const QVariant &v)
{
    // Text "true" in any case is true; other text goes through ReadInt64, so "false" gives false
    // and "2" true.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (s.compare("true", Qt::CaseInsensitive) == 0)
            return true;
    }
    return ReadInt64(v) != 0;
}

QString ReadText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace AerokickRow

using namespace AerokickRow;

// ---- TTeam ----

void TTeam::AssignObj(const TTeam &aTeam)
{
    fId = aTeam.fId;
    fTeamName = aTeam.fTeamName;
    fTeamFarbe = aTeam.fTeamFarbe;
}

void TTeam::AssignDS(const QSqlRecord &ds, TAlphaColor DefaultColor)
{
    // A column missing from the record gives an invalid QVariant, read as id 0 and an empty name.
    AssignValues(ds.value("ID"), ds.value("TeamName"), ds.value("TeamFarbe"), DefaultColor);
}

void TTeam::AssignValues(const QVariant &id, const QVariant &name, const QVariant &farbe, TAlphaColor DefaultColor)
{
    const TAlphaColor color = AerokickColors::FromStored(farbe);
    fId = ReadInt64(id);
    fTeamName = ReadText(name);
    // A stored colour that FromStored turns into 0 falls back to DefaultColor.
    fTeamFarbe = color != 0 ? color : DefaultColor;
}

// ---- TErgebnis ----

void TErgebnis::Init()
{
    fId = fMatchId = fTeamId = -1;
    fRunde1 = fRunde2 = fRunde3 = fRunde4 = 0;
}

int *TErgebnis::RundePtr(int runde)
{
    // Sets 1 to 4 only; any other number gives nullptr, which every caller in this file checks or
    // never passes.
    switch (runde) {
    case 1: return &fRunde1;
    case 2: return &fRunde2;
    case 3: return &fRunde3;
    case 4: return &fRunde4;
    default: return nullptr;
    }
}

int TErgebnis::Summe() const
{
    return CheckedAdd(CheckedAdd(CheckedAdd(fRunde1, fRunde2), fRunde3), fRunde4);
}

// ---- TMatch ----

TMatch::TMatch() : TMatch(FromRow{})
{
    // Delegates for the empty fields, then takes date and time from AerokickTime::Now, so a test's
    // provider places the match on its chosen day.
    const QDateTime now = AerokickTime::Now();
    fDatum = AerokickTime::DateToDays(now.date());
    fUhrzeit = AerokickTime::TimeToFraction(now.time());
}

TMatch::TGoals TMatch::Goals() const
{
    TGoals goals{};
    for (int t = 0; t < 2; ++t)
        for (int set = 1; set <= 4; ++set)
            goals[size_t(t)][size_t(set - 1)] = *fErgebnisse.Items(t)->RundePtr(set);
    return goals;
}

void TMatch::SetGoals(const TGoals &goals)
{
    for (int t = 0; t < 2; ++t)
        for (int set = 1; set <= 4; ++set)
            *fErgebnisse.Items(t)->RundePtr(set) = goals[size_t(t)][size_t(set - 1)];
}

// Only 1 or 2; the first call on a team not yet set marks its bit in fTeamSet and gives it
// cColorRed for team 1 or cColorBlue for team 2.
TTeam *TMatch::GetTeam(int idx)
{
    if (idx != 1 && idx != 2)
        return nullptr;
    TTeam &team = fTeams[idx - 1];
    if (!HasTeam(idx)) {
        fTeamSet |= quint8(1u << (idx - 1));
        team.SetTeamFarbe(idx == 1 ? cColorRed : cColorBlue);
    }
    return &team;
}

void TMatch::ResetTeam(int idx)
{
    fTeams[idx - 1] = TTeam();
    fTeamSet &= quint8(~(1u << (idx - 1)));
}

TDateTime TMatch::GetAsDateTime() const
{
    // Whole days of fDatum plus the fraction of fUhrzeit: 45691.0 and 0.5 give 45691.5.
    return std::trunc(fDatum) + (fUhrzeit - std::trunc(fUhrzeit));
}

void TMatch::IncTore(int index)
{
    // No goal is counted when the current set is outside 1 to 4.
    if (int *p = fErgebnisse.Items(index)->RundePtr(fAktRunde))
        *p = CheckedAdd(*p, 1);
}

void TMatch::IncErgebnisTeam1() { IncTore(0); }
void TMatch::IncErgebnisTeam2() { IncTore(1); }

void TMatch::incRunde(bool isGoldenRound)
{
    // An unfinished match moves on from set 1 to 3 and is marked finished at set 3 instead of
    // moving on; a finished match moves only with a golden round, straight to set 4.
    if (!fFertig) {
        if (fAktRunde >= 3)
            fFertig = true;
        else
            fAktRunde = CheckedAdd(fAktRunde, 1);
    } else if (isGoldenRound) {
        fAktRunde = 4;
    }
}

void TMatch::ResetToreFromRound()
{
    for (int i = 0; i < 2; ++i)
        if (int *p = fErgebnisse.Items(i)->RundePtr(fAktRunde))
            *p = 0;
}

void TMatch::AssignDS(const QSqlRecord &ds)
{
    const QVariant columns[] = {ds.value("Id"), ds.value("Datum"), ds.value("Uhrzeit"),
                                ds.value("Team1ID"), ds.value("Team2ID"), ds.value("Fertig")};
    AssignValues(columns);
}

void TMatch::AssignValues(const QVariant *c)
{
    fId = ReadInt64(c[0]);
    // Datum keeps whole days and Uhrzeit only the fraction; unreadable text gives day zero and
    // midnight.
    fDatum = std::trunc(AerokickTime::ParseDateText(ReadText(c[1])));
    const TDateTime t = AerokickTime::ParseTimeText(ReadText(c[2]));
    fUhrzeit = t - std::trunc(t);
    // Both team bits are set, so GetTeam returns these teams as loaded instead of giving them
    // default colours.
    fTeamSet = 3;
    fTeams[0].fId = ReadInt64(c[3]);
    fTeams[1].fId = ReadInt64(c[4]);
    fFertig = ReadBool(c[5]);
}

void TMatch::AssignErgebnis(int Index, const QSqlRecord &ds)
{
    const QVariant columns[] = {ds.value("ID"), ds.value("TeamID"), ds.value("Runde1"),
                                ds.value("Runde2"), ds.value("Runde3"), ds.value("Runde4")};
    AssignErgebnisValues(Index, columns);
}

void TMatch::AssignErgebnisValues(int Index, const QVariant *c)
{
    TErgebnis *e = fErgebnisse.Items(Index);
    e->fId = ReadInt64(c[0]);
    // The match id comes from fId, so AssignValues must run before this.
    e->fMatchId = fId;
    e->fTeamId = ReadInt64(c[1]);
    e->fRunde1 = ReadInt32(c[2]);
    e->fRunde2 = ReadInt32(c[3]);
    e->fRunde3 = ReadInt32(c[4]);
    e->fRunde4 = ReadInt32(c[5]);
}

// ---- Lists ----

TTeam *TListOfTeams::GetTeamById(qint64 TeamId) const
{
    for (const auto &t : fItems)
        if (t->Id() == TeamId)
            return t.get();
    return nullptr;
}

TMatch *TListOfMatch::GetMatchById(qint64 MatchId) const
{
    for (const auto &m : fItems)
        if (m->Id() == MatchId)
            return m.get();
    return nullptr;
}

void TListOfMatch::SortByDateTime()
{
    struct Keyed {
        qint64 day;
        qint64 ms;
        qint64 id;
        std::unique_ptr<TMatch> match;
    };
    // The keys once per match, not once per comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(fItems.size());
    // The matches are moved out of fItems, which holds empty pointers until the loop at the end
    // puts them back.
    for (auto &m : fItems) {
        const qint64 day = static_cast<qint64>(std::trunc(m->Datum()));
        const qint64 ms = AerokickTime::FractionToMillis(m->Uhrzeit());
        const qint64 id = m->Id();
        keyed.push_back({day, ms, id, std::move(m)});
    }
    // Whole day, then the time in milliseconds, then id: two matches at 09:05:03.007 on one day
    // are ordered by id, and stable_sort keeps equal ids in their old order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.day != b.day)
            return a.day < b.day;
        if (a.ms != b.ms)
            return a.ms < b.ms;
        return a.id < b.id;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        fItems[i] = std::move(keyed[i].match);
}

// ---- TSoccerManager ----

TSoccerManager::TSoccerManager(TOpen open)
{
    // TOpen::Now opens the file in the constructor; otherwise the file stays closed until
    // OpenDatabase.
    fDBManager = std::make_unique<TAerokickDBManager>(open == TOpen::Now);
    fTeams = std::make_unique<TListOfTeams>();
    fMatches = std::make_unique<TListOfMatch>();
}

void TSoccerManager::OpenDatabase() { fDBManager->Open(); }

TSoccerManager::~TSoccerManager()
{
    // The raw pointer to the current match is cleared before the list that owns the match, and the
    // database manager goes last.
    fAktMatch = nullptr;
    fTeams.reset();
    fMatches.reset();
    fDBManager.reset();
}

TMatch *TSoccerManager::GetMatch()
{
    // The first call creates a match with the current date and time, adds it to the list and makes
    // it current.
    if (!fAktMatch)
        fAktMatch = fMatches->Add(std::make_unique<TMatch>());
    return fAktMatch;
}

TTeam *TSoccerManager::GetTeam1() { return GetMatch()->GetTeam(1); }
TTeam *TSoccerManager::GetTeam2() { return GetMatch()->GetTeam(2); }

TErgebnis *TSoccerManager::GetErgebnis(int idx)
{
    TMatch *m = GetMatch();
    if (idx == 1 || idx == 2)
        return m->Ergebnisse().Items(idx - 1);
    return nullptr;
}

int TSoccerManager::GetRundenErgebnis(int idx)
{
    TErgebnis *e = GetErgebnis(idx);
    if (!e)
        return 0;
    const int *p = e->RundePtr(GetAktRunde());
    return p ? *p : 0;
}

int TSoccerManager::GetAktErgebnis(int idx)
{
    TErgebnis *e = GetErgebnis(idx);
    return e ? e->Summe() : 0;
}

int TSoccerManager::GetAktRunde() { return GetMatch()->AktRunde(); }

QSqlDatabase TSoccerManager::Connextion() const { return GetDBConnection(); }
QSqlDatabase TSoccerManager::GetDBConnection() const { return fDBManager->Connection(); }
bool TSoccerManager::GetHasDBConnection() const { return fDBManager->HasConnection(); }
bool TSoccerManager::GetMatchFertig() const { return fAktMatch && fAktMatch->Fertig(); }

void TSoccerManager::IncErgebnisTeam1()
{
    if (fAktMatch)
        fAktMatch->IncErgebnisTeam1();
}

void TSoccerManager::IncErgebnisTeam2()
{
    if (fAktMatch)
        fAktMatch->IncErgebnisTeam2();
}

void TSoccerManager::ResetToreFromRound()
{
    if (fAktMatch)
        fAktMatch->ResetToreFromRound();
}

void TSoccerManager::decRunde()
{
    // Never below set 1 and never on a finished match.
    if (!fAktMatch || fAktMatch->Fertig() || fAktMatch->fAktRunde <= 1)
        return;
    fAktMatch->fAktRunde -= 1;
}

void TSoccerManager::incRunde(bool isGoldenRound)
{
    // Unfinished: the next set, or finished after set 3, then saved; finished in set 4: only
    // saved; finished in set 3 with a golden round: set 4, not yet saved, and the next call saves
    // it.
    TMatch *m = GetMatch();
    if (!m->Fertig()) {
        m->incRunde(false);
        SaveMatch();
    } else if (m->AktRunde() == 4) {
        SaveMatch();
    } else if (isGoldenRound && m->AktRunde() == 3) {
        m->incRunde(true);
    }
}

void TSoccerManager::CloseMatch()
{
    if (!fAktMatch)
        return;
    fAktMatch->fFertig = true;
    SaveMatch();
}

void TSoccerManager::MakeNewMatch()
{
    // GetMatch may first create a match; only the teams the old match has set are copied, with id,
    // name and colour, and the old match stays in the list.
    TMatch *old = GetMatch();
    auto fresh = std::make_unique<TMatch>();
    for (int idx = 1; idx <= 2; ++idx) {
        if (old->HasTeam(idx))
            fresh->GetTeam(idx)->AssignObj(*old->GetTeam(idx));
    }
    fAktMatch = fMatches->Add(std::move(fresh));
}

bool TSoccerManager::SetAktMatchById(qint64 MatchId)
{
    // An unknown id leaves no current match; the next GetMatch then creates a fresh one.
    fAktMatch = fMatches->GetMatchById(MatchId);
    return fAktMatch != nullptr;
}

QString StrafStossText(const std::vector<TStrafStoss> &shots)
{
    QStringList parts;
    for (const TStrafStoss &s : shots)
        parts << QStringLiteral("Set %1: %2:%3").arg(s.Runde).arg(s.Tore1).arg(s.Tore2);
    return parts.join(QStringLiteral(", "));
}

void TSoccerManager::AddStrafStoss(int aRunde, int aTore1, int aTore2)
{
    // Id -1, appended to the current match's list only; nothing is stored here.
    GetMatch()->fStrafStoesse.push_back({-1, aRunde, aTore1, aTore2});
}

void TSoccerManager::UndoStrafStoss(int aAktRunde, int aTore1, int aTore2)
{
    TMatch *m = GetMatch();
    // The goals go into the set that is current before aAktRunde is applied; an aAktRunde outside
    // 1 to 4 leaves the set as it is.
    if (int *p = m->Ergebnisse().Items(0)->RundePtr(m->AktRunde()))
        *p = aTore1;
    if (int *p = m->Ergebnisse().Items(1)->RundePtr(m->AktRunde()))
        *p = aTore2;
    if (aAktRunde >= 1 && aAktRunde <= 4)
        m->fAktRunde = aAktRunde;
}
