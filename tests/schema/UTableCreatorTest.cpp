/*
 * Tests of the per-kind TTableCreator objects that CreateKindObject makes. Each test fills a
 * TTableInfo, often through TTableInfoMapper from a SQL Server description, passes it to
 * SetTableInfo and calls BuildStatements. That call fills CreateTableSQL, IndexSQLs,
 * ForeignKeySQLs and IdentitySQLs. With an executor set, CreateTable runs only the create
 * statement, and CreateIndexes and MoveIdentityCounters run their statements later, after the rows
 * are loaded. A failing statement raises Exception with the table name. TRecordingExecutor keeps
 * each statement in place of a database.
 */
#include "schema/UTableCreator.h"

#include "HostileNames.h"
#include "SchemaTestSupport.h"
#include "base/UException.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UScriptSplitter.h"
#include "db/access/UUniProvider.h"
#include "schema/UTableInfoMapper.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Keeps the statements instead of running them; fails the statement that contains failOn.
class TRecordingExecutor : public TSqlExecutor {
public:
    // The throw comes before the statement is recorded, so a failed statement never appears in
    // statements. The failure tests expect this Oracle message to be carried into the creator's
    // own message.
    bool Execute(const QString &sql) override {
        if (!failOn.isEmpty() && sql.contains(failOn))
            throw Exception(QStringLiteral("ORA-00955: name is already used by an existing object"));
        statements << sql;
        return true;
    }
    // The statements that succeeded, in the order they ran.
    QStringList statements;
    // Any statement containing this text throws; an empty value lets every statement through.
    QString failOn;
};

class TableCreator : public SchemaTest {
protected:
    static std::unique_ptr<TTableCreator> Creator(const char *kind) {
        // The creator class is picked by the kind name and the "TableCreator" role.
        return CreateKindObject<TTableCreator>(QString::fromUtf8(kind), QStringLiteral("TableCreator"));
    }

    //! A description of the columns name=type, nothing else marked.
    static TTableInfo Table(const QString &table, const QStringList &columns) {
        // Only names and types are set. The type is everything after the first '=', so "B=" gives
        // an empty type and the column gets the kind's default type.
        TTableInfo info;
        info.TableName = table;
        for (const QString &column : columns) {
            const QString name = column.section(QLatin1Char('='), 0, 0);
            info.FieldNames << name;
            info.FieldTypes.Add(name, column.section(QLatin1Char('='), 1));
        }
        return info;
    }

    static QString Build(TTableCreator &creator, TTableInfo &info) {
        // No executor is involved, so only the statement texts are built. The index, key and
        // identity lists stay on the creator for the caller to read.
        creator.SetTableInfo(&info);
        creator.BuildStatements();
        return creator.CreateTableSQL;
    }
};

} // namespace

