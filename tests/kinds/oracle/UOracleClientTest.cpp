/*
 * Checks how the Oracle client support finds tnsnames.ora aliases, the Oracle home and the loader
 * program. The fixture gives each test an empty folder of its own as ORACLE_HOME and removes
 * TNS_ADMIN, so a test sees only the files it writes. TearDown unsets both variables again. The
 * alias parsing itself needs no environment and runs without the fixture.
 */
#include "kinds/oracle/UOracleClient.h"

#include "LogonTestSupport.h"
#include "base/UTextFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The text mixes the cases the parser must handle: an alias continuing over several lines, a
// commented-out alias, a dotted name with another domain, and a lowercase name with .world and no
// blanks.
const QString TnsNames =
    QStringLiteral("# aliases of the test\r\n"
                   "ORCL.WORLD =\r\n"
                   "  (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = ora1)(PORT = 1521))\r\n"
                   "    (CONNECT_DATA = (SERVICE_NAME = orcl)))\r\n"
                   "  # OLD = (DESCRIPTION = (ADDRESS = (HOST = gone)))\r\n"
                   "SALES.EU = (DESCRIPTION = (ADDRESS = (HOST = ora2)))\r\n"
                   "hr-db2.world=(DESCRIPTION=(ADDRESS=(HOST=ora3)))\r\n");

// Points the Oracle environment at a folder for one test and restores it afterwards.
class OracleClient : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = NewTempFolder(QStringLiteral("oracle"));
        qputenv("ORACLE_HOME", m_home.toLocal8Bit());
        qunsetenv("TNS_ADMIN");
    }
    void TearDown() override {
        qunsetenv("ORACLE_HOME");
        qunsetenv("TNS_ADMIN");
    }
    QString m_home;
};

} // namespace

TEST(OracleClientAliases, NamesAtTheTopLevelWithoutTheWorldDomain) {
    // Only top-level names are kept, and the .world domain is dropped whatever its case, while a
    // domain such as .EU stays. Commented lines give no alias, and an empty text gives none.
    EXPECT_EQ(ParseTnsAliases(TnsNames), (QStringList{"ORCL", "SALES.EU", "hr-db2"}));
    EXPECT_EQ(ParseTnsAliases(QStringLiteral("A = (X = 1)\nB = (Y = 'open)\nC = ()")),
              (QStringList{"A", "B"}))
        << "the names before a malformed part stay";
    EXPECT_TRUE(ParseTnsAliases(QString()).isEmpty());
}

TEST_F(OracleClient, TnsNamesIsFoundInTnsAdminElseInTheHome) {
    // With no file found, GetTnsAliases still clears the list it is given. While TNS_ADMIN is
    // unset, the network/admin folder of the home is read. Once TNS_ADMIN is set, its file is read
    // instead.
    QStringList aliases{QStringLiteral("stale")};
    GetTnsAliases(aliases);
    EXPECT_TRUE(aliases.isEmpty()) << "no file, no aliases, and the list is cleared";

    QDir().mkpath(m_home + QStringLiteral("/network/admin"));
    WriteTextFile(QStringLiteral("HOME1 = (DESCRIPTION = ())"),
                  m_home + QStringLiteral("/network/admin/tnsnames.ora"));
    GetTnsAliases(aliases);
    EXPECT_EQ(aliases, QStringList{"HOME1"});

    const QString tnsAdmin = NewTempFolder(QStringLiteral("tns"));
    WriteTextFile(TnsNames, tnsAdmin + QStringLiteral("/tnsnames.ora"));
    qputenv("TNS_ADMIN", tnsAdmin.toLocal8Bit());
    EXPECT_EQ(GetTnsAdmin(), tnsAdmin);
    GetTnsAliases(aliases);
    EXPECT_EQ(aliases, (QStringList{"ORCL", "SALES.EU", "hr-db2"}));
}

TEST_F(OracleClient, TheLoaderIsLookedForInTheHome) {
    // An empty sqlldr file is enough to count, either directly in the home or in its bin folder;
    // with ORACLE_HOME unset the loader is not found.
    EXPECT_EQ(GetOracleHome(), m_home);
    EXPECT_FALSE(IsLoaderInstalled());
    WriteTextFile(QString(), m_home + QStringLiteral("/sqlldr"));
    EXPECT_TRUE(IsLoaderInstalled()) << "an Instant Client keeps its tools in its own folder";
    QFile::remove(m_home + QStringLiteral("/sqlldr"));
    QDir().mkpath(m_home + QStringLiteral("/bin"));
    WriteTextFile(QString(), m_home + QStringLiteral("/bin/sqlldr"));
    EXPECT_TRUE(IsLoaderInstalled());
    qunsetenv("ORACLE_HOME");
    EXPECT_FALSE(IsLoaderInstalled());
}

TEST_F(OracleClient, WithoutOracleHomeTheOracleOdbcDriversFolderServes) {
    // The driver manager learns where its drivers are listed once per process: ask a new one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The lambda body runs in a child process that points ODBCSYSINI at an odbcinst.ini whose
    // Oracle driver lies in the test's home folder. The home is then taken from the driver's
    // folder, and exit code 0 means it matched.
    EXPECT_EXIT(
        {
            const QString odbcFolder = NewTempFolder(QStringLiteral("odbc"));
            WriteTextFile(QStringLiteral("[Oracle 21 ODBC driver]\nDescription=Oracle ODBC driver\nDriver=") +
                              m_home + QStringLiteral("/libsqora.so.21.1\n"),
                          odbcFolder + QStringLiteral("/odbcinst.ini"));
            qputenv("ODBCSYSINI", odbcFolder.toLocal8Bit());
            qunsetenv("ORACLE_HOME");
            std::exit(GetOracleHome() == m_home ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Back in this process, without ORACLE_HOME, the home comes out empty.
    qunsetenv("ORACLE_HOME");
    EXPECT_EQ(GetOracleHome(), QString()) << "the usual drivers hold none for Oracle";
}
