// Database writers on SQLite files, the writers of the other kinds, and the strategy by name.

#include "DBWriterScenarios.h"
#include "DBWriterTestSupport.h"
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UDBWriteExecutor.h"
#include "kinds/mssql/UMsSqlWriter.h"
#include "kinds/oracle/UOracleWriter.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

// Runs the shared writer scenarios of DBWriterOnKind against SQLite files.
INSTANTIATE_TEST_SUITE_P(Sqlite, DBWriterOnKind, ::testing::Values(QStringLiteral("Sqlite")));

TEST(UDBWriter, CreateWriterGivesTheKindsWriterOnTheConnection) {
    // InitDBClasses runs before any connection is created by kind name.
    InitDBClasses();
    struct TCase {
        const char *kind;
        const char *className;
    };
    for (const TCase &c : {TCase{"MsSql", "TMsSqlWriter"}, TCase{"Oracle", "TOracleWriter"},
                           TCase{"Sqlite", "TSqliteWriter"}, TCase{"Postgres", "TPostgresWriter"}}) {
        const auto connection = TDBObjectFactory::CreateConnection(QString::fromLatin1(c.kind));
        TDBConvertObjectFactory factory;
        factory.SetConnection(connection.get());
        // The factory picks the writer class from the kind of the connection it was given, and the
        // writer keeps that same connection.
        const auto writer = factory.CreateWriter();
        EXPECT_EQ(writer->ClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(writer->Connection(), connection.get());
    }
}

TEST(UDBWriter, UnknownWriteModesFallBackToOneByOneAndAreNoBatch) {
    const auto db = TWriterDB::Open(QStringLiteral("Sqlite"));
    db->Run(QStringLiteral("create table u (n integer)"));
    const auto tableStruct = FilledStruct(*db, QStringLiteral("u"), QStringLiteral("Append"));
    // An unknown name, and empty text too, read as one_by_one after BeforeWork, with the
    // one-by-one executor and no batching.
    for (const char *mode : {"one_by_one", "bulk", ""}) {
        TModeWriter<TSqliteWriter> writer{QString::fromLatin1(mode)};
        writer.SetConnection(&db->Connection());
        writer.SetTableStruct(tableStruct.get());
        writer.BeforeWork();
        EXPECT_EQ(writer.WriteMode(), QStringLiteral("one_by_one"));
        EXPECT_FALSE(writer.IsBatchMode());
        EXPECT_NE(dynamic_cast<TOneByOneExecutor *>(writer.Executor()), nullptr);
        // AfterWork closes each writer's run before the next mode is tried on the same table.
        writer.AfterWork();
    }
}

TEST(UDBWriter, DescriptionNamesTheQualifiedTableAndNoColumnsIsAStartError) {
    const auto db = TWriterDB::Open(QStringLiteral("Sqlite"));
    TSqliteWriter writer;
    writer.SetConnection(&db->Connection());
    // The struct has a table name and no fields, enough for GetDesc but not for BeforeWork.
    TDBTableStruct empty;
    empty.SetDBType(QStringLiteral("Sqlite"));
    empty.SetTableName(QStringLiteral("Orders"));
    writer.SetTableStruct(&empty);
    EXPECT_EQ(writer.GetDesc(), QStringLiteral("To Table: \"Orders\""));
    EXPECT_FALSE(writer.NeedInitBySourceTableStruct());
    // MessageOf gives the text of the exception the call throws, or "no exception" when it throws
    // none.
    EXPECT_EQ(MessageOf([&] { writer.BeforeWork(); }), QStringLiteral("FieldNames is not init."));
}

// A user who may not truncate still gets the table emptied through delete; SQLite has no truncate.
TEST(UDBWriter, ReplaceFallsBackToDeleteAndReportsAFailingDelete) {
    const auto db = TWriterDB::Open(QStringLiteral("Sqlite"));
    db->Run(QStringLiteral("create table r (n integer);\ninsert into r values (5)"));
    const auto tableStruct = FilledStruct(*db, QStringLiteral("r"), QStringLiteral("Replace"));
    TSqliteWriter writer;
    writer.SetConnection(&db->Connection());
    writer.SetTableStruct(tableStruct.get());
    // Loading no rows still runs the Replace start and empties the table, which SQLite does
    // through delete.
    LoadRows(writer, {});
    EXPECT_EQ(db->Rows(QStringLiteral("select count(*) from r")), QList<QStringList>({{"0"}}));
    // Pointing the struct at a missing table makes the delete fail; the message begins with the
    // failing statement and CRLF.
    tableStruct->SetTableName(QStringLiteral("gone"));
    const QString message = MessageOf([&] { writer.BeforeWork(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("delete from \"gone\"\r\n"))) << message.toStdString();
}

// The table checks of the kinds that refuse a column type: the type text as the dictionary reports
// it, letter case included.
TEST(UDBWriter, KindsRefuseTheColumnTypesTheyCannotWriteAndSkipTheTable) {
    InitDBClasses();
    struct TCase {
        const char *kind;
        const char *dbType;
        const char *refusal; // empty: accepted
    };
    // The type is matched case-sensitively: Oracle refuses "BFILE" but not "bfile", and MsSql
    // refuses "timestamp" but not "TIMESTAMP".
    const std::vector<TCase> cases = {
        {"Oracle", "BFILE", "BFILE is not supported now."},
        {"Oracle", "bfile", ""},
        {"MsSql", "timestamp", "Cannot insert an explicit value into a timestamp column."},
        {"MsSql", "TIMESTAMP", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.dbType);
        const QString kind = QString::fromLatin1(c.kind);
        const auto connection = TDBObjectFactory::CreateConnection(kind);
        TDBTableStruct tableStruct;
        tableStruct.SetDBType(kind);
        tableStruct.SetTableName(QStringLiteral("T"));
        tableStruct.SetFieldNames({QStringLiteral("A")});
        tableStruct.FieldDBTypes().SetValue(QStringLiteral("A"), QString::fromLatin1(c.dbType));
        TDBConvertObjectFactory factory;
        factory.SetConnection(connection.get());
        const auto writer = factory.CreateWriter();
        writer->SetTableStruct(&tableStruct);
        if (*c.refusal) {
            EXPECT_EQ(MessageOf([&] { writer->ValidateTable(); }), QString::fromLatin1(c.refusal));
            // A refused table also marks the writer to skip it.
            EXPECT_TRUE(writer->Skip());
        } else {
            EXPECT_EQ(MessageOf([&] { writer->ValidateTable(); }), QStringLiteral("no exception"));
            EXPECT_FALSE(writer->Skip());
        }
    }
}

TEST(UDBWriter, ValuesArrayIsRefusedForOracleBeforeAnyStatement) {
    InitDBClasses();
    const auto connection = TDBObjectFactory::CreateConnection(QStringLiteral("Oracle"));
    const QString message = MessageOf([&] {
        // CheckWriteMode is static and needs only the write mode, the load mode and the
        // connection, so the check runs before any statement is sent.
        TDBWriteExecutor::CheckWriteMode(QStringLiteral("values_array"), QStringLiteral("Append"),
                                         *connection);
    });
    EXPECT_TRUE(message.contains(QStringLiteral("Oracle does not have"))) << message.toStdString();
    // The batch_operate mode with Upsert passes on Oracle.
    EXPECT_EQ(MessageOf([&] {
                  TDBWriteExecutor::CheckWriteMode(QStringLiteral("batch_operate"), QStringLiteral("Upsert"),
                                                   *connection);
              }),
              QStringLiteral("no exception"));
}

// Schema and table names stand inside string literals of the catalog statements.
TEST(UDBWriter, MsSqlIdentityStatementsQuoteTheNamesTheyCarry) {
    // The names stand inside single-quoted literals with each apostrophe doubled, so "Order's"
    // becomes 'Order''s'. The second statement ends with a trailing space.
    EXPECT_EQ(
        TMsSqlWriter::IdentityColumnsSql(QStringLiteral("dbo"), QStringLiteral("Order's")),
        QStringLiteral("select c.name as column_name from sys.objects o inner join SYS.IDENTITY_COLUMNS c "
                       "on o.object_id = c.object_id join sys.schemas s on s.schema_id = o.schema_id "
                       "and s.name='dbo' and o.name='Order''s'"));
    EXPECT_EQ(TMsSqlWriter::IdentityColumnsByPropertySql(QStringLiteral("dbo"), QStringLiteral("T")),
              QStringLiteral("select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS where TABLE_SCHEMA = 'dbo' "
                             "and TABLE_NAME='T' and COLUMNPROPERTY(object_id(TABLE_NAME), COLUMN_NAME, "
                             "'IsIdentity') = 1 "));
}
