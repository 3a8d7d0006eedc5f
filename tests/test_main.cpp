// Shared test entry: a Qt application object exists for every test, headless by default.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef AEROKICK_TEST_WIDGETS
#include "AerokickApplication.h"
using TestApp = TAerokickApplication; // the program's own: escaped errors are caught as in production
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    // gtest_discover_tests runs the binary without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
