/*
 * Checks TNameValueList, an ordered list of text lines in which a "name=value" line defines a
 * name. Lookups take the first line with the name, matching case only when the list is case
 * sensitive, as the default constructor makes it here. SetValue changes the first match or appends
 * a new line, and Remove drops every match. Lines without '=' keep their place but define nothing.
 */
#include "base/UNameValueList.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(NameValueList, FirstOccurrenceWinsAndCaseFollowsTheList) {
    TNameValueList sensitive;
    sensitive.SetText(QStringLiteral("session=a.uld\r\nSESSION=b.uld\r\nsession=c.uld\r\n"));
    EXPECT_EQ(sensitive.Values(QStringLiteral("session")), QStringLiteral("a.uld"));
    EXPECT_EQ(sensitive.Values(QStringLiteral("SESSION")), QStringLiteral("b.uld"));
    // With case sensitivity an unmatched spelling gives an empty string, the same as an empty
    // value.
    EXPECT_EQ(sensitive.Values(QStringLiteral("Session")), QString());

    TNameValueList insensitive(TNameCase::Insensitive);
    // Text written by one list is read back by another, so the three lines carry over in order.
    insensitive.SetText(sensitive.Text());
    EXPECT_EQ(insensitive.Values(QStringLiteral("Session")), QStringLiteral("a.uld"));
    EXPECT_EQ(insensitive.IndexOfName(QStringLiteral("SESSION")), 0);

    insensitive.SetValue(QStringLiteral("SESSION"), QStringLiteral("x.uld"));
    EXPECT_EQ(insensitive.Line(0), QStringLiteral("session=x.uld")) << "the first entry keeps its name";
    EXPECT_EQ(insensitive.Line(1), QStringLiteral("SESSION=b.uld"));
    insensitive.Remove(QStringLiteral("session"));
    EXPECT_TRUE(insensitive.IsEmpty()) << "every entry of the name goes";
}

TEST(NameValueList, EntriesWithoutEqualsKeepTheirPlaceAndDefineNothing) {
    TNameValueList list;
    for (const char *argument : {"logfile=", "-verbose", "sql=a=b.sql", "=orphan"})
        list.AddLine(QString::fromUtf8(argument));

    EXPECT_EQ(list.Count(), 4);
    // Names skips the line without '=' but keeps the empty name of "=orphan".
    EXPECT_EQ(list.Names(), (QStringList{"logfile", "sql", ""}));
    EXPECT_TRUE(list.Contains(QStringLiteral("logfile")));
    EXPECT_EQ(list.Values(QStringLiteral("logfile")), QString());
    EXPECT_EQ(list.Values(QStringLiteral("sql")), QStringLiteral("a=b.sql")) << "split at the first =";
    EXPECT_FALSE(list.Contains(QStringLiteral("-verbose")));
    // Name is empty for a line without '=', while Line still gives its raw text.
    EXPECT_EQ(list.Name(1), QString());
    EXPECT_EQ(list.Line(1), QStringLiteral("-verbose"));
    // Text joins the lines with CR LF, including after the last one.
    EXPECT_EQ(list.Text(), QStringLiteral("logfile=\r\n-verbose\r\nsql=a=b.sql\r\n=orphan\r\n"));

    list.SetValue(QStringLiteral("new"), QStringLiteral("1"));
    EXPECT_EQ(list.Line(4), QStringLiteral("new=1")) << "a missing name is added at the end";
}

TEST(NameValueList, RemoveKeepsLaterLookupsRight) {
    TNameValueList list;
    // SetText accepts LF line ends and a last line without an end.
    list.SetText(QStringLiteral("a=1\nb=2\na=3\nc=4"));
    list.Remove(QStringLiteral("a"));
    EXPECT_EQ(list.Text(), QStringLiteral("b=2\r\nc=4\r\n"));
    // After Remove the positions shift, so c moves from index 3 to 1, and lookups must use the new
    // positions.
    EXPECT_EQ(list.IndexOfName(QStringLiteral("c")), 1);
    EXPECT_EQ(list.Values(QStringLiteral("c")), QStringLiteral("4"));
}