TEST_F(TableCreator, OrdersExampleOnOracle) {
    TTableInfo info;
    info.SchemaName = QStringLiteral("dbo");
    info.TableName = QStringLiteral("ORDERS");
    info.FieldNames = {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("NOTE"),
                       QStringLiteral("CREATED")};
    info.FieldTypes.SetText(
        QStringLiteral("ID=int\nNAME=nvarchar(50)\nNOTE=nvarchar(MAX)\nCREATED=datetime"));
    info.NotNulls.SetText(QStringLiteral("ID=-1\nNAME=0\nNOTE=0\nCREATED=0"));
    info.DefaultValues.SetText(QStringLiteral("ID=\nNAME=(N'x')\nNOTE=\nCREATED=(getdate())"));
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("ID"));
    TTableInfo::SetTrue(info.Identities, QStringLiteral("ID"));
    info.AddIndexColumn(QStringLiteral("IX_NAME"), QStringLiteral("NAME"), true);
    // MapTableInfo rewrites the SQL Server description for Oracle in place, under schema S. int
    // becomes number, nvarchar(50) becomes nvarchar2(50), nvarchar(MAX) becomes nclob, (N'x')
    // becomes 'x' and (getdate()) becomes SYSDATE.
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), QStringLiteral("ORDERS"),
                        QStringLiteral("Oracle"));

    auto creator = Creator("Oracle");
    TRecordingExecutor executor;
    creator->SetSqlExecutor(&executor);
    creator->SetTableInfo(&info);
    // CreateTable runs only the create statement; the unique index waits in IndexSQLs.
    ASSERT_TRUE(creator->CreateTable());
    const QStringList expected{
        QStringLiteral("create table \"S\".\"ORDERS\" ("),
        QStringLiteral("\"ID\" number not null ,"),
        QStringLiteral("\"NAME\" nvarchar2(50) DEFAULT 'x'  not null ,"),
        QStringLiteral("\"NOTE\" nclob,"),
        QStringLiteral("\"CREATED\" date DEFAULT SYSDATE ,"),
        QStringLiteral("CONSTRAINT pk_ORDERS PRIMARY KEY(\"ID\")"),
        QStringLiteral(")"),
    };
    // Lines are joined with CRLF. The doubled spaces come from the default clause and the not-null
    // clause each bringing their own spaces. Oracle puts no identity marker on ID.
    EXPECT_EQ(creator->CreateTableSQL, expected.join(QStringLiteral("\r\n")));
    EXPECT_EQ(creator->IndexSQLs, QStringList{QStringLiteral(
                                      "create unique index IX_NAME_ORDERS on \"S\".\"ORDERS\" (\"NAME\")")});
    // The index waits for CreateIndexes, after the rows are loaded.
    EXPECT_EQ(executor.statements, QStringList{creator->CreateTableSQL});
    creator->CreateIndexes();
    EXPECT_EQ(executor.statements, QStringList() << creator->CreateTableSQL << creator->IndexSQLs);
    // GetFullSQL is the create statement followed by the index statement, joined with CRLF.
    EXPECT_EQ(creator->GetFullSQL(),
              creator->CreateTableSQL + QStringLiteral("\r\n") + creator->IndexSQLs.first());
}

// dbo.ORDER_LINES as the SQL Server dictionary describes it, with its foreign key into ORDERS.
TTableInfo OrderLines() {
    TTableInfo info;
    info.SchemaName = QStringLiteral("dbo");
    info.TableName = QStringLiteral("ORDER_LINES");
    info.FieldNames = {QStringLiteral("ID"),   QStringLiteral("ORDER_ID"), QStringLiteral("QTY"),
                       QStringLiteral("NOTE"), QStringLiteral("CREATED"),  QStringLiteral("DONE")};
    info.FieldTypes.SetText(
        QStringLiteral("ID=int\nORDER_ID=int\nQTY=int\nNOTE=nvarchar(20)\nCREATED=datetime\nDONE=bit"));
    // -1 marks a not-null column and 0 a nullable one. ORDER_ID and QTY are not null here, and of
    // the two kinds only SQL Server keeps that on them.
    info.NotNulls.SetText(QStringLiteral("ID=-1\nORDER_ID=-1\nQTY=-1\nNOTE=0\nCREATED=0\nDONE=0"));
    info.DefaultValues.SetText(
        QStringLiteral("ID=\nORDER_ID=\nQTY=((1))\nNOTE=(N'it''s')\nCREATED=(getdate())\nDONE=((0))"));
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("ID"));
    TTableInfo::SetTrue(info.Identities, QStringLiteral("ID"));
    return info;
}

