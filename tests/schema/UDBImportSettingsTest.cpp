/*
 * Tests of TDBImportSettings, a static reader of the [DBImport] and [TypeMap] sections of the
 * config INI that the SchemaTest fixture writes with WriteConfigIni. The values are read once and
 * then kept. A file removed later still answers until Load reads it again. TypeMapOverride looks
 * up a pair of source key and type name among lines of the form sourcekey.typename=type, and lines
 * it cannot use are reported as warnings to the global log.
 */
#include "schema/UDBImportSettings.h"

#include "SchemaTestSupport.h"
#include "log/ULog.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class DBImportSettings : public SchemaTest {};

} // namespace

TEST_F(DBImportSettings, WithoutConfigIniEverythingIsEmpty) {
    EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QString());
    EXPECT_FALSE(TDBImportSettings::HasTypeMapOverrides());
    EXPECT_EQ(TDBImportSettings::TypeMapOverride(QStringLiteral("mssql"), QStringLiteral("datetime2")),
              QString());
}

// The file is removed before anything is asked, so "clob" can only come from values already held.
// Only the explicit Load sees that the file is gone, and it empties both the default type and the
// overrides.
TEST_F(DBImportSettings, SettingsAreReadOnceUntilLoadedAgain) {
    WriteConfigIni("[DBImport]\r\nDefaultFieldType=clob\r\n[TypeMap]\r\nmssql.xml=clob\r\n");
    QFile::remove(GetConfigIniFileName());
    EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QStringLiteral("clob"));
    EXPECT_EQ(TDBImportSettings::TypeMapOverride(QStringLiteral("mssql"), QStringLiteral("xml")),
              QStringLiteral("clob"));
    TDBImportSettings::Load();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QString());
    EXPECT_FALSE(TDBImportSettings::HasTypeMapOverrides());
}

TEST_F(DBImportSettings, TypeMapLinesAreSourceKeyDotTypeName) {
    // The appender is attached only while WriteConfigIni runs, so the lines it catches are the
    // warnings issued while the [TypeMap] section is read.
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    WriteConfigIni("[TypeMap]\r\n"
                   "MsSql.DateTime2 = timestamp(7)\r\n"
                   "mssql.datetime2=date\r\n"
                   "postgres.double precision=binary_double\r\n"
                   "mssql.decimal(18,0)=number(18)\r\n"
                   "datetime2=timestamp\r\n"
                   ".xml=clob\r\n"
                   "mssql.=clob\r\n"
                   "mssql.image=\r\n");
    TLog::Global().RemoveAppender(&log);
    const struct {
        const char *sourceKey;
        const char *typeName;
        const char *expected;
    } cases[] = {
        {"mssql", "datetime2", "timestamp(7)"}, // the first line of a name wins
        {"MSSQL", " DATETIME2 ", "timestamp(7)"},
        {"postgres", "double precision", "binary_double"},
        {"mssql", "decimal(18,0)", "number(18)"},
        {"mssql", "decimal", ""},
        {"oracle", "datetime2", ""},
        {"", "datetime2", ""},
        {"mssql", "image", ""},
    };
    // Traced rows: "MSSQL" with " DATETIME2 " finds the MsSql.DateTime2 line, so keys compare
    // without case and with spaces trimmed. "decimal" does not find "decimal(18,0)", so the type
    // name must match whole, parentheses included.
    for (const auto &c : cases) {
        const QString sourceKey = QString::fromUtf8(c.sourceKey);
        EXPECT_EQ(TDBImportSettings::TypeMapOverride(sourceKey, QString::fromUtf8(c.typeName)),
                  QString::fromUtf8(c.expected))
            << c.sourceKey << "." << c.typeName;
    }
    // Each line the mapping cannot use is named in the log.
    ASSERT_EQ(log.Lines().size(), 4) << log.GetText().toStdString();
    // Four of the lines are reported. Only the first warning is checked word for word: it is for
    // the line that has no dot between the source key and the type name.
    EXPECT_TRUE(log.Lines()[0].contains(
        QStringLiteral("[warn]\tTDBImportSettings.Load: [TypeMap] line \"datetime2=timestamp\" is not "
                       "sourcekey.typename=type")))
        << log.Lines()[0].toStdString();
}
