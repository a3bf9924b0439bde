/*
 * Checks the reader for Oracle scripts. It turns CREATE TABLE and CREATE INDEX text into table and
 * index descriptions, and maps Oracle type names to field types. It also covers a catalog of such
 * tables that answers lookups for a run writing scripts instead of using a live database. One test
 * feeds TOracleTableCreator's own statement back through the reader. Described turns each
 * description into one text per column, so a whole table compares in a single check.
 */
#include "kinds/oracle/UOracleScriptCatalog.h"

#include "app/UDBClassInit.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "kinds/oracle/UOracleTableCreator.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

//! column: type, not null, primary key, default, each as one text.
QStringList Described(const TTableInfo &info) {
    QStringList columns;
    // Columns follow FieldNames; a flag or default missing from its list reads as empty and so
    // adds nothing.
    for (const QString &name : info.FieldNames) {
        columns.append(name + u':' + info.FieldTypes.Values(name) +
                       (TextToBool(info.NotNulls.Values(name)) ? QStringLiteral(" not null") : QString()) +
                       (TextToBool(info.PrimaryKeys.Values(name)) ? QStringLiteral(" key") : QString()) +
                       (info.DefaultValues.Values(name).isEmpty()
                            ? QString()
                            : QStringLiteral(" default ") + info.DefaultValues.Values(name)));
    }
    return columns;
}

} // namespace

TEST(OracleScriptCatalog, ReadsTheStatementsTheTableCreatorWrites) {
    // The test registers the database classes before the creator builds its statements.
    InitDBClasses();
    // The creator's own statement for a description is read back into the same description.
    TTableInfo info;
    info.SchemaName = QStringLiteral("S");
    info.TableName = QStringLiteral("ORDERS");
    info.FieldNames = QStringList{"ID", "NAME", "NOTE", "CREATED", "PRICE", "FLAG"};
    const QStringList types{"number", "nvarchar2(50)", "nclob", "date", "number(18,2)", "number(1)"};
    for (int i = 0; i < info.FieldNames.size(); ++i) {
        info.FieldTypes.Add(info.FieldNames.at(i), types.at(i));
        info.NotNulls.Add(info.FieldNames.at(i), QStringLiteral("0"));
    }
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("ID"));
    info.DefaultValues.Add(QStringLiteral("NAME"), QStringLiteral("it's"));
    info.DefaultValues.Add(QStringLiteral("CREATED"), QStringLiteral("getdate())"));
    info.DefaultValues.Add(QStringLiteral("FLAG"), QStringLiteral("true"));
    TOracleTableCreator creator;
    creator.SetTableInfo(&info);
    creator.BuildStatements();

    // The text written by the creator is read straight back, so the two stay in step. A quote in a
    // default survives, getdate()) comes back as sysdate, and true as 1. The key column reads back
    // as not null even though every NotNulls entry was "0".
    const std::optional<TTableInfo> read = TOracleScriptCatalog::ParseCreateTable(creator.CreateTableSQL);
    ASSERT_TRUE(read.has_value()) << qPrintable(creator.CreateTableSQL);
    EXPECT_EQ(read->SchemaName, "S");
    EXPECT_EQ(read->TableName, "ORDERS");
    EXPECT_EQ(Described(*read), (QStringList{"ID:number not null key", "NAME:nvarchar2(50) default it's",
                                             "NOTE:nclob", "CREATED:date default sysdate",
                                             "PRICE:number(18,2)", "FLAG:number(1) default 1"}));
}

TEST(OracleScriptCatalog, ReadsTablesWrittenByHand) {
    // The script mixes a comment, a DROP and a PL/SQL block, all skipped. Unquoted names are
    // uppercased and quoted ones keep their case. Inline PRIMARY KEY and a table-level primary key
    // over (a, b) both mark their columns as key and not null. CHECK, REFERENCES, UNIQUE and
    // TABLESPACE leave no trace, and a default keeps its parentheses.
    const QString script = QStringLiteral(
        "-- tables that exist\n"
        "drop table old_stuff;\n"
        "CREATE TABLE scott.Emp (\n"
        "  empno NUMBER(4) CONSTRAINT pk_emp PRIMARY KEY,\n"
        "  \"Mixed Name\" VARCHAR2(20 CHAR) NOT NULL,\n"
        "  hired TIMESTAMP(6) WITH TIME ZONE DEFAULT (systimestamp),\n"
        "  sal NUMBER(7,2) DEFAULT 0 CHECK (sal >= 0),\n"
        "  dept NUMBER REFERENCES dept (deptno)\n"
        ") TABLESPACE users;\n"
        "create table t2 (a int, b raw(16), constraint t2_pk primary key (a, b), unique (b));\n"
        "begin null; end;\n/\n");
    const QList<TTableInfo> tables = TOracleScriptCatalog::ParseCreateTables(script);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.at(0).SchemaName, "SCOTT");
    EXPECT_EQ(tables.at(0).TableName, "EMP");
    EXPECT_EQ(Described(tables.at(0)),
              (QStringList{"EMPNO:NUMBER(4) not null key", "Mixed Name:VARCHAR2(20 CHAR) not null",
                           "HIRED:TIMESTAMP(6) WITH TIME ZONE default (systimestamp)",
                           "SAL:NUMBER(7,2) default 0", "DEPT:NUMBER"}));
    EXPECT_EQ(Described(tables.at(1)), (QStringList{"A:int not null key", "B:raw(16) not null key"}));

    // Both an unfinished and an empty column list throw instead of giving a table with no columns.
    EXPECT_THROW(TOracleScriptCatalog::ParseCreateTables(QStringLiteral("create table t (;")), Exception);
    EXPECT_THROW(TOracleScriptCatalog::ParseCreateTables(QStringLiteral("create table t ()")), Exception);
}