// The same table, defaults and key written for Oracle and for SQL Server. Oracle keeps NOT NULL on
// the key only; the Oracle statements pass the script splitter as the statements they are.
TEST_F(TableCreator, SqlServerTableWithDefaultsAndKeyAsOracleAndSqlServerTexts) {
    // Per kind: Oracle writes the foreign key name in upper case and SQL Server keeps it as given.
    // SQL Server adds IDENTITY to the key column. Each kind writes its own defaults, such as
    // SYSDATE against getdate() and 'it''s' against N'it''s'.
    const struct {
        const char *kind, *schema;
        QStringList createTable;
        const char *foreignKey;
    } cases[] = {
        {"Oracle",
         "S",
         {QStringLiteral("create table \"S\".\"ORDER_LINES\" ("), QStringLiteral("\"ID\" number not null ,"),
          QStringLiteral("\"ORDER_ID\" number,"), QStringLiteral("\"QTY\" number DEFAULT 1 ,"),
          QStringLiteral("\"NOTE\" nvarchar2(20) DEFAULT 'it''s' ,"),
          QStringLiteral("\"CREATED\" date DEFAULT SYSDATE ,"),
          QStringLiteral("\"DONE\" number(1) DEFAULT 0 ,"),
          QStringLiteral("CONSTRAINT pk_ORDER_LINES PRIMARY KEY(\"ID\")"), QStringLiteral(")")},
         "alter table \"S\".\"ORDER_LINES\" add CONSTRAINT \"FK_LINES_ORDERS\" FOREIGN KEY (\"ORDER_ID\") "
         "REFERENCES \"S\".\"ORDERS\" (\"ID\")"},
        {"MsSql",
         "dbo",
         {QStringLiteral("create table [dbo].[ORDER_LINES] ("),
          QStringLiteral("[ID] int not null  IDENTITY,"), QStringLiteral("[ORDER_ID] int not null ,"),
          QStringLiteral("[QTY] int DEFAULT 1  not null ,"),
          QStringLiteral("[NOTE] nvarchar(20) DEFAULT N'it''s' ,"),
          QStringLiteral("[CREATED] datetime DEFAULT getdate() ,"), QStringLiteral("[DONE] bit DEFAULT 0 ,"),
          QStringLiteral("CONSTRAINT pk_ORDER_LINES PRIMARY KEY([ID])"), QStringLiteral(")")},
         "alter table [dbo].[ORDER_LINES] add CONSTRAINT [fk_lines_orders] FOREIGN KEY ([ORDER_ID]) "
         "REFERENCES [dbo].[ORDERS] ([ID])"},
    };
    for (const auto &c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString schema = QString::fromUtf8(c.schema);
        TTableInfo info = OrderLines();
        TTableInfoMapper mapper;
        mapper.MapTableInfo(info, QStringLiteral("MsSql"), schema, info.TableName, kind);
        // The foreign keys are set after mapping, so they reach the creator exactly as written
        // here. The referenced table is looked up in the same destination schema.
        info.ForeignKeys = {{QStringLiteral("fk_lines_orders"),
                             {QStringLiteral("ORDER_ID")},
                             schema,
                             QStringLiteral("ORDERS"),
                             {QStringLiteral("ID")}}};
        auto creator = Creator(c.kind);
        EXPECT_EQ(Build(*creator, info), c.createTable.join(QStringLiteral("\r\n"))) << c.kind;
        EXPECT_EQ(creator->ForeignKeySQLs, QStringList{QString::fromUtf8(c.foreignKey)}) << c.kind;
    }

    TTableInfo info = OrderLines();
    TTableInfoMapper mapper;
    mapper.MapTableInfo(info, QStringLiteral("MsSql"), QStringLiteral("S"), info.TableName,
                        QStringLiteral("Oracle"));
    info.ForeignKeys = {{QStringLiteral("fk_lines_orders"),
                         {QStringLiteral("ORDER_ID")},
                         QStringLiteral("S"),
                         QStringLiteral("ORDERS"),
                         {QStringLiteral("ID")}}};
    auto oracle = Creator("Oracle");
    Build(*oracle, info);
    // The statements are joined with ";\r\n" and given a final terminator. The Oracle splitter
    // must cut exactly at those ends, so the ';' and quotes inside texts such as 'it''s' move no
    // boundary.
    const QStringList statements = QStringList{oracle->CreateTableSQL} + oracle->ForeignKeySQLs;
    QStringList split;
    for (const TScriptStatement &statement :
         TScriptSplitter::Split(statements.join(QStringLiteral(";\r\n")) + QStringLiteral(";\r\n"),
                                CreateUniProvider(QStringLiteral("Oracle"))->ScriptRules()))
        split << statement.Text;
    EXPECT_EQ(split, statements);
}

