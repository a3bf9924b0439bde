// Names that a catalogue or a session file may hold and that SQL must not read as its own text:
// quotes of every kind, statement ends, comment marks, blanks, letters beyond Latin, keywords. Run by
// the program itself between SQLite files and the throw-away PostgreSQL server: each table moves its
// rows, a created table carries the exact names, and nothing else in either catalogue changes.
#include "HostileNames.h"
#include "SessionRunScenarios.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace tessaline;
using namespace tessaline::test;

// The runs between sides of every kind pair are instantiated by the other session run programs.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SessionRunOn);

namespace {

//! Each name is a source table, its second column, and (with "_ix") the index on that column.
const QStringList Names = [] {
    QStringList names = HostileNames();
    // A session file's value holds no line break: such a name is refused when the session is saved.
    names.removeAll(QStringLiteral("line\nbreak"));
    return names + QStringList{QStringLiteral("\"victim"), QStringLiteral("../up/x"), QStringLiteral("a.b"),
                               QStringLiteral("pipe|semi;hash#comma,eq=x"),
                               // Near PostgreSQL's 63 bytes, with room for "_ix".
                               QStringLiteral("long_").leftJustified(58, QLatin1Char('n'))};
}();

// The table a name such as "semi;drop table t" would drop, were it read as SQL.
const QString Victim = QStringLiteral("t");

//! The table a name goes to: a destination name's "/" and "\\" become "_".
QString Dest(QString name) {
    return name.replace(u'/', u'_').replace(u'\\', u'_');
}
//! The column a created table gets for a source column: the name rules trim it and keep what follows
//! its last ".".
QString Column(const QString &name) {
    return name.trimmed().section(u'.', -1);
}

class HostileNames : public TSessionRunSides {
protected:
    void SetUp() override { TSessionRunSides::SetUp(); }

