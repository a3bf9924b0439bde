#include "app/UDBClassInit.h"
#include "base/USysInfo.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#ifdef TESSALINE_TEST_WIDGETS
#include <QApplication>
#endif

// Each test program runs with its own throw-away home, so that no test touches the real user's
// settings, application data or documents.
int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tessaline-test-XXXXXX"));
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (homePath + "/Documents").constData(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    // Values given from outside win.
    setenv("TESSALINE_SOURCE_DIR", TESSALINE_SOURCE_DIR, 0);
    setenv("TESSALINE_FIXTURE_DIR", TESSALINE_FIXTURE_DIR, 0);

#ifdef TESSALINE_TEST_WIDGETS
    // Also when CTest lists the tests, which it does without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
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
