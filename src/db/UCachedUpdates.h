#pragma once

#include "db/access/UFieldTypes.h"
#include "db/access/USqlLexer.h"

#include <functional>
#include <map>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBDictionary;
class TDBHelper;
class TUniConnection;
class TUniParamValue;

//! The table a statement's rows come from, as the statement names it (quotes removed); an empty
//! Table when they come from anything but one table.
struct TResultTable {
    QString Schema;
    QString Table;
};

//! The one table of "select <columns> from [schema.]table [alias] [where ...] [order by ...] ...";
//! nothing for joins, lists of tables, derived tables, set operations and statements that are no
//! select.
TResultTable ResultTableOf(const QString &sql, const TSqlLexerRules &rules);

//! Binds a value as a grid shows it (TUniField::AsString's forms) as the field type of its column:
//! a null text is NULL, and so is an empty one for any type but text.
void BindFieldText(TUniParamValue &param, TFieldType type, const QString &value);

//! The edits of a result's rows, kept until they are applied or cancelled. A result can take
//! edits when it comes from one table whose primary key (as the dictionary knows it) is among its
//! columns; each changed row is then written by one UPDATE with its key and its values as
//! parameters. Rows are numbered from 0 in the order the result gave them. Main thread only.
class TCachedUpdates {
public:
    //! row -> column -> the new value
    using TUpdates = std::map<qint64, std::map<int, QString>>;

    TCachedUpdates();
    ~TCachedUpdates();

    //! A new result: its statement and its columns; the edits of the last one go.
    void Reset(const QString &sql, const QStringList &fieldNames, const QList<TFieldType> &fieldTypes);
    //! Empty when the column may be edited; else the message why not. The first call of a result
    //! finds its table and key through the dictionary (not owned; it must outlive the edits).
    QString CheckColumn(TDBDictionary &dictionary, int column);

    //! Keeps a new value of a column that CheckColumn allowed.
    void SetValue(qint64 row, int column, const QString &value);
    //! The value waiting for the row's column; null when there is none.
    const QString *PendingValue(qint64 row, int column) const;
    bool HasUpdates() const { return !m_updates.empty(); }
    void CancelUpdates() { m_updates.clear(); }

    //! The statement that writes the columns of one row: "update <table> set <column> = :p1, ...
    //! where <key> = :k1 and ...".
    QString UpdateSQL(const QList<int> &columns) const;
    //! Writes every changed row with its own UPDATE, all in one transaction of the dictionary's
    //! connection; original(row, column) is a value as the result gave it. On success the edits are
    //! handed back and none is left waiting. A statement that fails or does not change exactly one
    //! row rolls everything back and throws Exception; the edits stay waiting.
    TUpdates ApplyUpdates(const std::function<QString(qint64 row, int column)> &original);

private:
    //! Empty when the result's table and key were found; else why not.
    QString FindKey(TDBDictionary &dictionary);

    QString m_sql;
    QStringList m_fieldNames;
    QList<TFieldType> m_fieldTypes;
    TUpdates m_updates;

    // What the first check found.
    bool m_checked = false;
    QString m_refusal;
    TDBDictionary *m_dictionary = nullptr;
    std::unique_ptr<TDBHelper> m_helper;
    QString m_qualifiedName;
    QString m_tableName;
    //! Result columns of the primary key, in key order.
    QList<int> m_keyColumns;
    //! Whether each result column is a column of the table; the column-type text of those that are.
    QList<bool> m_tableColumns;
    QStringList m_typeTexts;
};

} // namespace tessaline