    //! The name as an identifier of both kinds' SQL, quoted here rather than by the code under test.
    static QString Quote(TRunDB &, const QString &name) {
        return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    QString Qualified(TRunDB &side, const QString &name) const {
        return side.Schema().isEmpty() ? Quote(side, name)
                                       : Quote(side, side.Schema()) + u'.' + Quote(side, name);
    }
    //! A table with a key, a text column of the name and an index on it named after it.
    void MakeTable(TRunDB &side, const QString &table, const QString &name, bool withRows) {
        side.Run(QStringLiteral("create table %1 (id integer primary key, %2 varchar(100))")
                     .arg(Qualified(side, table), Quote(side, name)));
        side.Run(
            QStringLiteral("create index %1 on %2 (%3)")
                .arg(Quote(side, table + QStringLiteral("_ix")), Qualified(side, table), Quote(side, name)));
        if (withRows)
            side.Run(
                QStringLiteral("insert into %1 values (1, 'it''s \"%2\"'); insert into %1 values (2, NULL)")
                    .arg(Qualified(side, table), QString(name).replace(u'\'', QStringLiteral("''"))));
    }
    //! Every object of the side's catalogue, one text a row, led by the table it belongs to (a
    //! sequence by its own name, which begins with its table's).
    QSet<QString> Catalogue(TRunDB &side) {
        QStringList rows;
        if (side.Kind() == u"Sqlite") {
            rows = side.Rows(
                QStringLiteral("select tbl_name, type, name, coalesce(sql, '') from sqlite_master"));
        } else {
            // The side's own schema, and the list of schemas.
            const QString schema =
                u'\'' + QString(side.Schema()).replace(u'\'', QStringLiteral("''")) + u'\'';
            rows = side.Rows(
                QStringLiteral(
                    "select coalesce(t.relname, c.relname), c.relkind, c.relname from pg_class c "
                    "join pg_namespace n on n.oid = c.relnamespace left join pg_index i on i.indexrelid = "
                    "c.oid "
                    "left join pg_class t on t.oid = i.indrelid where n.nspname = %1 "
                    "union all select table_name, 'column', column_name || ' ' || data_type "
                    "from information_schema.columns where table_schema = %1 "
                    "union all select r.relname, 'constraint', contype::text || ' ' || conname from "
                    "pg_constraint k "
                    "join pg_class r on r.oid = k.conrelid join pg_namespace n on n.oid = r.relnamespace "
                    "where n.nspname = %1 "
                    "union all select r.relname, 'trigger', tgname from pg_trigger g join pg_class r on "
                    "r.oid = g.tgrelid join pg_namespace n on n.oid = r.relnamespace where not "
                    "g.tgisinternal "
                    "and n.nspname = %1 "
                    "union all select '', 'schema', nspname from pg_namespace")
                    .arg(schema));
        }
        return QSet<QString>(rows.begin(), rows.end());
    }
    //! The rows a table of the name holds, by id.
    QStringList TableRows(TRunDB &side, const QString &table, const QString &column) {
        return side.Rows(QStringLiteral("select id, %1 from %2 order by id")
                             .arg(Quote(side, column), Qualified(side, table)));
    }
};

// Each name as a source table, its column and its index, into tables to be created and into tables
// that exist, between every pair of kinds: the rows arrive, the created tables and columns carry the
// exact names, and the catalogues differ only by the created tables.
TEST_F(HostileNames, MoveTheirRowsAndTouchNothingElse) {
    const struct {
        const char *source, *target;
    } kinds[] = {
        {"Sqlite", "Sqlite"}, {"Sqlite", "Postgres"}, {"Postgres", "Postgres"}, {"Postgres", "Sqlite"}};
    // Schemas with names as hostile as the tables'.
    const QString sourceSchema = QStringLiteral("src \"; drop schema public --");
    const QString targetSchema = QStringLiteral("tgt '/* \u0441\u0445\u0435\u043c\u0430");
    for (const auto &k : kinds) {
        const QString sourceKind = QLatin1String(k.source), targetKind = QLatin1String(k.target);
        if ((sourceKind == u"Postgres" || targetKind == u"Postgres") && !m_server.Available()) {
            ADD_FAILURE() << "the PostgreSQL fixture is not running";
            continue;
        }
        // The SQLite driver reports a result's column "a.b" as "b", on either side: such a table
        // fails its item (SqliteColumnTheTableLacksFailsTheItem) and is left out here.
        QStringList names = Names;
        if (sourceKind == u"Sqlite" || targetKind == u"Sqlite")
            names.removeIf([](const QString &name) { return name.contains(u'.'); });
        for (const bool create : {true, false}) {
            SCOPED_TRACE(std::string(k.source) + " to " + k.target + (create ? ", created" : ", existing"));
            Release();
            if (sourceKind == u"Postgres" || targetKind == u"Postgres") {
                auto admin = Postgres(QStringLiteral("public"));
                for (const QString &schema : {sourceSchema, targetSchema})
                    admin->Run(QStringLiteral("drop schema if exists %1 cascade; create schema %1")
                                   .arg(Quote(*admin, schema)));
            }
            m_source = Side(sourceKind, QStringLiteral("source"), sourceSchema);
            m_target = Side(targetKind, QStringLiteral("target"), targetSchema);
            for (TRunDB *side : {m_source.get(), m_target.get()})
                side->Run(QStringLiteral("create table %1 (id integer); insert into %1 values (7)")
                              .arg(Qualified(*side, Victim)));
            QList<TItemMapItem> items;
            QList<QPair<QString, QString>> fieldsMaps;
            for (const QString &name : names) {
                MakeTable(*m_source, name, name, true);
                if (!create)
                    MakeTable(*m_target, Dest(name), name, false);
                items.append({true, name, create ? TItemMapItem::ToBeCreated : name});
                if (!create)
                    fieldsMaps.append(
                        {name, TFieldsMapStringTranslator::Format(
                                   {{true, QStringLiteral("id"), QStringLiteral("id"), QString(), false},
                                    {true, name, name, QString(), false}})});
            }
            const QSet<QString> sourceBefore = Catalogue(*m_source);
            const QSet<QString> targetBefore = Catalogue(*m_target);
            m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
            const QString file = m_files->Save(*m_files->TablesToTables(items, fieldsMaps), m_folder,
                                               QStringLiteral("hostile"));
            // The session file carries the names and loads back the same.
            TDBTransferSessionObjectFactory factory;
            const auto loaded = factory.LoadSession(file);
            EXPECT_EQ(dynamic_cast<TNToNItemMapOptions &>(loaded->ItemMapOptions()).Items(), items);
            m_files.reset();

            const QStringList lines = Run({QStringLiteral("session=") + file});
            const QString log = lines.join(u'\n');
            EXPECT_EQ(m_exitCode, 0) << log.toStdString();
            for (const QString &name : names) {
                SCOPED_TRACE(name.toStdString());
                // A created table carries the exact name; its column the name, or what the name rules
                // make of it between kinds.
                QString column = name;
                if (create) {
                    const QStringList fields =
                        m_target->Factory().GetDictionary()->GetFieldNames(m_target->Schema(), Dest(name));
                    ASSERT_EQ(fields.size(), 2);
                    column = fields[1];
                    EXPECT_TRUE(column == name || column == Column(name)) << column.toStdString();
                }
                EXPECT_EQ(TableRows(*m_target, Dest(name), column), TableRows(*m_source, name, name));
            }
            for (TRunDB *side : {m_source.get(), m_target.get()})
                EXPECT_EQ(side->Rows(QStringLiteral("select id from %1").arg(Qualified(*side, Victim))),
                          QStringList{QStringLiteral("7")});
            // Nothing of the source changes; the target gains the created tables, and only them.
            EXPECT_EQ(Catalogue(*m_source), sourceBefore);
            const QSet<QString> targetAfter = Catalogue(*m_target);
            EXPECT_TRUE(targetBefore - targetAfter == QSet<QString>()) << "an object of the target went away";
            const QSet<QString> added = targetAfter - targetBefore;
            if (!create) {
                EXPECT_EQ(added, QSet<QString>());
            }
            for (const QString &row : added) {
                const QString table = row.section(u'|', 0, 0);
                EXPECT_TRUE(
                    std::any_of(names.begin(), names.end(),
                                [&](const QString &name) { return row.startsWith(Dest(name).left(40)); }))
                    << "not made by the run: " << row.toStdString() << " (" << table.toStdString() << ")";
            }
        }
    }
}

// A SQLite source column the run asks for and the table does not have: one renamed since the
// session mapped it, or "a.b", which the SQLite driver reports as "b". SQLite would read a
// double-quoted name that is no column as a text of that name in every row; the item fails instead.
TEST_F(HostileNames, SqliteColumnTheTableLacksFailsTheItem) {
    for (const QString &column : {QStringLiteral("gone"), QStringLiteral("a.b")}) {
        SCOPED_TRACE(column.toStdString());
        Release();
        m_source = Side(QStringLiteral("Sqlite"), QStringLiteral("source"), QString());
        m_target = Side(QStringLiteral("Sqlite"), QStringLiteral("target"), QString());
        const bool renamed = column == u"gone";
        const QString present = renamed ? QStringLiteral("kept") : column;
        MakeTable(*m_source, QStringLiteral("s"), present, true);
        MakeTable(*m_target, QStringLiteral("s"), present, false);
        QList<QPair<QString, QString>> fieldsMaps;
        if (renamed)
            fieldsMaps.append({QStringLiteral("s"),
                               TFieldsMapStringTranslator::Format(
                                   {{true, QStringLiteral("id"), QStringLiteral("id"), QString(), false},
                                    {true, column, present, QString(), false}})});
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
        const QString file = m_files->Save(
            *m_files->TablesToTables({{true, QStringLiteral("s"), QStringLiteral("s")}}, fieldsMaps),
            m_folder, QStringLiteral("lacks"));
        m_files.reset();
        const QString log = Run({QStringLiteral("session=") + file}).join(u'\n');
        EXPECT_NE(m_exitCode, 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("no such column"))) << log.toStdString();
        EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from s")), QStringList{QStringLiteral("0")});
    }
}

} // namespace
