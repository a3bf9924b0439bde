/*
 * Tests of TDestTableCreator, built on one destination kind's object factory. FieldTypesOfSource
 * returns the mapped list when it has entries. Otherwise it builds one from bare names, giving
 * each the kind's default type, which is nvarchar2(255) for Oracle. An empty name becomes Field_
 * plus its position and a repeated name gets _ plus its position: A, "", A gives A, Field_1, A_2.
 * MapTableSource raises Exception when the global source factory is null.
 */
#include "schema/UDestTableCreator.h"

#include "SchemaTestSupport.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "db/UDBObjectFactory.h"
#include "schema/UTableCreator.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

using DestTableCreator = SchemaTest;

TEST_F(DestTableCreator, ColumnsOfSourcesWithoutDescription) {
    TDBObjectFactory oracle(QStringLiteral("Oracle"));
    TDestTableCreator creator(&oracle);
    TNameValueList mapped;
    mapped.Add(QStringLiteral("ID"), QStringLiteral("number"));
    EXPECT_EQ(creator.FieldTypesOfSource(mapped, {QStringLiteral("X")}).Text(),
              QStringLiteral("ID=number\r\n"));
    EXPECT_EQ(
        creator.FieldTypesOfSource(TNameValueList(), {QStringLiteral("A"), QString(), QStringLiteral("A")})
            .Text(),
        QStringLiteral("A=nvarchar2(255)\r\nField_1=nvarchar2(255)\r\nA_2=nvarchar2(255)\r\n"));
}

TEST_F(DestTableCreator, TableSourceWithoutSourceSideRaises) {
    TDBObjectFactory oracle(QStringLiteral("Oracle"));
    TDestTableCreator creator(&oracle);
    AppGlobals().SourceDBObjectFactory = nullptr;
    EXPECT_THROW(creator.MapTableSource(QStringLiteral("MsSql"), QStringLiteral("dbo"), QStringLiteral("T"),
                                        QStringLiteral("S"), QStringLiteral("Oracle"), QStringLiteral("T")),
                 Exception);
}