// A table, its column, key and index named with any text, as SQL Server and Oracle get them: the
// statements are the statements they are under the kind's splitting rules, and the table and the
// column stand in them only inside the kind's quotes.
TEST_F(TableCreator, HostileNamesStayInsideTheirQuotes) {
    // Each text serves at once as table, schema, column and index name.
    const QStringList &names = HostileNames();
    for (const char *kind : {"MsSql", "Oracle"}) {
        const std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(QLatin1String(kind));
        for (const QString &name : names) {
            SCOPED_TRACE(std::string(kind) + " " + name.toStdString());
            TTableInfo info = Table(name, {QStringLiteral("id=int"), name + QStringLiteral("=int")});
            info.SchemaName = name;
            TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("id"));
            // The index has the same hostile name and covers the hostile column, so its statement
            // must end with that column quoted.
            info.AddIndexColumn(name, name, false);
            auto creator = Creator(kind);
            Build(*creator, info);
            const QStringList statements = QStringList{creator->CreateTableSQL} + creator->IndexSQLs;
            ASSERT_EQ(statements.size(), 2);
            // SQL Server scripts separate their batches by "GO" lines, Oracle's statements end in ";".
            const QString end =
                QLatin1String(kind) == u"MsSql" ? QStringLiteral("\r\nGO\r\n") : QStringLiteral(";\r\n");
            QStringList split;
            for (const TScriptStatement &statement : TScriptSplitter::Split(
                     statements.join(end) + end, CreateUniProvider(QLatin1String(kind))->ScriptRules()))
                split << statement.Text;
            EXPECT_EQ(split, statements);
            const QString &column = name;
            // The helper's QuoteName gives the exact form the column must take, followed by the
            // space before its type.
            EXPECT_TRUE(creator->CreateTableSQL.contains(helper->QuoteName(column) + u' '))
                << split.join(u'\n').toStdString();
            EXPECT_TRUE(creator->IndexSQLs[0].endsWith(u'(' + helper->QuoteName(column) + u')'))
                << creator->IndexSQLs[0].toStdString();
        }
    }
}

TEST_F(TableCreator, WithoutPrimaryKeyNoConstraintAndNoTrailingComma) {
    auto creator = Creator("MsSql");
    TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("A=int"), QStringLiteral("B=")});
    // "B" has no type and gets nvarchar(255). With no key there is no CONSTRAINT line, and the
    // last column has no comma.
    EXPECT_EQ(Build(*creator, info),
              QStringLiteral("create table [T] (\r\n[A] int,\r\n[B] nvarchar(255)\r\n)"));

    // A type that declares the key itself suppresses the constraint.
    TTableInfo inline_ = Table(QStringLiteral("T"), {QStringLiteral("A=int primary key")});
    // The type already contains "primary key", so only " not null " is added and no constraint
    // line follows.
    TTableInfo::SetTrue(inline_.PrimaryKeys, QStringLiteral("A"));
    EXPECT_EQ(Build(*creator, inline_),
              QStringLiteral("create table [T] (\r\n[A] int primary key not null \r\n)"));
}

// NOT NULL is the description's (the mapper decides per kind which columns keep it); a key column
// is not null whatever the description says.
TEST_F(TableCreator, IdentityAndNotNullMarkers) {
    for (const char *kind : {"MsSql", "Oracle"}) {
        auto creator = Creator(kind);
        TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("ID=int"), QStringLiteral("U=int"),
                                                      QStringLiteral("V=int"), QStringLiteral("W=int")});
        TTableInfo::SetTrue(info.Identities, QStringLiteral("ID"));
        TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("V"));
        TTableInfo::SetTrue(info.NotNulls, QStringLiteral("W"));
        info.AddIndexColumn(QStringLiteral("UX_U"), QStringLiteral("U"), true);
        const QStringList lines = Build(*creator, info).split(QStringLiteral("\r\n"));
        const bool msSql = QLatin1String(kind) == QLatin1String("MsSql");
        EXPECT_EQ(lines[1], msSql ? QStringLiteral("[ID] int IDENTITY,") : QStringLiteral("\"ID\" int,"))
            << kind;
        EXPECT_FALSE(lines[2].contains(QStringLiteral("not null"))) << kind;
        EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" not null ,"))) << kind;
        EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" not null ,"))) << kind;
    }
}

