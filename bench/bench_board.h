// A scoreboard for the window benchmarks: the real window on a controller with silent seams, two
// stored teams and a set under way, its lights green and no real ticks.
#pragma once

#include "AerokickMainFrm.h"

#include "bench_seams.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

struct TBenchBoard {
    QTemporaryDir dir;
    CwdScope cwd{dir.path()};
    std::shared_ptr<NoTicks> ticks = std::make_shared<NoTicks>();
    std::shared_ptr<NoSound> sound = std::make_shared<NoSound>();
    TMatchController match{std::make_unique<TSoccerManager>(), ticks, sound};
    TAerokickMainDlg dlg{TAerokickServices{ticks, sound, std::make_shared<NoDialogs>()}, &match};

    // Two stored teams and a set under way, its lights green.
    TBenchBoard()
    {
        for (int n = 1; n <= 2; ++n) {
            TTeam *t = n == 1 ? match.Soccer().GetTeam1() : match.Soccer().GetTeam2();
            t->SetTeamName(n == 1 ? "Adler" : QString::fromUtf8("Bären"));
            t->SetTeamFarbe(n == 1 ? 0xFFFFD700 : 0xFF228B22);
            match.Soccer().SaveTeam(t, true);
            match.ShowTeam(n);
        }
        dlg.show();
        match.Command(TMatchCommand::Start);
        for (int i = 0; i < 4; ++i)
            match.TimerCountDownTimer();
        match.Timer()->stop(); // no real ticks while measuring
        QCoreApplication::processEvents();
    }
};
