/*
 * Runs whole table-to-table conversion items in tests. A global test environment first writes the
 * build's write mode into config.ini. Source options wrap a reader over a whole table, or one
 * whose row count fails. Destination options build the target table's structure and the writer.
 * TItemRun links all options to one item and its converter and collects errors, notices and the
 * starting total through status callbacks. Free helpers reset a bad-rows file, create and fill
 * tables, and cut an error text down to what it says of the row.
 */
#include "ConvertItemRunSupport.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UFolders.h"
#include "db/UDBHelper.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UDBWriteSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaline::test {

namespace {

//! Writes config.ini [DBWrite] "WriteMode" before any writer reads it (once per process); fails when
//! the setting was read already with another value.
void UseWriteMode(const QString &mode) {
    const QString file = GetConfigIniFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QByteArray("[DBWrite]\nWriteMode=") + mode.toUtf8() + '\n');
    ini.close();
    // A failed ASSERT only returns from this helper, but gtest still records it, so the
    // environment's SetUp fails with this message.
    ASSERT_EQ(TDBWriteSettings::WriteMode(), mode)
        << "the write mode was read before this test program set it";
}

//! Every program of these tests runs under the write mode it is built for.
class TWriteModeEnvironment : public ::testing::Environment {
public:
    // TESSALINE_ITEM_WRITE_MODE is fixed when the test program is built, so each program runs
    // every item under one mode.
    void SetUp() override { UseWriteMode(QStringLiteral(TESSALINE_ITEM_WRITE_MODE)); }
};

// Registered during static initialization, before RUN_ALL_TESTS, so the mode is written before any
// test runs; gtest owns the object.
const auto *const WriteModeEnvironment = ::testing::AddGlobalTestEnvironment(new TWriteModeEnvironment);

//! A database reader whose count of the rows failed.
class TUncountedReader : public TUniDBReader {
public:
    // -1 is the failed count; every other member keeps TUniDBReader's behavior.
    int GetRecordCount() const override { return -1; }
};

// Counted readers come from the factory for the connection; uncounted ones are built directly.
// Both read the whole table through a select over the name that the kind's helper qualifies with
// the schema.
std::unique_ptr<TUniDBReader> TableReader(TWriterDB &db, const QString &table, bool counted) {
    TDBConvertObjectFactory factory;
    factory.SetConnection(&db.Connection());
    std::unique_ptr<TUniDBReader> reader =
        counted ? factory.CreateReader() : std::make_unique<TUncountedReader>();
    reader->SetConnection(&db.Connection());
    reader->SetSchemaName(db.Schema());
    reader->SetTableName(table);
    reader->SetSourceKind(QStringLiteral("Table"));
    const auto helper = TDBObjectFactory::CreateDBHelper(db.Kind());
    reader->SetSql(QStringLiteral("select * from ") + helper->QualifiedName(db.Schema(), table));
    return reader;
}

} // namespace

TTableSourceOptions::TTableSourceOptions(TWriterDB &db, const QString &table, bool counted) {
    SetDataReader(TableReader(db, table, counted));
}

QString TTableSourceOptions::GetSourceDescription() const {
    return Reader().GetDesc();
}

TTableDestOptions::TTableDestOptions(TWriterDB &db, const QString &table) : m_db(db), m_table(table) {}

TTableDestOptions::~TTableDestOptions() = default;

// FillStruct reads the table's columns only after factory, schema and table are set. Option
// columns then replace the field names and so set the load order, but only when at least one is
// given. Date formats and NULL texts are copied name by name.
void TTableDestOptions::PrepareDest() {
    m_tableStruct = std::make_unique<TDBTableStruct>();
    m_tableStruct->SetFactory(&m_db.Factory());
    m_tableStruct->SetSchemaName(m_db.Schema());
    m_tableStruct->SetTableName(m_table);
    m_tableStruct->FillStruct();
    if (ColumnCount() > 0)
        m_tableStruct->SetFieldNames(ColumnNames());
    for (int i = 0; i < DateFormats().Count(); ++i)
        m_tableStruct->DateFormats().SetValue(DateFormats().Name(i), DateFormats().Value(i));
    for (int i = 0; i < NullTexts().Count(); ++i)
        m_tableStruct->NullTexts().SetValue(NullTexts().Name(i), NullTexts().Value(i));
    m_tableStruct->SetLoadType(LoadType);
    m_tableStruct->SetUpdateKey(UpdateKey);
}

