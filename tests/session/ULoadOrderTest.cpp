/*
 * Checks LoadOrder, which turns a table count and child-to-parent dependencies into a load order
 * with referenced tables first. It also reports each cycle it had to run as a group. Each case
 * lists its tables in the user's order and its keys as "child>parent" text, and the expected order
 * and cycles are compared as comma-joined names.
 */
#include "session/ULoadOrder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tessaline {
namespace {

struct TCase {
    const char *name;
    //! The tables in the user's order.
    QStringList tables;
    //! "child>parent": child references parent.
    QStringList keys;
    QString order;
    QStringList cycles;
};

// Maps item indexes back to table names and joins them, so in a case listed as d, c, b, a the
// order {3, 2} reads "a, b".
QString Names(const QStringList &tables, const QList<int> &items) {
    QStringList names;
    for (const int item : items)
        names.append(tables.at(item));
    return names.join(QStringLiteral(", "));
}

TEST(LoadOrder, ReferencedTablesComeFirstAndTheUsersOrderStandsWhereNoKeySpeaks) {
    // The cases cover a repeated key, self-references, independent tables, two linked cycles and
    // an empty table list, which must give an empty order and no cycles.
    const TCase cases[] = {
        {"chain listed backwards", {"d", "c", "b", "a"}, {"d>c", "c>b", "b>a"}, "a, b, c, d", {}},
        {"diamond keeps c before b as listed, repeated key",
         {"d", "c", "b", "a"},
         {"d>b", "d>b", "d>c", "b>a", "c>a"},
         "a, c, b, d",
         {}},
        {"the earliest table free to go goes next", {"d", "c", "b", "a"}, {"d>c", "b>a"}, "c, d, a, b", {}},
        {"tables without keys keep their place", {"c", "n", "a", "m"}, {"c>a"}, "a, n, c, m", {}},
        {"no keys at all", {"p", "q", "r"}, {}, "p, q, r", {}},
        {"self-reference is no dependency", {"s", "b", "a"}, {"s>s", "a>a", "b>a"}, "s, a, b", {}},
        {"cycle runs in the user's order, its dependants after it",
         {"z", "y", "x"},
         {"x>y", "y>x", "z>x"},
         "y, x, z",
         {"y, x"}},
        {"two cycles, one referencing the other",
         {"a", "b", "c", "d"},
         {"a>b", "b>a", "c>d", "d>c", "a>c"},
         "c, d, a, b",
         {"c, d", "a, b"}},
        {"cycle of three behind a chain",
         {"k", "j", "i", "root"},
         {"k>j", "j>i", "i>k", "i>root"},
         "root, k, j, i",
         {"k, j, i"}},
        {"nothing to load", {}, {}, "", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each dependency is built as {parent index, child index}. Section 1 is the text after ">"
        // and section 0 the text before it, so "d>c" over {"d", "c", "b", "a"} gives {1, 0}.
        QList<TLoadDependency> dependencies;
        for (const QString &key : c.keys)
            dependencies.append({int(c.tables.indexOf(key.section(u'>', 1))),
                                 int(c.tables.indexOf(key.section(u'>', 0, 0)))});
        // Cycles are expected in the order they run, each with its members in the user's order.
        const TLoadOrder order = LoadOrder(int(c.tables.size()), dependencies);
        EXPECT_EQ(Names(c.tables, order.Order), c.order);
        QStringList cycles;
        for (const QList<int> &cycle : order.Cycles)
            cycles.append(Names(c.tables, cycle));
        EXPECT_EQ(cycles, c.cycles);
    }
}

} // namespace
} // namespace tessaline
