/*
 * Tests of TTableInfoMapper: each builds a table description, mostly the SQL Server dbo.ORDERS
 * from OrdersTable, and calls MapTableInfo with the source kind, the new schema, the new table
 * name and the destination kind. MapTableInfo rewrites the passed TTableInfo in place, so each
 * test then reads the mapped types, defaults, NOT NULL flags, keys and indexes back from the same
 * object. The one test that skips MapTableInfo gives the kinds through SetKinds before calling
 * AdjustIndexes.
 */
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
    // Column order comes from FieldNames; every per-column list below is keyed by the same column
    // name.
    TTableInfo info;
    info.SchemaName = QStringLiteral("dbo");
    info.TableName = QStringLiteral("ORDERS");
    // NOT NULL is kept as text, "-1" for set and "0" for unset; defaults are as the dictionary
    // reports them, wrapped in parentheses, and an empty text means no default.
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
    // ID is both key and identity; the null-default test clears the key to see the identity column
    // put back into it.
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("ID"));
    TTableInfo::SetTrue(info.Identities, QStringLiteral("ID"));
    // A single-column index on NAME; the last argument marks it unique, which the Oracle test
    // reads back as the kind "UNIQUE".
    info.AddIndexColumn(QStringLiteral("IX_NAME"), QStringLiteral("NAME"), true);
    return info;
}

} // namespace

TEST_F(TableInfoMapper, MapsSqlServerOrdersToOracle) {
    TTableInfo info = OrdersTable();
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), QStringLiteral("ORDERS"),
                        QStringLiteral("Oracle"));
    // Schema and table name are taken from the arguments, not kept from the source.
    EXPECT_EQ(info.SchemaName, QStringLiteral("S"));
    EXPECT_EQ(info.TableName, QStringLiteral("ORDERS"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("ID")), QStringLiteral("number"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NAME")), QStringLiteral("nvarchar2(50)"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NOTE")), QStringLiteral("nclob"));
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("CREATED")), QStringLiteral("date"));
    EXPECT_TRUE(info.DefaultExpressions);
    // For Oracle the outer parentheses and the N prefix go, so "(N'x')" becomes "'x'", and
    // "(getdate())" becomes "SYSDATE".
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QStringLiteral("'x'"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("CREATED")), QStringLiteral("SYSDATE"));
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
    // Each case starts from a fresh OrdersTable because the mapping changes it in place.
    for (const auto &c : cases) {
        TTableInfo info = OrdersTable();
        // IX_NAME's single column now has the case's type, so whether the index survives depends
        // only on that type and the destination.
        info.FieldTypes.SetValue(QStringLiteral("NAME"), QString::fromUtf8(c.type));
        // A two-column index stays whatever its columns' types are.
        info.AddIndexColumn(QStringLiteral("IX_TWO"), QStringLiteral("NAME"), false);
        info.AddIndexColumn(QStringLiteral("IX_TWO"), QStringLiteral("NOTE"), false);
        TTableInfoMapper mapper;
        mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), QStringLiteral("T"),
                            QString::fromUtf8(c.dest));
        // The index has to vanish from both IndexColumns and IndexKinds, not from one of them.
        EXPECT_EQ(info.IndexColumns.Contains(QStringLiteral("IX_NAME")), c.kept) << c.dest << " " << c.type;
        EXPECT_EQ(info.IndexKinds.Contains(QStringLiteral("IX_NAME")), c.kept) << c.dest << " " << c.type;
        EXPECT_TRUE(info.IndexColumns.Contains(QStringLiteral("IX_TWO"))) << c.dest << " " << c.type;
    }
}

TEST_F(TableInfoMapper, NullDefaultsAndIdentityColumnsByDestination) {
    TTableInfo info = OrdersTable();
    info.PrimaryKeys.Clear();
    // Both a parenthesised upper-case and a bare lower-case NULL are given, so neither case nor
    // parentheses may matter.
    info.DefaultValues.SetValue(QStringLiteral("ID"), QStringLiteral("(NULL)"));
    info.DefaultValues.SetValue(QStringLiteral("NAME"), QStringLiteral("null"));
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QString(), QStringLiteral("T"),
                        QStringLiteral("Postgres"));
    // NULL is no default at all, whatever the column's type.
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("ID")), QString());
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QString());
    // The identity column joins the primary key though the source had none.
    EXPECT_EQ(info.PrimaryKeys.Values(QStringLiteral("ID")), QStringLiteral("-1"));
}

