// Shared test entry: a Qt application object exists for every test, headless by default.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>
#ifdef AEROKICK_TEST_WIDGETS
#include "AerokickApplication.h"
using TestApp = TAerokickApplication; // the program's own: escaped errors are caught as in production
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

// Leaks of system libraries that live as long as the process (font, bus and sound caches), not ours.
// Defined here, beside main(), so the linker always keeps it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libglib-2.0.so\n"
           "leak:libQt6DBus.so\n";
}

int main(int argc, char **argv)
{
    // gtest_discover_tests runs the binary without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The operator's settings stay out of reach: every run of a test, and each program it starts,
    // reads and writes a settings folder of its own.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
