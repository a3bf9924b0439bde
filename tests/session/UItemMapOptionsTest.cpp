/*
 * Loads a many-to-one session, three source tables into one destination table, from a session file
 * written by the test. It then steps through the items and checks that configuring each one marks
 * the shared destination options as into-one. The first flag must be set only on the first item
 * and the last flag only on the last item.
 */
#include "session/UItemMapOptions.h"

#include "SessionTestSupport.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSession.h"
#include "session/USetOptions.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

using ItemMapOptions = SessionTest;

TEST_F(ItemMapOptions, ManyToOneMarksFirstAndLastItem) {
    Run(*m_source,
        QStringLiteral(
            "create table t1 (n integer); create table t2 (n integer); create table t3 (n integer)"));
    const QString file = WriteFile(QStringLiteral("m.uls"), "[Load]\r\nConvertType=TableSetToTable\r\n"
                                                            "SourceType=TableSet\r\nDestType=Table\r\n"
                                                            "SelectedItems=t1,t2,t3\r\nDestTable=all\r\n");
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
    ASSERT_EQ(session->ItemCount(), 3);
    // The reference is taken once, before the loop, so ConfigOne must update this same destination
    // object for the flags read below to change per item.
    const TDestOptions &dest = session->DestSetOptions().DestOptions();
    // Three items give first only, then neither, then last only.
    const struct {
        bool First;
        bool Last;
    } expected[] = {{true, false}, {false, false}, {false, true}};
    // Each item must also report its own source table name, and every item's convert options must
    // count as multi-item.
    for (int i = 0; i < 3; ++i) {
        session->ConfigOne(i);
        EXPECT_TRUE(dest.IntoOne());
        EXPECT_EQ(dest.IsFirstItem(), expected[i].First) << i;
        EXPECT_EQ(dest.IsLastItem(), expected[i].Last) << i;
        EXPECT_EQ(session->GetItemSourceName(), QStringLiteral("t%1").arg(i + 1));
        EXPECT_TRUE(session->ConvertItem().MultiItem());
    }
}

} // namespace
