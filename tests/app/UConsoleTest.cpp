/*
 * Tests RunConsoleCommand, which runs a shell command in a given folder, and IsPortListening,
 * checked against a live local TCP server.
 */
#include "app/UConsole.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

using namespace tessaline;
using tessaline::test::NewTempFolder;

TEST(Console, RunsInTheFolderAndMergesOutputAndErrors) {
    const QString folder = NewTempFolder(QStringLiteral("console"));
    const QString output =
        RunConsoleCommand(QStringLiteral("pwd; echo to-error 1>&2; printf 'Größe'"), folder);
    EXPECT_EQ(output, QDir(folder).canonicalPath() + QStringLiteral("\nto-error\nGröße"));
    EXPECT_EQ(RunConsoleCommand(QStringLiteral("cat"), folder), QString()) << "no input to wait for";
    EXPECT_EQ(RunConsoleCommand(QStringLiteral("echo x"), folder + QStringLiteral("/missing")), QString());
}

TEST(Console, PortIsListeningWhileAServerHoldsIt) {
    QTcpServer server;
    // Port 0 lets the system pick a free port. Once the server closes, that port no longer counts
    // as listening, and the out-of-range ports 0 and 70000 never do.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const int port = server.serverPort();
    EXPECT_TRUE(IsPortListening(port));
    server.close();
    EXPECT_FALSE(IsPortListening(port));
    EXPECT_FALSE(IsPortListening(0));
    EXPECT_FALSE(IsPortListening(70000));
}
