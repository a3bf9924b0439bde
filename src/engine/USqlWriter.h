#pragma once

#include "engine/UFileWriter.h"
#include "engine/USqlCreator.h"

#include <vector>

namespace tessaline {

//! Writes one INSERT, UPDATE or upsert statement with literal values per row into a SQL file, in
//! place of loading the destination table.
class TSqlWriter : public TFlatFileWriter {
public:
    //! The destination structure, not owned.
    void SetTableStruct(TSqlTableStruct *destination);
    TSqlCreator &SqlCreator() { return m_sqlCreator; }
    const QString &Template() const { return m_template; }

    bool NeedReadSourceSample() const override { return true; }
    void ReadSourceSample(const TSampleRows &rows) override;

    void BeforeWork() override;
    void BeginRecord() override;
    void SetValue(int index, const QString &value) override;
    void Write() override;

protected:
    //! The file writer's, then the source's numeric columns for the literals.
    void InitBySqlTableStruct(const TSqlTableStruct &source) override;

private:
    TSqlCreator m_sqlCreator;
    QString m_template;
    // The template split once; a row's literals go into it at Write.
    TSqlTemplate m_split;
    std::vector<TSqlLiteral> m_literals;
};

} // namespace tessaline
