// The match model: teams, matches, per-team set results and the match manager.
#pragma once

#include "AerokickDateTime.h"
#include "AerokickErrors.h"

#include <QSqlRecord>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAerokickDBManager;
class QSqlDatabase;

constexpr TAlphaColor cColorRed = 0xFFFF0000;
constexpr TAlphaColor cColorBlue = 0xFF0000FF;
constexpr TAlphaColor cColorBlack = 0xFF000000;

// Shown for a team whose row was deleted after its matches were stored.
extern const char *const cDeletedTeamName;

// Lenient readers for rows that another program may have written.
namespace AerokickRow {
int ReadInt32(const QVariant &v);      // NULL, text or values beyond 32 bits read as 0
qint64 ReadInt64(const QVariant &v);   // NULL or unreadable read as 0
bool ReadBool(const QVariant &v);
QString ReadText(const QVariant &v);
} // namespace AerokickRow

// An ordered list that owns its elements.
template <typename T>
class TObjectList {
public:
    int Count() const { return static_cast<int>(fItems.size()); }
    T *Items(int i) const
    {
        if (i < 0 || i >= Count())
            throw EArgumentOutOfRange(i);
        return fItems[static_cast<size_t>(i)].get();
    }
    T *operator[](int i) const { return Items(i); }
    T *Add(std::unique_ptr<T> item)
    {
        fItems.push_back(std::move(item));
        return fItems.back().get();
    }
    void Delete(int i)
    {
        Items(i);
        ++fRemovals;
        fItems.erase(fItems.begin() + i);
    }
    int IndexOf(const T *item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (fItems[static_cast<size_t>(i)].get() == item)
                return i;
        return -1;
    }
    void Clear()
    {
        ++fRemovals;
        fItems.clear();
    }
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }
    // Counts the removals: a pointer into the list taken before is good while it is unchanged.
    quint64 Removals() const { return fRemovals; }

protected:
    std::vector<std::unique_ptr<T>> fItems;
    quint64 fRemovals = 0;
};

// Held by value in every match: a name is shared with the team it was read from, not copied.
class TTeam {
public:
    TTeam() = default;

    qint64 Id() const { return fId; }
    QString TeamName() const { return fTeamName; }
    void SetTeamName(const QString &name) { fTeamName = name; }
    TAlphaColor TeamFarbe() const { return fTeamFarbe; }
    void SetTeamFarbe(TAlphaColor c) { fTeamFarbe = c; }

    void AssignObj(const TTeam &aTeam);
    void AssignDS(const QSqlRecord &ds, TAlphaColor DefaultColor);
    // The same from the column values (a missing column is an invalid QVariant).
    void AssignValues(const QVariant &id, const QVariant &name, const QVariant &farbe, TAlphaColor DefaultColor);

private:
    friend class TSoccerManager;
    friend class TMatch;
    qint64 fId = -1;
    QString fTeamName;
    TAlphaColor fTeamFarbe = cColorBlack;
};

class TErgebnis {
public:
    TErgebnis() { Init(); }
    void Init();

    qint64 Id() const { return fId; }
    qint64 MatchId() const { return fMatchId; }
    qint64 TeamId() const { return fTeamId; }
    int Runde1() const { return fRunde1; }
    int Runde2() const { return fRunde2; }
    int Runde3() const { return fRunde3; }
    int Runde4() const { return fRunde4; }
    void SetRunde1(int v) { fRunde1 = v; }
    void SetRunde2(int v) { fRunde2 = v; }
    void SetRunde3(int v) { fRunde3 = v; }
    void SetRunde4(int v) { fRunde4 = v; }
    // The count of set 1..4, or nullptr for any other set number.
    int *RundePtr(int runde);
    int Summe() const;

private:
    friend class TSoccerManager;
    friend class TMatch;
    qint64 fId, fMatchId, fTeamId;
    int fRunde1, fRunde2, fRunde3, fRunde4;
};

// A match's two results, team 1's first, held in the match itself.
class TListOfErgebnisse {
public:
    int Count() const { return 2; }
    TErgebnis *Items(int i) const
    {
        if (i < 0 || i >= Count())
            throw EArgumentOutOfRange(i);
        return const_cast<TErgebnis *>(&fItems[size_t(i)]);
    }
    TErgebnis *operator[](int i) const { return Items(i); }

private:
    std::array<TErgebnis, 2> fItems;
};

// A penalty shot as it was played: its set (1 to 4) and the goals of team 1 and team 2 in it,
// which the set's result also holds.
struct TStrafStoss {
    qint64 Id = -1;
    int Runde = 0;
    int Tore1 = 0;
    int Tore2 = 0;
    bool operator==(const TStrafStoss &) const = default;
};
// "Set 3: 0:1, Set 4: 1:0"; empty without one.
QString StrafStossText(const std::vector<TStrafStoss> &shots);

// A year holds hundreds of thousands of matches: everything a match has lives in one allocation.
class TMatch {
public:
    TMatch();
    // A match read from the file: no need to ask the clock for a date the row overwrites.
    struct FromRow {};
    explicit TMatch(FromRow) {}

