#include "schema/UTableInfoMapper.h"

#include "SchemaTestSupport.h"
#include "base/UException.h"
#include "db/UDBDictionary.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using TableInfoMapper = SchemaTest;

//! dbo.ORDERS as the SQL Server dictionary describes it.
TTableInfo OrdersTable() {
    TTableInfo info;
    info.SchemaName = QStringLiteral("dbo");
    info.TableName = QStringLiteral("ORDERS");
    const struct {
        const char *name, *type, *notNull, *defaultValue;
    } columns[] = {{"ID", "int", "-1", ""},
                   {"NAME", "nvarchar(50)", "0", "(N'x')"},
                   {"NOTE", "nvarchar(MAX)", "0", ""},
                   {"CREATED", "datetime", "0", "(getdate())"}};
    for (const auto &c : columns) {
        const QString name = QString::fromUtf8(c.name);
        info.FieldNames << name;
        info.FieldTypes.Add(name, QString::fromUtf8(c.type));
        info.NotNulls.Add(name, QString::fromUtf8(c.notNull));
        info.DefaultValues.Add(name, QString::fromUtf8(c.defaultValue));
    }
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("ID"));
    TTableInfo::SetTrue(info.Identities, QStringLiteral("ID"));
    info.AddIndexColumn(QStringLiteral("IX_NAME"), QStringLiteral("NAME"), true);
    return info;
}

} // namespace

TEST_F(TableInfoMapper, SimplifiesCatalogDefaults) {
    const struct {
        const char *catalog, *plain;
    } cases[] = {
        {"((0))", "0"},
        {"((1.5))", "1.5"},
        {"('abc')", "abc"},
        {"(N'abc')", "abc"},
        {"('')", ""},
        {"('it''s')", "it's"},
        {"(getdate())", "getdate())"},
        {"nextval('orders_id_seq'::regclass)", ""},
        {"'abc'::character varying", "abc"},
        {"42", "42"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TTableInfoMapper::SimplifyDefaultValue(QString::fromUtf8(c.catalog)),
                  QString::fromUtf8(c.plain))
            << c.catalog;
}

TEST_F(TableInfoMapper, MapsSqlServerOrdersToOracle) {
    TTableInfo info = OrdersTable();
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), QStringLiteral("ORDERS"),
                        QStringLiteral("Oracle"));
    EXPECT_EQ(info.SchemaName, QStringLiteral("S"));
    EXPECT_EQ(info.TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("ID")), QStringLiteral("number"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NAME")), QStringLiteral("nvarchar2(50)"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NOTE")), QStringLiteral("nclob"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("CREATED")), QStringLiteral("date"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QStringLiteral("x"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("CREATED")), QStringLiteral("getdate())"));
    EXPECT_EQ(info.IndexKinds.Values(QStringLiteral("IX_NAME")), QStringLiteral("UNIQUE"));
    EXPECT_EQ(info.IndexColumns.Values(QStringLiteral("IX_NAME")), QStringLiteral("NAME"));
}

TEST_F(TableInfoMapper, RemovesIndexesTheDestinationCannotTake) {
    const struct {
        const char *dest, *type;
        bool kept;
    } cases[] = {
        {"Oracle", "nvarchar(MAX)", false}, // nclob
        {"Oracle", "image", false},         // blob
        {"Oracle", "nvarchar(50)", true},
        {"Postgres", "nvarchar(MAX)", true},
    };
    for (const auto &c : cases) {
        TTableInfo info = OrdersTable();
        info.FieldTypes.SetValue(QStringLiteral("NAME"), QString::fromUtf8(c.type));
        // A two-column index stays whatever its columns' types are.
        info.AddIndexColumn(QStringLiteral("IX_TWO"), QStringLiteral("NAME"), false);
        info.AddIndexColumn(QStringLiteral("IX_TWO"), QStringLiteral("NOTE"), false);
        TTableInfoMapper mapper;
        mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), QStringLiteral("T"),
                            QString::fromUtf8(c.dest));
        EXPECT_EQ(info.IndexColumns.Contains(QStringLiteral("IX_NAME")), c.kept) << c.dest << " " << c.type;
        EXPECT_EQ(info.IndexKinds.Contains(QStringLiteral("IX_NAME")), c.kept) << c.dest << " " << c.type;
        EXPECT_TRUE(info.IndexColumns.Contains(QStringLiteral("IX_TWO"))) << c.dest << " " << c.type;
    }
}

TEST_F(TableInfoMapper, NullDefaultsAndIdentityColumnsByDestination) {
    TTableInfo info = OrdersTable();
    info.PrimaryKeys.Clear();
    info.DefaultValues.SetValue(QStringLiteral("ID"), QStringLiteral("NULL"));
    info.DefaultValues.SetValue(QStringLiteral("NAME"), QStringLiteral("null"));
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QString(), QStringLiteral("T"),
                        QStringLiteral("Postgres"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("ID")), QStringLiteral("0")); // integer
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QString());
    // The identity column joins the primary key though the source had none.
    EXPECT_EQ(info.PrimaryKeys.Values(QStringLiteral("ID")), QStringLiteral("-1"));

    TTableInfo oracle = OrdersTable();
    oracle.DefaultValues.SetValue(QStringLiteral("ID"), QStringLiteral("Null"));
    mapper.MapTableInfo(oracle, QStringLiteral("MsSql"), QString(), QStringLiteral("T"),
                        QStringLiteral("Oracle"));
    EXPECT_EQ(oracle.DefaultValues.Values(QStringLiteral("ID")), QString()); // number
}

TEST_F(TableInfoMapper, SameKindOnlySimplifiesDefaults) {
    TTableInfo info = OrdersTable();
    info.DefaultValues.SetValue(QStringLiteral("ID"), QStringLiteral("NULL"));
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("dbo"), QStringLiteral("T"),
                        QStringLiteral("MsSql"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("ID")), QStringLiteral("NULL"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QStringLiteral("x"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NAME")), QStringLiteral("nvarchar(50)"));
}

TEST_F(TableInfoMapper, SourceKindDefaults) {
    const struct {
        const char *source, *type, *catalog, *expected;
    } cases[] = {
        {"Sqlite", "boolean", "'TRUE'", "1"},
        {"Sqlite", "boolean", "0", "0"},
        {"Postgres", "integer", "nextval('t_id_seq'::regclass)", ""},
        {"Postgres", "character varying(10)", "'a'::character varying", "a"},
    };
    for (const auto &c : cases) {
        TTableInfo info;
        info.FieldNames << QStringLiteral("C");
        info.FieldTypes.Add(QStringLiteral("C"), QString::fromUtf8(c.type));
        info.DefaultValues.Add(QStringLiteral("C"), QString::fromUtf8(c.catalog));
        TTableInfoMapper mapper;
        mapper.SetKinds(QString::fromUtf8(c.source), QStringLiteral("Oracle"));
        mapper.ConvertDefaultValuesBySourceDBType(info);
        EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("C")), QString::fromUtf8(c.expected)) << c.catalog;
    }
}

TEST_F(TableInfoMapper, IdentityTextThatIsNoBooleanRaises) {
    TTableInfo info = OrdersTable();
    info.Identities.SetValue(QStringLiteral("ID"), QStringLiteral("yes"));
    TTableInfoMapper mapper;
    mapper.SetKinds(QStringLiteral("MsSql"), QStringLiteral("Oracle"));
    EXPECT_THROW(mapper.AdjustIndexes(info), Exception);
}
