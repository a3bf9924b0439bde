#pragma once

#include "db/access/UFieldTypes.h"
#include "engine/UDataReader.h"

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

namespace tessaline {

class TBlobUnloadOptions;
class TDBHelper;
class TLobConvertOptions;
class TUniConnection;
class TUniField;
class TUniQuery;
class TUniScript;

//! A reader over a database table or query: source description, column names and row total.
class TDBReader : public TDataReader {
public:
    //! "Table" or "Query".
    const QString &SourceKind() const { return m_sourceKind; }
    void SetSourceKind(const QString &kind) { m_sourceKind = kind; }
    const QString &Sql() const { return m_sql; }
    void SetSql(const QString &sql) { m_sql = sql; }
    //! A query source: the text trimmed, one trailing ";" removed (servers refuse it inside the
    //! count query that wraps the statement).
    void SetQuery(const QString &sql);
    const QString &SchemaName() const { return m_schemaName; }
    void SetSchemaName(const QString &name) { m_schemaName = name; }
    const QString &TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }
    //! Not owned; may be absent.
    TLobConvertOptions *LobOptions() const { return m_lobOptions; }
    void SetLobOptions(TLobConvertOptions *options) { m_lobOptions = options; }
    const QStringList &FieldNames() const { return m_fieldNames; }

    int GetRecordCount() const override { return m_recordCount; }
    int GetFieldCount() const override { return int(m_fieldNames.size()); }
    QString GetDesc() const override;
    QString GetBadFileName() const override;

    virtual void SetFetchRows(int rows) = 0;
    virtual int GetFetchRows() const = 0;

protected:
    QString m_sourceKind;
    TLobConvertOptions *m_lobOptions = nullptr;
    QString m_sql;
    QString m_schemaName;
    QString m_tableName;
    //! Rows of the source counted at Open; -1 when counting failed.
    int m_recordCount = 0;
    QStringList m_fieldNames;
};

//! The reader of a database source through the access layer. Open runs the text as a script, so a
//! source may be several statements whose last one returns the rows. Used on one thread at a time:
//! while it is read ahead (TReadAheadDataReader), by the worker alone.
class TUniDBReader : public TDBReader {
public:
    TUniDBReader();
    ~TUniDBReader() override;

    //! Gives the connection (not owned) to the query and the script and makes its dialect.
    void SetConnection(TUniConnection *connection);
    TUniQuery &Query() const { return *m_query; }

    void Open() override;
    void Close() override;
    //! A table source reads only the first count rows; a query source opens completely.
    void OpenFirst(int count) override;
    void GotoIndex(int index) override;
    bool HasNext() const override;
    void Next() override;
    QString GetFieldName(int column) const override;
    QString GetValue(int column) override;
    QString FilteredValue(int column) override;
    //! BLOBs go to files of their own.
    bool FiltersValues() const override { return m_blobUnload != nullptr; }
    void SetFetchRows(int rows) override;
    int GetFetchRows() const override;
    bool ConnectionLost() const override;
    void CalcRecordCount();

private:
    //! How the value text of a column is made, decided once per opened result.
    enum class TValueKind { Text, Hex, Date, Blob };
    struct TColumn {
        const TUniField *Field = nullptr;
        TValueKind Kind = TValueKind::Text;
    };
    std::unique_ptr<TUniQuery> NewQuery(const TUniQuery *old) const;
    void AfterOpen();
    //! RecordCount of the rows the statement returns.
    void CountRows(const QString &source);
    const TUniField &Field(int column) const;
    QString ValueText(const TColumn &column) const;
    QString SaveBlob(const TColumn &column) const;

    TUniConnection *m_connection = nullptr;
    std::unique_ptr<TUniQuery> m_query;
    std::unique_ptr<TUniScript> m_script;
    std::unique_ptr<TDBHelper> m_dbHelper;
    std::vector<TColumn> m_columns;
    // Set when BLOBs go to files of their own.
    const TBlobUnloadOptions *m_blobUnload = nullptr;
};

} // namespace tessaline