    qint64 Id() const { return fId; }
    TDateTime Datum() const { return fDatum; }
    TDateTime Uhrzeit() const { return fUhrzeit; }
    TTeam *GetTeam(int idx);
    TTeam *Team1() { return GetTeam(1); }
    TTeam *Team2() { return GetTeam(2); }
    bool HasTeam(int idx) const { return (idx == 1 || idx == 2) && (fTeamSet & (1u << (idx - 1))) != 0; }
    TListOfErgebnisse &Ergebnisse() { return fErgebnisse; }
    // Goals by team (team 1 first) and set 1 to 4.
    using TGoals = std::array<std::array<int, 4>, 2>;
    TGoals Goals() const;
    void SetGoals(const TGoals &goals);
    // Its penalty shots, in the order played; those of a file from before the table are unknown.
    const std::vector<TStrafStoss> &StrafStoesse() const { return fStrafStoesse; }
    int AktRunde() const { return fAktRunde; }
    bool Fertig() const { return fFertig; }

    TDateTime GetAsDateTime() const;
    void IncErgebnisTeam1();
    void IncErgebnisTeam2();
    void incRunde(bool isGoldenRound);
    void ResetToreFromRound();

    void AssignDS(const QSqlRecord &ds);
    void AssignErgebnis(int Index, const QSqlRecord &ds);
    // The same from column values, in the order ID, Datum, Uhrzeit, Team1ID, Team2ID, Fertig and
    // ID, TeamID, Runde1..Runde4.
    void AssignValues(const QVariant *matchColumns);
    void AssignErgebnisValues(int Index, const QVariant *ergebnisColumns);

private:
    friend class TSoccerManager;
    void IncTore(int index);
    // Team idx as never set: GetTeam gives it back with its side's colour.
    void ResetTeam(int idx);
    qint64 fId = -1;
    TDateTime fDatum = 0;
    TDateTime fUhrzeit = 0;
    TTeam fTeams[2];
    TListOfErgebnisse fErgebnisse;
    std::vector<TStrafStoss> fStrafStoesse;
    int fAktRunde = 1;
    bool fFertig = false;
    // Bit 0 team 1, bit 1 team 2: set once the team was asked for or read.
    quint8 fTeamSet = 0;
};

class TListOfTeams : public TObjectList<TTeam> {
public:
    TTeam *GetTeamById(qint64 TeamId) const;
};

class TListOfMatch : public TObjectList<TMatch> {
public:
    friend class TSoccerManager; // a year's load merges its matches in
    TMatch *GetMatchById(qint64 MatchId) const;
    void SortByDateTime();
};

// The flow of a set under way that the match does not hold; stored with it so that a restart
// after a crash can continue the set.
struct TLaufenderSatz {
    enum TModus { Regulaer = 0, GoldenesTor = 1, StrafStoss = 2 };
    int Modus = Regulaer;
    qint64 RestMillis = 0;
    // What giving a penalty up puts back: the set it was played on and that set's goals before it.
    int StrafStossRunde = 0;
    int StrafStossTore1 = 0;
    int StrafStossTore2 = 0;
    bool operator==(const TLaufenderSatz &) const = default;
};

// A match as the model and the file held it at one moment; putting it back also takes back the
// rows stored since (an undone set end).
struct TMatchSnapshot {
    qint64 MatchId = -1;
    qint64 ErgebnisId[2]{-1, -1};
    int Tore[2][4]{};
    int AktRunde = 1;
    bool Fertig = false;
    // What the rows held, which is less than the model while a set runs. Read only for a
    // snapshot with rows: between two stores (a goal) the rows do not change.
    bool WithRows = true;
    int StoredTore[2][4]{};
    bool StoredFertig = false;
    std::vector<TStrafStoss> StrafStoesse;
    // The newest penalty row the file held for the match (-1: none); undo removes those after it.
    qint64 StoredStrafStossId = -1;
};

class TSoccerManager {
public:
    enum class TOpen { Now, Later };
    // Later: the database file is opened by OpenDatabase(), so a window can show first.
    explicit TSoccerManager(TOpen open = TOpen::Now);
    // Opens the file if it was left for later; does nothing once done.
    void OpenDatabase();
    virtual ~TSoccerManager();
    TSoccerManager(const TSoccerManager &) = delete;
    TSoccerManager &operator=(const TSoccerManager &) = delete;

