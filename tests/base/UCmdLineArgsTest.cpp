/*
 * Tests the grammar of TCmdLineArgs. Names are matched in any case, and the first occurrence wins.
 * Quotes are removed anywhere in an entry, blanks and control characters are trimmed from values,
 * and a name ends at the first '='. An entry without '=' is counted but gives no name.
 */
#include "base/UCmdLineArgs.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(CmdLineArgs, GrammarOfEntries) {
    const TCmdLineArgs args({QStringLiteral("SESSION=a.uld"), QStringLiteral("session=b.uld"),
                             QStringLiteral("verbose"), QStringLiteral("logfile=\"/tmp/my logs/run.log\""),
                             QStringLiteral("\"sql=x y.sql\""), QStringLiteral("mssql_server= \tdb1 \x01"),
                             QStringLiteral("where=a=b"), QStringLiteral("empty=")});
    EXPECT_EQ(args.Count(), 8) << "entries without '=' still count";
    EXPECT_EQ(args.Value(QStringLiteral("session")), QStringLiteral("a.uld")) << "first occurrence, any case";
    EXPECT_EQ(args.Value(QStringLiteral("LOGFILE")), QStringLiteral("/tmp/my logs/run.log"));
    EXPECT_EQ(args.Value(QStringLiteral("sql")), QStringLiteral("x y.sql")) << "quotes removed anywhere";
    EXPECT_EQ(args.Value(QStringLiteral("mssql_server")), QStringLiteral("db1"))
        << "blanks and controls trimmed";
    EXPECT_EQ(args.Value(QStringLiteral("where")), QStringLiteral("a=b")) << "name ends at the first '='";
    EXPECT_TRUE(args.Has(QStringLiteral("empty")));
    EXPECT_TRUE(args.Value(QStringLiteral("empty")).isEmpty());
    EXPECT_FALSE(args.Has(QStringLiteral("verbose")));
    EXPECT_TRUE(args.Value(QStringLiteral("missing")).isEmpty());
    // Names keeps the original spelling, the order and the duplicates, and leaves out the entry
    // without '='.
    EXPECT_EQ(args.Names(),
              (QStringList{QStringLiteral("SESSION"), QStringLiteral("session"), QStringLiteral("logfile"),
                           QStringLiteral("sql"), QStringLiteral("mssql_server"), QStringLiteral("where"),
                           QStringLiteral("empty")}));
}
