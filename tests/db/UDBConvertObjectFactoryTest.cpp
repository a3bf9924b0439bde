/*
 * Checks that TDBConvertObjectFactory creates the generic reader for the connection it is given
 * and creates each kind's date format parser from a kind or a provider name. Both tests register
 * the kind classes with InitDBClasses before creating anything.
 */
#include "engine/UDBConvertObjectFactory.h"

#include "app/UDBClassInit.h"
#include "base/UConfigIni.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "engine/UDateFormatParser.h"
#include "engine/UUniDBReader.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;

TEST(DBConvertObjectFactory, ReaderGetsTheConnectionAndTheReadBuffer) {
    InitDBClasses();
    // Removing the config ini file first means no file from an earlier run is there when the
    // reader is created; its fetch rows are then expected to be 50.
    QFile::remove(GetConfigIniFileName());
    const auto connection = TDBObjectFactory::CreateConnection(QStringLiteral("SQL Server"));
    TDBConvertObjectFactory factory;
    factory.SetConnection(connection.get());
    const auto reader = factory.CreateReader();
    EXPECT_EQ(reader->ClassName(), QStringLiteral("TUniDBReader")) << "no kind here has a reader of its own";
    EXPECT_EQ(reader->GetFetchRows(), 50);
}

TEST(DBConvertObjectFactory, DateFormatParserByKindOrProviderName) {
    InitDBClasses();
    const struct {
        const char *kind;
        const char *className;
    } cases[] = {{"MsSql", "TMsSqlDateFormatParser"},
                 {"Oracle", "TOracleDateFormatParser"},
                 {"SQLite", "TSqliteDateFormatParser"},
                 {"PostgreSQL", "TPostgresDateFormatParser"}};
    // "SQLite" and "PostgreSQL" are provider names, not prefixes, yet they select the same parsers
    // as their kinds.
    for (const auto &c : cases)
        EXPECT_EQ(TDBConvertObjectFactory::CreateDateFormatParser(QString::fromUtf8(c.kind))->ClassName(),
                  QString::fromUtf8(c.className));
}
