#pragma once

#include "session/UDBSubOptions.h"

namespace tessaline {

class TDBTableStruct;
class TUniDBReader;

//! The rows of a query on the source database.
class TQuerySourceOptions : public TSourceOptions, public TNamedItem {
public:
    //! Descriptions show a longer query by its first QueryDescriptionLength characters and " ...".
    static constexpr int QueryDescriptionLength = 80;

    TQuerySourceOptions();
    ~TQuerySourceOptions() override;

    const QString &Sql() const { return m_queryOptions.Sql(); }
    void SetSql(const QString &sql) { m_queryOptions.SetSql(sql); }

    //! Runs the query for its result columns (the way the conversion reads them) and gives each
    //! column's field kind by name (column name -> "ftInteger", ...), in result order.
    TNameValueList ReadResultColumnKinds();

    QString GetItemName() const override { return {}; }
    QString GetItemDescription() const override { return GetSourceDescription(); }

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    QString GetDescription() const override;

protected:
    void PrepareSource() override;
    //! The query, or its first QueryDescriptionLength characters and " ..." when it is long.
    QString GetSourceDescription() const override;

private:
    //! Points the reader at the query and fills the structure from its result columns.
    void ReadResultColumns();

    TSourceQueryOptions m_queryOptions;
    TDBTableStruct *m_dbTableStruct = nullptr; // the base's table structure
    TUniDBReader *m_reader = nullptr;          // the base's data reader
};

} // namespace tessaline