    TTeam *Team1() { return GetTeam1(); }
    TTeam *Team2() { return GetTeam2(); }
    TTeam *GetTeam1();
    TTeam *GetTeam2();
    TErgebnis *Ergebnis1() { return GetErgebnis(1); }
    TErgebnis *Ergebnis2() { return GetErgebnis(2); }
    TErgebnis *GetErgebnis(int idx);
    int AktErgebnisTeam1() { return GetAktErgebnis(1); }
    int AktErgebnisTeam2() { return GetAktErgebnis(2); }
    int GetAktErgebnis(int idx);
    TMatch *AktMatch() { return GetMatch(); }
    TMatch *GetMatch();
    int RundenErgebnisTeam1() { return GetRundenErgebnis(1); }
    int RundenErgebnisTeam2() { return GetRundenErgebnis(2); }
    int GetRundenErgebnis(int idx);
    int AktRunde() { return GetAktRunde(); }
    int GetAktRunde();
    QSqlDatabase Connextion() const;
    QSqlDatabase GetDBConnection() const;
    bool HasConnection() const { return GetHasDBConnection(); }
    bool GetHasDBConnection() const;
    bool Fertig() const { return GetMatchFertig(); }
    bool GetMatchFertig() const;
    TListOfMatch &Matches() { return *fMatches; }
    TListOfTeams &Teams() { return *fTeams; }
    TAerokickDBManager &DBManager() { return *fDBManager; }
    bool HasAktMatch() const { return fAktMatch != nullptr; }

    void IncErgebnisTeam1();
    void IncErgebnisTeam2();
    void ResetToreFromRound();
    void decRunde();
    void incRunde(bool isGoldenRound);
    void CloseMatch();
    void MakeNewMatch();
    bool SetAktMatchById(qint64 MatchId);
    // Puts back the set and goals an aborted penalty shot had changed; stores nothing.
    void UndoStrafStoss(int aAktRunde, int aTore1, int aTore2);
    // A penalty shot of the current match that has ended; its row goes with the match's next store.
    void AddStrafStoss(int aRunde, int aTore1, int aTore2);

    // Each store is one transaction: on an error nothing of it is stored and the model's IDs stay.
    void SaveTeam(TTeam *aTeam, bool asNewTeam);
    // A result without a row is stored under aMatch, or the current match when none is given.
    void SaveErgebnis(TErgebnis *Ergebnis, qint64 TeamId, TMatch *aMatch = nullptr);
    // Both teams' results of aMatch (a correction in the archive).
    void SaveErgebnisse(TMatch *aMatch);
    void DeleteTeam(qint64 aTeamId);
    void LoadMatches(int Year);

    // A year's load in steps, so a window stays responsive between them. It relies on nothing of
    // the lists between steps: teams may be deleted and matches stored or added meanwhile. The new
    // matches join the list, in its order, when the load ends; ended by an error or destroyed
    // before, it adds none (the list is sorted all the same). It must not outlive the manager.
    class TYearLoad {
    public:
        TYearLoad(TSoccerManager &soccer, int Year);
        ~TYearLoad();
        // Reads on until the load has ended (true) or budgetMs have passed (negative: no limit);
        // the clock is looked at every few hundred rows. An error ends the load and is raised.
        bool Step(qint64 budgetMs);
        bool Done() const;
        // Rows of the year's matches read so far, and how many there are (-1 until counted).
        int Read() const;
        int Total() const;

    private:
        class TState;
        std::unique_ptr<TState> d;
    };

    // The set under way, kept durably (one transaction); a set end's store removes it in its own
    // transaction, so a crash never offers a set that was already stored, nor loses one.
    void StoreLaufenderSatz(const TLaufenderSatz &satz);
    // Reads a kept set and makes its match the current one (teams by ID); nothing when none is kept.
    // A kept row the program could not have written (a set number, goals or time out of range, a
    // match that is not there or already finished) is deleted and raised as EAerokickDBError.
    std::optional<TLaufenderSatz> RestoreLaufenderSatz();
    // The kept set, without touching the model: for the question at start. Checked as above.
    struct TLaufenderSatzInfo {
        QString Team1, Team2;
        int Runde = 1;
        int Tore1 = 0, Tore2 = 0;
        TLaufenderSatz Satz;
    };
    std::optional<TLaufenderSatzInfo> PeekLaufenderSatz();
    void ClearLaufenderSatz();

    TMatchSnapshot Snapshot(bool withRows = true);
    // Puts the current match back to the snapshot, with rows the stored rows too, in one transaction.
    void RestoreSnapshot(const TMatchSnapshot &snap);

private:
    void SaveMatch();
    // Runs store in one transaction; on an error the match's and its results' IDs are put back.
    void StoreAtomically(TMatch *m, const std::function<void()> &store);
    void StoreMatchRow(TMatch *m);
    void StoreErgebnis(TErgebnis *Ergebnis, qint64 TeamId, TMatch *aMatch);
    bool LaufenderSatzTableExists();
    // Deletes the kept set, checked to be gone; in the caller's transaction.
    void DropLaufenderSatz();
    // A kept row that must not be continued is deleted and reported (raised), never applied.
    [[noreturn]] void DropBadLaufenderSatz(const QString &fault);
    void RestoreRows(const TMatchSnapshot &snap);
    int fLaufenderSatzTable = -1; // unknown, 0 no, 1 yes
    std::unique_ptr<TAerokickDBManager> fDBManager;
    std::unique_ptr<TListOfTeams> fTeams;
    std::unique_ptr<TListOfMatch> fMatches;
    TMatch *fAktMatch = nullptr;
};