TEST(OracleScriptCatalog, ReadsIndexStatements) {
    // The unquoted index name and column are uppercased, while the quoted table and column keep
    // their case.
    const std::optional<TIndexStatement> index = TOracleScriptCatalog::ParseCreateIndex(
        QStringLiteral("create unique index IX_NAME_orders on \"S\".\"orders\" (\"Name\",code)"));
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->Name, "IX_NAME_ORDERS");
    EXPECT_TRUE(index->Unique);
    EXPECT_EQ(index->SchemaName, "S");
    EXPECT_EQ(index->TableName, "orders");
    EXPECT_EQ(index->Columns, (QStringList{"Name", "CODE"}));
    // Any statement that is not CREATE INDEX gives no value instead of an error.
    EXPECT_FALSE(
        TOracleScriptCatalog::ParseCreateIndex(QStringLiteral("create table t (a int)")).has_value());
}

TEST(OracleScriptCatalog, FieldTypesOfOracleTypes) {
    const struct {
        QString type;
        TFieldType fieldType;
    } cases[] = {
        {"varchar2(50)", ftString},
        {"char(2)", ftString},
        {"nvarchar2(10)", ftWideString},
        {"number", ftFMTBcd},
        {"number(9)", ftInteger},
        {"number(18,0)", ftLargeint},
        {"number(10,2)", ftFMTBcd},
        {"integer", ftFMTBcd},
        {"binary_double", ftFloat},
        {"date", ftDateTime},
        {"timestamp(6)", ftTimeStamp},
        {"timestamp with time zone", ftTimeStampOffset},
        {"clob", ftOraClob},
        {"nclob", ftOraClob},
        {"blob", ftOraBlob},
        {"raw(16)", ftVarBytes},
        {"long raw", ftBlob},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TOracleScriptCatalog::FieldTypeOf(c.type), c.fieldType) << qPrintable(c.type);
}

TEST(OracleScriptCatalog, FindsTablesWithoutRegardToCaseAndRefusesOthers) {
    InitDBClasses();
    auto connection = TDBObjectFactory::CreateConnection(QStringLiteral("Oracle"));
    TOracleScriptCatalog catalog;
    // The catalog uses a connection from the factory, which needs the class registration done
    // above.
    catalog.SetConnection(connection.get());
    // The folder and file name set here are the ones quoted in the error at the end.
    catalog.SetOrigin(QStringLiteral("/out"), QStringLiteral("tables.sql"));
    // The flag marks whether this run creates the table: T is only described, NEW is created.
    catalog.AddTable(*TOracleScriptCatalog::ParseCreateTable(QStringLiteral("create table s.t (a int)")),
                     false);
    catalog.AddTable(*TOracleScriptCatalog::ParseCreateTable(QStringLiteral("create table \"NEW\" (b date)")),
                     true);

    // Both tables come back for an empty schema and for "s" alike, whichever schema they were
    // declared in.
    EXPECT_EQ(catalog.GetTables(QString()), (QStringList{"T", "NEW"}));
    EXPECT_EQ(catalog.GetTables(QStringLiteral("s")), (QStringList{"T", "NEW"}));
    // Lookups ignore case and quotes around the schema, but a different schema finds nothing.
    EXPECT_NE(catalog.FindTable(QString(), QStringLiteral("t")), nullptr);
    EXPECT_NE(catalog.FindTable(QStringLiteral("\"S\""), QStringLiteral("T")), nullptr);
    EXPECT_EQ(catalog.FindTable(QStringLiteral("OTHER"), QStringLiteral("T")), nullptr);
    EXPECT_FALSE(catalog.IsCreated(QString(), QStringLiteral("T")));
    EXPECT_TRUE(catalog.IsCreated(QString(), QStringLiteral("new")));

    QStringList names;
    QList<TFieldType> types;
    // Names and types are filled in column order; DATE maps to ftDateTime.
    ASSERT_TRUE(catalog.GetColumnFieldTypes(QString(), QStringLiteral("new"), names, types));
    EXPECT_EQ(names, QStringList{"B"});
    EXPECT_EQ(types, QList<TFieldType>{ftDateTime});
    try {
        // A table the catalog does not know makes this call throw, not return an empty list.
        catalog.GetDBFieldTypes(QString(), QStringLiteral("missing"));
        FAIL() << "a table that is not there was described";
    } catch (const Exception &e) {
        // The message names the table, the tables file and the output folder given to SetOrigin.
        EXPECT_EQ(e.Message(), "The Oracle table missing is neither created by this run nor described in "
                               "tables.sql; nothing is written for it to /out");
    }
}