// Needs the structure PrepareDest built, since m_tableStruct is null before it. m_writer keeps
// ownership; the caller gets a raw pointer.
TDataWriter *TTableDestOptions::CreateDataWriter() {
    TDBConvertObjectFactory factory;
    factory.SetConnection(&m_db.Connection());
    m_writer = factory.CreateWriter();
    m_writer->SetTableStruct(m_tableStruct.get());
    return m_writer.get();
}

TItemRun::TItemRun(TWriterDB &source, const QString &sourceTable, TWriterDB &target,
                   const QString &targetTable, bool counted)
    : Source(source, sourceTable, counted), Dest(target, targetTable) {
    ConvertType.SetConvertType(QStringLiteral("TableToTable"));
    Item.SetConvertTypeOptions(&ConvertType);
    Item.SetSourceOptions(&Source);
    Item.SetDestOptions(&Dest);
    Item.SetRowsSelectOptions(&RowsSelect);
    Item.SetMiscOptions(&Misc);
    Converter.SetItem(&Item);
    // The callbacks capture this and append one text per event to the run's lists.
    Converter.Status().OnError = [this](TConvertStatus &status) { Errors.append(status.LastErrorText()); };
    Converter.Status().OnNotice = [this](TConvertStatus &status) { Notices.append(status.NoticeText()); };
    Converter.Status().OnStart = [this](TConvertStatus &status) { StartTotal = status.TotalRows(); };
}

// Only exceptions derived from std::exception become a message; others leave Run. A run that
// throws nothing returns an empty string.
QString TItemRun::Run() {
    try {
        Converter.Execute();
    } catch (const std::exception &e) {
        return ExceptionMessage(e);
    }
    return {};
}

// For table "Orders" the file is orders_bad.csv in the documents folder; removing a file that is
// absent just returns false, which is ignored.
QString FreshBadFile(const QString &sourceTable) {
    const QString file =
        GetProductDocumentsFolder() + QDir::separator() + sourceTable.toLower() + QStringLiteral("_bad.csv");
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".bak"));
    return file;
}

void CreateTable(TWriterDB &db, const QString &table, const QString &columns) {
    db.Run(QStringLiteral("drop table if exists ") + table + QStringLiteral(";\ncreate table ") + table +
           QStringLiteral(" (") + columns + QStringLiteral(")"));
}

// Each list goes into its statement as written, e.g. "1, 'a'" gives insert into t values (1, 'a');
// all statements reach the database in one Run.
void InsertRows(TWriterDB &db, const QString &table, const QStringList &valueLists) {
    QStringList statements;
    for (const QString &values : valueLists)
        statements.append(QStringLiteral("insert into ") + table + QStringLiteral(" values (") + values +
                          QStringLiteral(")"));
    db.Run(statements.join(QStringLiteral(";\n")));
}

// Texts starting with "Write Data Error" end their row part at a blank line, others at the first
// line end; the cut drops the marker's last two characters. E.g. "abc\r\ndef" gives "abc", and
// "Write Data Error\r\nrow\r\n\r\nmsg" gives "Write Data Error\r\nrow\r\n". Without the marker the
// whole text is returned.
QString RowPart(const QString &errorText) {
    const QString end = errorText.startsWith(QLatin1String("Write Data Error")) ? QStringLiteral("\r\n\r\n")
                                                                                : QStringLiteral("\r\n");
    const qsizetype at = errorText.indexOf(end);
    return at < 0 ? errorText : errorText.left(at + end.size() - 2);
}

} // namespace tessaline::test