// Foreign keys of the description: kinds that can add a key to a table hold them back as statements
// (run once the rows are loaded); SQLite declares them in CREATE TABLE. Names from another catalog
// stay names.
TEST_F(TableCreator, ForeignKeys) {
    const struct {
        const char *kind;
        const char *createTable;
        const char *keyStatement;
    } cases[] = {
        {"MsSql", "create table [s].[lines] (\r\n[id] int,\r\n[order id] int\r\n)",
         "alter table [s].[lines] add CONSTRAINT [fk_lines] FOREIGN KEY ([order id]) REFERENCES "
         "[s].[orders] ([id])"},
        {"Oracle", "create table \"s\".\"lines\" (\r\n\"id\" int,\r\n\"order id\" int\r\n)",
         "alter table \"s\".\"lines\" add CONSTRAINT \"FK_LINES\" FOREIGN KEY (\"order id\") REFERENCES "
         "\"s\".\"orders\" (\"id\")"},
        {"Postgres", "create table \"s\".\"lines\" (\r\n\"id\" int,\r\n\"order id\" int\r\n)",
         "alter table \"s\".\"lines\" add CONSTRAINT \"fk_lines\" FOREIGN KEY (\"order id\") REFERENCES "
         "\"s\".\"orders\" (\"id\")"},
        {"Sqlite",
         "create table \"lines\" (\r\n\"id\" int,\r\n\"order id\" int,\r\nCONSTRAINT \"fk_lines\" "
         "FOREIGN KEY (\"order id\") REFERENCES \"orders\" (\"id\")\r\n)",
         nullptr},
    };
    for (const auto &c : cases) {
        auto creator = Creator(c.kind);
        const bool sqlite = c.keyStatement == nullptr;
        TTableInfo info =
            Table(QStringLiteral("lines"), {QStringLiteral("id=int"), QStringLiteral("order id=int")});
        // SQLite gets no schema. Its key goes into CREATE TABLE, so its ForeignKeySQLs stays
        // empty. Oracle writes the constraint name in upper case and the other kinds keep it as
        // given.
        info.SchemaName = sqlite ? QString() : QStringLiteral("s");
        info.ForeignKeys = {{QStringLiteral("fk_lines"),
                             {QStringLiteral("order id")},
                             info.SchemaName,
                             QStringLiteral("orders"),
                             {QStringLiteral("id")}}};
        EXPECT_EQ(Build(*creator, info), QString::fromUtf8(c.createTable)) << c.kind;
        EXPECT_EQ(creator->ForeignKeySQLs,
                  sqlite ? QStringList() : QStringList{QString::fromUtf8(c.keyStatement)})
            << c.kind;
    }
}

// A load that writes the keys itself leaves an identity counter where it was; each kind's statement
// moves it past the loaded keys once the rows are in, with the names quoted as the kind quotes them.
TEST_F(TableCreator, IdentityCountersMoveAfterTheLoad) {
    // SQL Server's CHECKIDENT takes the bracketed name as a string literal: the ']' in s].x is
    // doubled inside the brackets, then the quote of it's is doubled for the literal. Postgres
    // passes the quoted name as a literal to pg_get_serial_sequence but uses it as an identifier
    // after FROM. setval with greatest(max, 1) and the flag "max is not null" makes an empty table
    // start again at 1.
    const struct {
        const char *kind;
        const char *type;
        QStringList statements;
    } cases[] = {
        {"MsSql", "int", {QStringLiteral("DBCC CHECKIDENT ('[s]].x].[it''s]', RESEED)")}},
        {"Postgres",
         "integer",
         {QStringLiteral("select setval(pg_get_serial_sequence('\"s].x\".\"it''s\"', 'Id'), "
                         "greatest(max(\"Id\"), 1), max(\"Id\") is not null) from \"s].x\".\"it's\"")}},
        // Not an identity column there, so nothing to move.
        {"Postgres", "varchar(10)", {}},
        // A plain column on Oracle; SQLite numbers its integer key one past the highest by itself.
        {"Oracle", "number", {}},
        {"Sqlite", "integer", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.type);
        auto creator = Creator(c.kind);
        TRecordingExecutor executor;
        creator->SetSqlExecutor(&executor);
        TTableInfo info = Table(QStringLiteral("it's"),
                                {QStringLiteral("Id=") + QLatin1String(c.type), QStringLiteral("Name=")});
        info.SchemaName = QStringLiteral("s].x");
        TTableInfo::SetTrue(info.Identities, QStringLiteral("Id"));
        TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("Id"));
        creator->SetTableInfo(&info);
        // There are no indexes here, so only the create statement runs. The identity statements
        // wait for MoveIdentityCounters.
        ASSERT_TRUE(creator->CreateTableAndIndexes());
        EXPECT_EQ(creator->IdentitySQLs, c.statements);
        EXPECT_EQ(executor.statements, QStringList{creator->CreateTableSQL})
            << "nothing moves before the load";
        creator->MoveIdentityCounters();
        EXPECT_EQ(executor.statements, QStringList{creator->CreateTableSQL} + c.statements);
        // A table without identity columns has nothing to move.
        TTableInfo plain = Table(QStringLiteral("p"), {QStringLiteral("Id=") + QLatin1String(c.type)});
        // Building on the same creator makes every list again, so the previous table's identity
        // statement is gone.
        Build(*creator, plain);
        EXPECT_TRUE(creator->IdentitySQLs.isEmpty());
    }
}

