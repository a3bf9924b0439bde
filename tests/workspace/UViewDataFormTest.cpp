/*
 * Checks that the data view loads a large SQLite table a block at a time: the record count and the
 * first block appear at once, NULL stays distinct from empty text, long text columns are capped in
 * width, and scrolling or fetchMore brings in the remaining rows in order.
 */
#include "workspace/UViewDataForm.h"

#include "SqliteSideTestSupport.h"
#include "WorkspaceTestSupport.h"
#include "db/UDBDictionary.h"
#include "workspace/UDataSetModel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>

using namespace tessaline;
using namespace tessaline::test;

namespace {

TEST(ViewDataForm, ShowsTheFirstBlockAndTheCountThenMoreAsTheUserScrolls) {
    TSqliteSide side(QStringLiteral("viewdata"));
    side.Exec(QStringLiteral("create table big (id integer, name varchar(20), note text)"));
    // 1000 rows; even ids get a NULL note, and odd ones get a note long enough to test the
    // 200-pixel column width.
    side.Exec(QStringLiteral("insert into big with recursive n(i) as (select 1 union all select i + 1 from n "
                             "where i < 1000) select i, 'row ' || i, case when i % 2 = 0 then null else "
                             "'a note long enough to be cut at two hundred pixels, surely, and then some "
                             "more' end from n"));
    TViewDataForm form;
    form.Bind(side.Factory.get());
    form.show();
    form.OpenData(side.Factory->GetDictionary()->GetSelectAllSQL(QString(), QStringLiteral("big")));

    auto *grid = Control<QTableView>(&form, "grdData");
    QAbstractItemModel *model = grid->model();
    EXPECT_EQ(Control<QLabel>(&form, "txtCount")->text(), QStringLiteral("1000 Records"));
    // Only the first block is loaded, though the count label already shows all 1000.
    EXPECT_EQ(model->rowCount(), TDataSetModel::BlockRows);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("row 1"));
    EXPECT_TRUE(model->index(1, 2).data().toString().isNull()) << "NULL stays apart from text";
    EXPECT_FALSE(model->index(0, 2).data().toString().isNull());
    EXPECT_LE(grid->columnWidth(2), 200);

    grid->scrollToBottom();
    // Scrolling to the bottom asks for the next block; its first row holds id BlockRows + 1, since
    // ids start at 1.
    EXPECT_TRUE(WaitFor([model] { return model->rowCount() > TDataSetModel::BlockRows; }));
    EXPECT_EQ(model->index(TDataSetModel::BlockRows, 0).data().toString(),
              QString::number(TDataSetModel::BlockRows + 1));
    // Fetching until nothing is left gives every row.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    EXPECT_EQ(model->rowCount(), 1000);
    EXPECT_EQ(model->index(999, 1).data().toString(), QStringLiteral("row 1000"));
}

} // namespace