// Within one kind the defaults go through the same tables, so that an expression of the source's
// own (a sequence, a function of its database) cannot cost the table.
TEST_F(TableInfoMapper, SameKindTranslatesDefaultsToo) {
    TTableInfo info = OrdersTable();
    // A function of the source's own schema, which the destination cannot be expected to have.
    info.DefaultValues.SetValue(QStringLiteral("NOTE"), QStringLiteral("([dbo].[NextNote]())"));
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("dbo"), QStringLiteral("T"),
                        QStringLiteral("MsSql"));
    // Within one kind only the outer parentheses go, so the N prefix and getdate() stay, while
    // NOTE's function default is dropped to empty.
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NAME")), QStringLiteral("N'x'"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("CREATED")), QStringLiteral("getdate()"));
    EXPECT_EQ(info.DefaultValues.Values(QStringLiteral("NOTE")), QString());
    EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("NAME")), QStringLiteral("nvarchar(50)"));
}

// Which columns a created table keeps NOT NULL on is the destination's answer: Oracle keeps it on
// the key and on single-column unique indexes (an empty text is NULL there), the others keep the
// source's.
TEST_F(TableInfoMapper, NotNullByDestination) {
    const struct {
        const char *dest;
        const char *notNulls;
    } cases[] = {
        {"Oracle", "NAME=-1,"},
        {"Postgres", "ID=-1,NAME=0,NOTE=-1,CREATED=0,"},
        {"Sqlite", "ID=-1,NAME=0,NOTE=-1,CREATED=0,"},
        {"MsSql", "ID=-1,NAME=0,NOTE=-1,CREATED=0,"},
    };
    for (const auto &c : cases) {
        TTableInfo info = OrdersTable();
        // NOTE becomes NOT NULL without being a key or indexed, so it separates Oracle's answer
        // from the others'.
        info.NotNulls.SetValue(QStringLiteral("NOTE"), QStringLiteral("-1"));
        TTableInfoMapper mapper;
        mapper.MapTableInfo(info, QStringLiteral("MsSql"), QString(), QStringLiteral("T"),
                            QString::fromUtf8(c.dest));
        // Text() gives name=value lines; turning CRLF into a comma and dropping any lone LF makes
        // the expected strings independent of line endings.
        EXPECT_EQ(info.NotNulls.Text().replace(QStringLiteral("\r\n"), QStringLiteral(",")).remove(u'\n'),
                  QString::fromUtf8(c.notNulls))
            << c.dest;
    }
}

// SQLite keeps a char(n) text unpadded: elsewhere it becomes a varying text of the same length,
// while a kind that pads keeps its fixed length.
TEST_F(TableInfoMapper, FixedLengthTextOfAKindWithoutPadding) {
    const struct {
        const char *source, *type, *dest, *mapped;
    } cases[] = {
        {"Sqlite", "char(128)", "Postgres", "varchar(128)"}, {"Sqlite", "nchar(10)", "MsSql", "nvarchar(10)"},
        {"Sqlite", "character(8)", "Oracle", "varchar2(8)"}, {"MsSql", "char(10)", "Postgres", "char(10)"},
        {"Postgres", "character(8)", "Sqlite", "char(8)"},   {"Oracle", "char(4)", "MsSql", "char(4)"},
    };
    for (const auto &c : cases) {
        // A bare one-column table with no keys, indexes or defaults, so only the type mapping is
        // checked.
        TTableInfo info;
        info.FieldNames << QStringLiteral("C");
        info.FieldTypes.Add(QStringLiteral("C"), QString::fromUtf8(c.type));
        TTableInfoMapper mapper;
        mapper.MapTableInfo(info, QString::fromUtf8(c.source), QString(), QStringLiteral("T"),
                            QString::fromUtf8(c.dest));
        EXPECT_EQ(info.FieldTypes.Values(QStringLiteral("C")), QString::fromUtf8(c.mapped))
            << c.source << " " << c.type << " -> " << c.dest;
    }
}

TEST_F(TableInfoMapper, IdentityTextThatIsNoBooleanRaises) {
    TTableInfo info = OrdersTable();
    // "yes" is neither of the boolean texts, so reading the identity flag fails.
    info.Identities.SetValue(QStringLiteral("ID"), QStringLiteral("yes"));
    TTableInfoMapper mapper;
    // AdjustIndexes is called directly here, so the kinds MapTableInfo would have taken are given
    // first.
    mapper.SetKinds(QStringLiteral("MsSql"), QStringLiteral("Oracle"));
    EXPECT_THROW(mapper.AdjustIndexes(info), Exception);
}