TEST_F(TableCreator, IndexNamesAndSkippedKeyIndexes) {
    auto oracle = Creator("Oracle");
    TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("A=int"), QStringLiteral("B=int")});
    TTableInfo::SetTrue(info.PrimaryKeys, QStringLiteral("A"));
    info.AddIndexColumn(QStringLiteral("IX_A"), QStringLiteral("B"), false);
    info.AddIndexColumn(QStringLiteral("IX_B_T"), QStringLiteral("B"), false);
    info.AddIndexColumn(QStringLiteral("PK_T"), QStringLiteral("A"), true); // the key's own index
    info.AddIndexColumn(QStringLiteral("sqlite_autoindex_T_1"), QStringLiteral("B"), true);
    Build(*oracle, info);
    // Oracle adds "_T" to IX_A and keeps IX_B_T, which already ends with it. PK_T is skipped as
    // the primary key's own index. sqlite_autoindex_T_1 becomes the unique ux_T_1_T.
    EXPECT_EQ(oracle->IndexSQLs,
              (QStringList{QStringLiteral("create index IX_A_T on \"T\" (\"B\")"),
                           QStringLiteral("create index IX_B_T on \"T\" (\"B\")"),
                           QStringLiteral("create unique index ux_T_1_T on \"T\" (\"B\")")}));

    // Names that clash after cutting to 30 characters are made unique.
    TTableInfo clash = Table(QStringLiteral("T"), {QStringLiteral("A=int")});
    // "IX_" plus 40 X is 43 characters, so both names would be the same once cut to 30. The third
    // space-separated word of "create index NAME on" is the name being compared.
    const QString longName = QStringLiteral("IX_%1").arg(QString(40, QLatin1Char('X')));
    clash.AddIndexColumn(longName + QStringLiteral("1"), QStringLiteral("A"), false);
    clash.AddIndexColumn(longName + QStringLiteral("2"), QStringLiteral("A"), false);
    Build(*oracle, clash);
    ASSERT_EQ(oracle->IndexSQLs.size(), 2);
    EXPECT_NE(oracle->IndexSQLs[0].section(QLatin1Char(' '), 2, 2),
              oracle->IndexSQLs[1].section(QLatin1Char(' '), 2, 2));
}

TEST_F(TableCreator, ColumnNamesCutAndMadeUnique) {
    auto oracle = Creator("Oracle");
    const QString base = QString(30, QLatin1Char('C'));
    TTableInfo info =
        Table(QStringLiteral("T"), {base + QStringLiteral("1=int"), base + QStringLiteral("2=int"),
                                    QStringLiteral("a=int"), QStringLiteral("A=int")});
    // 30 C plus "1" is 31 characters and is cut to the 30 C. The second name would then clash, so
    // it is cut to 28 C plus "_2", which is again 30. "A" clashes with "a" without regard to case
    // and becomes A_2.
    const QStringList lines = Build(*oracle, info).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("\"%1\" int,").arg(base));
    EXPECT_EQ(lines[2], QStringLiteral("\"%1_2\" int,").arg(QString(28, QLatin1Char('C'))));
    EXPECT_EQ(lines[4], QStringLiteral("\"A_2\" int"));
    // Indexes name the columns as they were created.
    info.AddIndexColumn(QStringLiteral("IX_C"), base + QStringLiteral("2"), false);
    info.AddIndexColumn(QStringLiteral("IX_C"), QStringLiteral("A"), false);
    Build(*oracle, info);
    EXPECT_EQ(oracle->IndexSQLs, QStringList{QStringLiteral("create index IX_C_T on \"T\" (\"%1_2\",\"A_2\")")
                                                 .arg(QString(28, QLatin1Char('C')))});
}

