/*
 * Tests of TTableCreateHelper. MapFieldKinds turns name=kind lines into name=type lines for a
 * destination kind and keeps their order. FieldTypesOfNames gives every bare name one type.
 * Repeats are found without regard to case, so "a" after "A" becomes a_2. An empty name becomes
 * Field_1, so the suffix is the name's position in the list.
 */
#include "schema/UTableCreateHelper.h"

#include "SchemaTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using TableCreateHelper = SchemaTest;

// The entries are whole name=value lines, so order, names and types are compared together.
QStringList Entries(const TNameValueList &list) {
    QStringList entries;
    for (int i = 0; i < list.Count(); ++i)
        entries << list.Line(i);
    return entries;
}

} // namespace

TEST_F(TableCreateHelper, FieldKindsBecomeTheDestinationsTypes) {
    TNameValueList kinds;
    kinds.SetText(QStringLiteral("ID=integer\nNAME=string\nNOTE=memo\nX=whatever"));
    TTableCreateHelper helper;
    EXPECT_EQ(Entries(helper.MapFieldKinds(kinds, QStringLiteral("Oracle"))),
              (QStringList{"ID=number", "NAME=varchar2(255)", "NOTE=clob", "X=varchar2(255)"}));
    EXPECT_EQ(Entries(helper.MapFieldKinds(kinds, QStringLiteral("PostgreSQL"))),
              (QStringList{"ID=integer", "NAME=varchar(255)", "NOTE=text", "X=text"}));
}

TEST_F(TableCreateHelper, BareNamesGetTheDefaultTypeAndUniqueNames) {
    EXPECT_EQ(
        Entries(TTableCreateHelper::FieldTypesOfNames({"A", "", "a", "A", "B"}, QStringLiteral("text"))),
        (QStringList{"A=text", "Field_1=text", "a_2=text", "A_3=text", "B=text"}));
}
