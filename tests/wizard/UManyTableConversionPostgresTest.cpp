// Whole conversions driven through the many-table wizards as a user drives them: the demo's SQLite
// shop database into a schema of the PostgreSQL test server, tables paired on the item map (existing
// ones and tables the run creates), one column map edited in its dialog, the run on the convert page,
// and the results each table's row shows on the convert page and on the map.

#include "ConvertPageFixture.h"
#include "TestSupport.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "wizard/UNToNItemMapController.h"
#include "wizard/UTableFieldMapController.h"
#include "wizard/UWizardDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QTableWidget>

namespace tessaline::test {
namespace {

//! One table of the demo as both sides give it: the same rows in the same text, NULL as "<null>".
struct TSameRows {
    QString Table;
    QString Source;
    //! "{table}" stands for the target table.
    QString Target;
};

// The forms both kinds write alike, whatever type a created column got: numbers to a fixed count of
// decimals, Booleans as 0/1, binary values in hex, date-times to the millisecond.
QString SourceDecimals(const QString &column, int places) {
    return QStringLiteral("case when %1 is null then null else printf('%.%2f', %1) end")
        .arg(column)
        .arg(places);
}
QString TargetDecimals(const QString &column, int places) {
    return QStringLiteral("round(%1::numeric, %2)::text").arg(column).arg(places);
}
QString SourceHex(const QString &column) {
    return QStringLiteral("nullif(lower(hex(%1)), '')").arg(column);
}
QString TargetHex(const QString &column) {
    return QStringLiteral("nullif(encode(%1, 'hex'), '')").arg(column);
}
QString SourceMilliseconds(const QString &column) {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(column);
}
QString TargetMilliseconds(const QString &column) {
    return QStringLiteral("to_char(%1::timestamp, 'YYYY-MM-DD HH24:MI:SS.MS')").arg(column);
}
QString TargetDay(const QString &column) {
    return QStringLiteral("to_char(%1::date, 'YYYY-MM-DD')").arg(column);
}

const QList<TSameRows> &ShopTables() {
    static const QList<TSameRows> tables{
        {QStringLiteral("customers"),
         QStringLiteral("select customer_id, name, city, country, joined, %1, is_active + 0, %2, note, %3 "
                        "from customers order by 1")
             .arg(SourceDecimals(QStringLiteral("credit"), 2),
                  SourceMilliseconds(QStringLiteral("last_login")), SourceHex(QStringLiteral("photo"))),
         QStringLiteral("select customer_id, name, city, country, %1, %2, is_active::int, %3, note, %4 "
                        "from {table} order by 1")
             .arg(TargetDay(QStringLiteral("joined")), TargetDecimals(QStringLiteral("credit"), 2),
                  TargetMilliseconds(QStringLiteral("last_login")), TargetHex(QStringLiteral("photo")))},
        {QStringLiteral("products"),
         QStringLiteral("select product_id, sku, name, category, %1, %2, stock, barcode, discontinued + 0, "
                        "description, %3 from products order by 1")
             .arg(SourceDecimals(QStringLiteral("unit_price"), 2),
                  SourceDecimals(QStringLiteral("weight_kg"), 3), SourceHex(QStringLiteral("thumbnail"))),
         QStringLiteral("select product_id, sku, name, category, %1, %2, stock, barcode, discontinued::int, "
                        "description, %3 from {table} order by 1")
             .arg(TargetDecimals(QStringLiteral("unit_price"), 2),
                  TargetDecimals(QStringLiteral("weight_kg"), 3), TargetHex(QStringLiteral("thumbnail")))},
        {QStringLiteral("orders"),
         QStringLiteral("select order_id, customer_id, %1, shipped_on, status, %2, tracking_no, note "
                        "from orders order by 1")
             .arg(SourceMilliseconds(QStringLiteral("ordered_at")),
                  SourceDecimals(QStringLiteral("total"), 2)),
         QStringLiteral(
             "select order_id, customer_id, %1, %2, status, %3, tracking_no, note from {table} order by 1")
             .arg(TargetMilliseconds(QStringLiteral("ordered_at")), TargetDay(QStringLiteral("shipped_on")),
                  TargetDecimals(QStringLiteral("total"), 2))},
        {QStringLiteral("order_lines"),
         QStringLiteral(
             "select order_id, line_no, product_id, quantity, %1, %2 from order_lines order by 1, 2")
             .arg(SourceDecimals(QStringLiteral("unit_price"), 2),
                  SourceDecimals(QStringLiteral("discount"), 3)),
         QStringLiteral("select order_id, line_no, product_id, quantity, %1, %2 from {table} order by 1, 2")
             .arg(TargetDecimals(QStringLiteral("unit_price"), 2),
                  TargetDecimals(QStringLiteral("discount"), 3))},
    };
    return tables;
}

//! The demo's shop, a few hundred orders, as the source; the target schema holds customers and
//! products already (empty), the orders and their lines are for the run to create.
class ManyTableConversion : public ConvertPage {
protected:
    void SetUp() override {
        ConvertPage::SetUp();
        // As the program keeps it, from the logons on: the log the window shows and reports send.
        m_debugLog = &TLog::InstallDebugMemoryLog();
        QProcess python;
        python.start(QStringLiteral("python3"), {SourceDir() + QStringLiteral("/scripts/make-demo-source.py"),
                                                 m_folder + QStringLiteral("/source.db"),
                                                 QStringLiteral("--orders"), QStringLiteral("300")});
        ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
            << python.readAllStandardError().toStdString();
        if (!Sides(QStringLiteral("Sqlite"), QStringLiteral("Postgres")))
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        m_source->Run(
            QString::fromUtf8(ReadBytes(SourceDir() + QStringLiteral("/examples/demo-source-views.sql"))));
    }