TEST_F(TableCreator, DefaultClauses) {
    const struct {
        const char *kind, *type, *value, *clause;
    } cases[] = {
        {"Oracle", "date", "'2001-01-01'", " DEFAULT sysdate "},
        {"Oracle", "timestamp(6)", "x", " DEFAULT CURRENT_TIMESTAMP "},
        {"Oracle", "number(1)", "False", " DEFAULT 0 "},
        {"Oracle", "number(1)", "TRUE", " DEFAULT 1 "},
        {"Oracle", "number(1)", "5", " DEFAULT 5 "},
        {"Oracle", "number(1)", "1) --", " DEFAULT '1) --' "},
        {"Oracle", "varchar2(10)", "it's", " DEFAULT 'it''s' "},
        {"MsSql", "int", "0", " DEFAULT '0' "},
        {"Sqlite", "timestamp", "now())", " DEFAULT CURRENT_TIMESTAMP "},
        {"Sqlite", "date", "2001-01-01", " DEFAULT '2001-01-01' "},
        {"Sqlite", "boolean", "False", " DEFAULT 0 "},
        {"Sqlite", "boolean", "true", " DEFAULT 1 "},
        {"Postgres", "timestamp", "CURRENT_TIMESTAMP", " DEFAULT CURRENT_TIMESTAMP "},
        {"Postgres", "date", ")", " DEFAULT CURRENT_DATE "},
        {"Postgres", "integer", "7", " DEFAULT '7' "},
    };
    for (const auto &c : cases) {
        auto creator = Creator(c.kind);
        TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("C=") + QString::fromUtf8(c.type)});
        info.DefaultValues.Add(QStringLiteral("C"), QString::fromUtf8(c.value));
        // lines[1] is the only column line. Everything after the type is the default clause being
        // compared.
        const QString line = Build(*creator, info).split(QStringLiteral("\r\n"))[1];
        // Traced rows: Oracle replaces any value on a date column with sysdate and on a timestamp
        // with CURRENT_TIMESTAMP. On number(1), False and TRUE become 0 and 1, digits stay, and
        // anything else, such as "1) --", is quoted. Quotes in text are doubled. SQL Server and
        // Postgres integers get the value quoted, for example '0'.
        EXPECT_EQ(line.mid(line.indexOf(QString::fromUtf8(c.type)) + qsizetype(strlen(c.type))),
                  QString::fromUtf8(c.clause))
            << c.kind << " " << c.type << " " << c.value;
    }
}

TEST_F(TableCreator, NameRules) {
    auto msSql = Creator("MsSql");
    auto oracle = Creator("Oracle");
    // Traced rows: outer spaces are trimmed, spaces and parentheses become underscores and the
    // trailing one is dropped, giving My_Table_old. Oracle also writes the name in upper case and
    // cuts it to 30 characters. Brackets, quotes, # and $ are removed. A <br> tag and full-width
    // parentheses become underscores. In field names, a space becomes an underscore.
    EXPECT_EQ(msSql->NormalizeTableName(QStringLiteral(" My Table (old) ")), QStringLiteral("My_Table_old"));
    EXPECT_EQ(oracle->NormalizeTableName(QStringLiteral("My Table (old)")), QStringLiteral("MY_TABLE_OLD"));
    EXPECT_EQ(oracle->NormalizeTableName(QString(40, QLatin1Char('t'))), QString(30, QLatin1Char('T')));
    EXPECT_EQ(msSql->NormalizeTableName(QStringLiteral("[a]\"b\"#$")), QStringLiteral("ab"));
    EXPECT_EQ(msSql->NormalizeTableName(QStringLiteral("a<br>b（c）")), QStringLiteral("a_b_c_"));
    EXPECT_EQ(msSql->NormalizeFieldName(QStringLiteral("o.customer.name")), QStringLiteral("name"));
    EXPECT_EQ(msSql->NormalizeFieldName(QStringLiteral("items.item")), QStringLiteral("items"));
    EXPECT_EQ(msSql->NormalizeFieldName(QStringLiteral("unit price")), QStringLiteral("unit_price"));

    // Each Validate method returns an error text, or an empty text when the name passes. The
    // length limits shown are 30 on Oracle and 128 on SQL Server.
    EXPECT_EQ(oracle->ValidateTableName(QString(31, QLatin1Char('T'))),
              QStringLiteral("Table Name length can not > 30."));
    EXPECT_EQ(msSql->ValidateFieldName(QString(129, QLatin1Char('F'))),
              QStringLiteral("Field Name length can not > 128."));
    EXPECT_EQ(msSql->ValidateIndexName(QStringLiteral("IX (a)")),
              QStringLiteral("Index Name can not contain char \" ( )    \"."));
    EXPECT_EQ(msSql->ValidateTableName(QStringLiteral("Orders")), QString());
}

