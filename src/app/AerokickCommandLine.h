// Command-line forms that run without a window (for the tournament desk's scripts).
#pragma once

#include <optional>

// "--export-csv YEAR FILE": writes the year's finished matches and returns the exit status;
// nothing when the arguments ask for the window.
std::optional<int> RunCommandLineExport(int argc, char **argv);