    void ExistingShopTables() {
        m_target->Run(
            QStringLiteral(
                "create table %1 (customer_id integer primary key, name varchar(80) not null, "
                "city varchar(40), country char(2), email varchar(120), joined date, credit numeric(12,2), "
                "is_active boolean not null, last_login timestamp(3), note text, photo bytea);"
                "create table %2 (product_id integer primary key, sku varchar(20) not null unique, "
                "name varchar(100) not null, category varchar(30), unit_price numeric(10,2) not null, "
                "weight_kg double precision, stock smallint, barcode bigint, discontinued boolean not null, "
                "description text, thumbnail bytea)")
                .arg(m_target->Table(QStringLiteral("customers")),
                     m_target->Table(QStringLiteral("products"))));
    }

    TWizardDlg *Page(int index) const { return m_wizard->Pages().at(index); }
    TWizardDlg *Next(TWizardDlg *page) const { return VisibleAfterNext(page, m_wizard->Pages()); }

    //! The rows of a grid as its columns' texts joined by "|"; a drop-down cell gives its choice.
    static QStringList GridRows(QWidget *page, const char *name, QList<int> columns) {
        auto *grid = Control<QTableWidget>(page, name);
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int column : columns) {
                if (auto *box = qobject_cast<QComboBox *>(grid->cellWidget(row, column)))
                    cells << box->currentText();
                else
                    cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    //! The source's count of rows of the table.
    QString SourceCount(const QString &table) {
        return m_source->Rows(QStringLiteral("select count(*) from ") + table).value(0);
    }
    void ExpectSameRows(const TSameRows &table, const QString &targetTable) {
        SCOPED_TRACE(table.Table.toStdString());
        const QStringList source = m_source->Rows(table.Source);
        const QStringList target = m_target->Rows(
            QString(table.Target).replace(QStringLiteral("{table}"), m_target->Table(targetTable)));
        ASSERT_EQ(target.size(), source.size());
        for (qsizetype i = 0; i < source.size(); ++i)
            ASSERT_EQ(target.at(i), source.at(i)) << "row " << i;
    }

    TMemoryLogAppender *m_debugLog = nullptr;
};

TEST_F(ManyTableConversion, FourTablesIntoTwoExistingAndTwoCreatedOnesWithOneMapEdited) {
    ExistingShopTables();
    Wizard(QStringLiteral("TableSetToTableSet")).Start();
    TWizardDlg *source = Page(0);
    EXPECT_EQ(GridRows(source, "grdTableList", {1}),
              (QStringList{QStringLiteral("customers"), QStringLiteral("order_lines"),
                           QStringLiteral("orders"), QStringLiteral("products")}));
    TWizardDlg *dest = Next(source);
    ASSERT_EQ(dest, m_wizard->DestPage());
    Control<QComboBox>(dest, "cbbDestSchema")->setCurrentText(TargetSchema);
    TWizardDlg *map = Next(dest);
    ASSERT_EQ(map, Page(2)) << m_interaction.Messages.join(u'\n').toStdString();
    const QList<int> pairColumns{TItemMapView::SourceItemColumn, TItemMapView::DestItemColumn};
    EXPECT_EQ(GridRows(map, "grdTables", pairColumns),
              (QStringList{QStringLiteral("customers|customers"), QStringLiteral("order_lines|To Be Created"),
                           QStringLiteral("orders|To Be Created"), QStringLiteral("products|products")}));

    // The customers' e-mail addresses stay behind: the column is taken out of its map in the dialog.
    WithNextDialog(
        [](QWidget *dialog) {
            auto *fields = Control<QTableWidget>(dialog, "grdFields");
            for (int row = 0; row < fields->rowCount(); ++row) {
                if (fields->item(row, TTableFieldMapView::SourceColumn)->text() == QLatin1String("email"))
                    fields->item(row, TTableFieldMapView::IncludeColumn)->setCheckState(Qt::Unchecked);
            }
        },
        QStringLiteral("btnOK"));
    // A grid's cell buttons are shown with its next layout; a user would click it then.
    Control<QAbstractButton>(map, "btnFields0")->click();

    TWizardDlg *summary = Next(map);
    ASSERT_EQ(summary, static_cast<TWizardDlg *>(m_wizard->SummaryPage()))
        << m_interaction.Messages.join(u'\n').toStdString();
    Click(summary, "btnNext");
    TConvertDlg *convert = m_wizard->ConvertPage();
    ASSERT_TRUE(convert->isVisible());
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
    const QStringList output = Output();
    const int total =
        SourceCount(QStringLiteral("customers")).toInt() + SourceCount(QStringLiteral("products")).toInt() +
        SourceCount(QStringLiteral("orders")).toInt() + SourceCount(QStringLiteral("order_lines")).toInt();
    EXPECT_TRUE(output.contains(QStringLiteral("Total Convert Records: %1").arg(total)))
        << output.join(u'\n').toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded 4 tables"))) << output.join(u'\n').toStdString();

    for (const TSameRows &table : ShopTables())
        ExpectSameRows(table, table.Table);
    EXPECT_EQ(m_target->Rows(QStringLiteral("select count(*) from %1 where email is not null")
                                 .arg(m_target->Table(QStringLiteral("customers")))),
              QStringList{QStringLiteral("0")});

    // The referenced tables run first; each row shows its table's result and rows.
    const QString success = QStringLiteral("|Success|");
    const QStringList results{
        QStringLiteral("customers|customers") + success + SourceCount(QStringLiteral("customers")),
        QStringLiteral("order_lines|order_lines") + success + SourceCount(QStringLiteral("order_lines")),
        QStringLiteral("orders|orders") + success + SourceCount(QStringLiteral("orders")),
        QStringLiteral("products|products") + success + SourceCount(QStringLiteral("products"))};
    QStringList shown = GridRows(convert, "grdTables", {0, 1, 2, 3});
    shown.sort();
    EXPECT_EQ(shown, results);
    EXPECT_EQ(Control<QLabel>(convert, "lblBatchPercent")->text(), QStringLiteral("100 %"));
    // The map shows the same, with the tables the run created in place of "To Be Created".
    auto *mapGrid = Control<QTableWidget>(map, "grdTables");
    EXPECT_FALSE(mapGrid->isColumnHidden(TItemMapView::ResultColumn));
    EXPECT_FALSE(mapGrid->isColumnHidden(TItemMapView::RowsColumn));
    EXPECT_EQ(GridRows(map, "grdTables",
                       {TItemMapView::SourceItemColumn, TItemMapView::DestItemColumn,
                        TItemMapView::ResultColumn, TItemMapView::RowsColumn}),
              results);
    // The debug log of the logons, the session template and the run holds no password.
    const QString debugText = m_debugLog->GetText();
    EXPECT_TRUE(debugText.contains(QStringLiteral("Start Convert")));
    EXPECT_FALSE(debugText.contains(m_server.Password())) << "the database password is in the debug log";
}

TEST_F(ManyTableConversion, ThreeYearlyTablesIntoOne) {
    m_target->Run(
        QStringLiteral("create table %1 (order_id integer primary key, customer_id integer not null, "
                       "ordered_at timestamp(3) not null, shipped_on date, status varchar(12), "
                       "total numeric(14,2), tracking_no bigint, note text)")
            .arg(m_target->Table(QStringLiteral("orders_archive"))));
    Wizard(QStringLiteral("TableSetToTable")).Start();
    TWizardDlg *source = Page(0);
    Control<QCheckBox>(source, "chkShowViews")->click();
    auto *tables = Control<QTableWidget>(source, "grdTableList");
    for (int row = 0; row < tables->rowCount(); ++row) {
        if (!tables->item(row, 1)->text().startsWith(QLatin1String("orders_")))
            tables->item(row, 0)->setCheckState(Qt::Unchecked);
    }
    TWizardDlg *dest = Next(source);
    ASSERT_EQ(dest, m_wizard->DestPage()) << m_interaction.Messages.join(u'\n').toStdString();
    Control<QComboBox>(dest, "cbbDestSchema")->setCurrentText(TargetSchema);
    Control<QComboBox>(dest, "cbbDestTable")->setCurrentText(QStringLiteral("orders_archive"));
    Control<QComboBox>(dest, "cbbLoadType")->setCurrentText(QStringLiteral("Append"));
    TWizardDlg *summary = Next(dest);
    ASSERT_EQ(summary, static_cast<TWizardDlg *>(m_wizard->SummaryPage()))
        << m_interaction.Messages.join(u'\n').toStdString();
    Click(summary, "btnNext");
    TConvertDlg *convert = m_wizard->ConvertPage();
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Output().contains(QStringLiteral("Succeeded 3 tables")))
        << Output().join(u'\n').toStdString();

    ExpectSameRows(ShopTables().at(2), QStringLiteral("orders_archive"));
    QStringList results;
    for (const char *year : {"orders_2022", "orders_2023", "orders_2024"})
        results << QLatin1String(year) + QStringLiteral("|orders_archive|Success|") +
                       SourceCount(QLatin1String(year));
    EXPECT_EQ(GridRows(convert, "grdTables", {0, 1, 2, 3}), results);
}

} // namespace
} // namespace tessaline::test
