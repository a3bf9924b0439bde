#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "base/USysInfo.h"
#ifdef TESSALINE_TEST_WINDOWS
#include "workspace/UWindowMode.h"
#endif

#include <cstdlib>
#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef TESSALINE_TEST_WINDOWS
#include <QApplication>
#endif
#include <QDir>
#include <QTemporaryDir>

// Each test program runs with its own throw-away home, so that no test touches the real user's
// settings, application data or documents.
int main(int argc, char **argv) {
    const std::unique_ptr<QTemporaryDir> home = tessaline::test::UseThrowAwayHome();
    // Values given from outside win.
    setenv("TESSALINE_SOURCE_DIR", TESSALINE_SOURCE_DIR, 0);
    setenv("TESSALINE_FIXTURE_DIR", TESSALINE_FIXTURE_DIR, 0);

#ifdef TESSALINE_TEST_WINDOWS
    // Window tests run on the window mode's own application object, without a display unless one is
    // asked for (listing the tests at build time sets nothing).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tessaline::TWindowApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    // The program's locale, whatever the environment of the test run.
    tessaline::UseProgramLocale();
    // Every kind is known, as in the program itself: even the access layer's own tests reach their
    // providers by name.
    tessaline::InitDBClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
