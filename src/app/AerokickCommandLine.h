// Command-line forms that run without a window (for the tournament desk's scripts).
#pragma once

#include <QCommandLineOption>

#include <optional>

class QCommandLineParser;

// "--export-csv YEAR FILE": writes the year's finished matches; "--tournament-pdf ID FILE" and
// "--standings-csv ID FILE": a tournament's sheet and its tables. Returns the exit status (0; 3 no
// database or it cannot be opened; 4 the file cannot be written; 64 wrong arguments or an ID that
// names no tournament); nothing when the arguments ask for the window.
std::optional<int> RunCommandLineExport(int argc, char **argv);

// The window's options, added to the parser.
struct TWindowOptions {
    QCommandLineOption audienceScreen;
    QCommandLineOption livePort;
};
TWindowOptions AddWindowOptions(QCommandLineParser &options);

// "--help" or "--version" (or -h, -v): printed and the exit status returned, without a display,
// so a script on a machine with no screen can ask; nothing for other arguments.
std::optional<int> RunCommandLineInfo(int argc, char **argv);