TEST_F(TableCreator, FailingCreateTableSkipsIndexes) {
    auto creator = Creator("Oracle");
    TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("A=int")});
    info.AddIndexColumn(QStringLiteral("IX_A"), QStringLiteral("A"), false);
    TRecordingExecutor executor;
    executor.failOn = QStringLiteral("create table");
    creator->SetSqlExecutor(&executor);
    creator->SetTableInfo(&info);
    // The failure names the table and carries the statement and the database's message.
    try {
        // The executor throws on the create statement. The message is built from the quoted table
        // name, the statement, a CRLF and the database's message.
        creator->CreateTableAndIndexes();
        ADD_FAILURE() << "CREATE TABLE did not fail";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can not create table \"T\": ") + creator->CreateTableSQL +
                      QStringLiteral("\r\nORA-00955: name is already used by an existing object"));
    }
    // Nothing was recorded, so the index was never tried after the table failed.
    EXPECT_TRUE(executor.statements.isEmpty());
    executor.failOn.clear();
    // The same creator runs again once the failure is removed. Two statements means
    // CreateTableAndIndexes runs the index right away, unlike CreateTable.
    EXPECT_TRUE(creator->CreateTableAndIndexes());
    EXPECT_EQ(executor.statements.size(), 2);
}

// A failing index statement does not keep the next one from running; both failures are told.
TEST_F(TableCreator, EveryIndexRunsAndEachFailureIsTold) {
    auto creator = Creator("Postgres");
    TTableInfo info = Table(QStringLiteral("T"), {QStringLiteral("A=int"), QStringLiteral("B=int")});
    info.AddIndexColumn(QStringLiteral("IX_A"), QStringLiteral("A"), false);
    info.AddIndexColumn(QStringLiteral("IX_B"), QStringLiteral("B"), false);
    TRecordingExecutor executor;
    creator->SetSqlExecutor(&executor);
    creator->SetTableInfo(&info);
    ASSERT_TRUE(creator->CreateTable());
    // Only IX_A's statement fails from here on; the create statement has already been recorded.
    executor.failOn = QStringLiteral("IX_A");
    try {
        creator->CreateIndexes();
        ADD_FAILURE() << "the index did not fail";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can not create index of table \"T\": ") + creator->IndexSQLs[0] +
                      QStringLiteral("\r\nORA-00955: name is already used by an existing object"));
    }
    // IX_B's statement was still recorded, so the failure of IX_A was held until every index had
    // been tried.
    EXPECT_EQ(executor.statements.last(), creator->IndexSQLs[1]);
}

TEST_F(TableCreator, KindListsAndDefaultFieldTypeSetting) {
    // TypeList counts differ by kind. FieldTypeModes pairs the default string type with the
    // long-text choice.
    EXPECT_EQ(Creator("MsSql")->TypeList.size(), 29);
    EXPECT_EQ(Creator("Oracle")->TypeList.size(), 16);
    EXPECT_EQ(Creator("MsSql")->FieldTypeModes,
              (QStringList{QStringLiteral("nvarchar(255)"), QStringLiteral("[n]text, [n]varchar(max)")}));
    WriteConfigIni("[DBImport]\r\nDefaultFieldType=varchar2(100)\r\n");
    // The setting is read when the creator is made, so DefaultFieldType takes the INI value, while
    // FieldTypeModes still lists nvarchar2(255).
    auto oracle = Creator("Oracle");
    EXPECT_EQ(oracle->DefaultFieldType, QStringLiteral("varchar2(100)"));
    EXPECT_EQ(oracle->FieldTypeModes,
              (QStringList{QStringLiteral("nvarchar2(255)"), QStringLiteral("clob")}));
}
