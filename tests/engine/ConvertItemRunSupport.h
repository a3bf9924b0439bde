#pragma once

#include "DBWriterTestSupport.h"
#include "engine/UConvertItem.h"
#include "engine/UConvertOptions.h"
#include "engine/UIterativeConverter.h"
#include "engine/UTableStruct.h"
#include "engine/UUniDBReader.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline::test {

//! A table of a database, read by the reader the conversion object factory makes; not counted: by a
//! database reader whose count of the rows failed.
class TTableSourceOptions : public TSourceOptions {
public:
    TTableSourceOptions(TWriterDB &db, const QString &table, bool counted = true);
    TUniDBReader &Reader() const { return static_cast<TUniDBReader &>(*SourceReader()); }

protected:
    QString GetSourceDescription() const override;
};

//! A table of a database filled from its dictionary, with the kind's writer from the conversion
//! object factory. Columns added to the options give the load order, date formats and NULL texts.
class TTableDestOptions : public TDestOptions {
public:
    TTableDestOptions(TWriterDB &db, const QString &table);
    ~TTableDestOptions() override;

    QString LoadType = QStringLiteral("Append");
    QString UpdateKey;

    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &, const QString &) override {}

protected:
    void PrepareDest() override;
    TDataWriter *CreateDataWriter() override;

private:
    TWriterDB &m_db;
    QString m_table;
    std::unique_ptr<TDBTableStruct> m_tableStruct;
    std::unique_ptr<TUniDBWriter> m_writer;
};

//! One table-to-table item from a source table into a target table, with the row loop that runs it.
struct TItemRun {
    TItemRun(TWriterDB &source, const QString &sourceTable, TWriterDB &target, const QString &targetTable,
             bool counted = true);

    TConvertTypeOptions ConvertType;
    TTableSourceOptions Source;
    TTableDestOptions Dest;
    TConvertRowsSelectOptions RowsSelect;
    TConvertMiscOptions Misc;
    TConvertItem Item;
    TGridDataConverter Converter;
    //! LastErrorText at every OnError.
    QStringList Errors;
    //! NoticeText at every OnNotice.
    QStringList Notices;
    //! TotalRows when the loop started.
    int StartTotal = 0;

    //! Execute; an error that leaves it is returned as its message, empty when none did.
    QString Run();
    const TConvertStatus &Status() const { return Converter.Status(); }
};

//! The source and target kinds of a run.
struct TKinds {
    const char *source;
    const char *target;
};

inline std::string KindsName(const ::testing::TestParamInfo<TKinds> &info) {
    return std::string(info.param.source) + "To" + info.param.target;
}

//! Tests of items from a source database into a target database of the kinds; skipped when a
//! database of the kinds is not available.
class TItemRunTest : public ::testing::TestWithParam<TKinds> {
protected:
    void SetUp() override {
        m_source = TWriterDB::Open(QString::fromLatin1(GetParam().source));
        m_target = TWriterDB::Open(QString::fromLatin1(GetParam().target));
        if (!m_source || !m_target)
            GTEST_SKIP() << "a database of the kinds is not available";
    }
    TWriterDB &Source() { return *m_source; }
    TWriterDB &Target() { return *m_target; }
    bool TargetIsPostgres() const { return QLatin1String(GetParam().target) == QLatin1String("Postgres"); }

    std::unique_ptr<TWriterDB> m_source;
    std::unique_ptr<TWriterDB> m_target;
};

//! The bad-rows file of a source table, removed (with its ".bak") so that a run starts without one.
QString FreshBadFile(const QString &sourceTable);

//! Drops the table when it exists and creates it anew with the columns.
void CreateTable(TWriterDB &db, const QString &table, const QString &columns);

//! "insert into table values (...)" for each row of literal lists.
void InsertRows(TWriterDB &db, const QString &table, const QStringList &valueLists);

//! The text before the first CR LF CR LF ... of an error text: what the row loop says of the row,
//! without the database's message.
QString RowPart(const QString &errorText);

} // namespace tessaline::test
