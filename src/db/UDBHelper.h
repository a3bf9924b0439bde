#pragma once

#include "base/URttiUtil.h"
#include "db/access/UFieldTypes.h"

#include <QString>
#include <QStringList>

namespace tessaline {

class TNameValueList;
class TUniConnection;

//! The SQL dialect of one database kind: every piece of SQL text that differs between kinds.
//! Created by kind through the class registry (role "DBHelper"); holds no state, so any number of
//! owners may each keep their own.
class TDBHelper : public TObject {
public:
    //! The name quoted for this kind; unchanged in the base.
    virtual QString QuoteName(const QString &name) const;
    //! Every "'" doubled; no surrounding quotes are added.
    virtual QString EscapeString(const QString &text) const;
    virtual bool SupportsTransactions() const;
    virtual int GetCommitInterval() const;
    //! Whether one INSERT may carry a VALUES list of several rows.
    virtual bool HasMultiRowValues() const { return true; }
    //! The write strategy of loads into this kind when the user chose none: the fastest one shown to
    //! give the rows, refusals and messages of "one_by_one", which serves kinds not measured.
    virtual QString DefaultWriteMode() const { return QStringLiteral("one_by_one"); }
    //! Whether a Boolean literal is the word True or False; otherwise it is the value's number.
    virtual bool HasBooleanWords() const { return false; }
    //! SQL that updates the rows whose keyField equals its value text and inserts the row when there
    //! is none. values[i] is the value text (placeholder or expression) of fieldNames[i].
    virtual QString GetUpsertSQL(const QString &schema, const QString &table, const QStringList &values,
                                 const QStringList &fieldNames, const QString &keyField) const = 0;
    virtual QString GetParamExpr(const QString &paramName, const QString &typeName) const;
    virtual QString GetLobParamExpr(const QString &paramName, const QString &typeName) const;
    //! The word that stands for "now" in a date value; empty when the kind has none.
    virtual QString GetCurrentDateKeyword() const;
    //! True when date texts reach date columns through a conversion function.
    virtual bool NeedsStringToDateFunction() const = 0;
    //! The conversion function for a value of the field type; empty for a kind without one.
    virtual QString GetStringToDateFunction(TFieldType fieldType) const;
    //! A statement whose single value is the server's current date and time; it probes a connection.
    virtual QString GetCurrentDateSQL() const;
    //! A statement that returns at most n rows of the same columns as sql.
    virtual QString LimitRows(const QString &sql, int n) const;
    //! A select-list item that renders a date column as text in the format under its own name.
    virtual QString GetDateSelectExpr(const QString &name, const QString &format) const;
    //! A select-list item that renders a number column as text in the format under its own name.
    virtual QString GetNumberSelectExpr(const QString &name, const QString &format) const;
    //! A select-list item that reads a column of the table (its quoted, qualified name) of the field
    //! type whole under its own name: the quoted name, unless the kind's driver would lose part of
    //! such a value or its server would read a name that is no column as something else.
    virtual QString GetColumnSelectExpr(const QString &table, const QString &name,
                                        TFieldType fieldType) const;
    virtual QString GetBlobTypeNames() const;
    virtual QString GetClobTypeNames() const;
    virtual bool CanUseLoader(const TUniConnection *connection) const;
    //! False when the access layer's own record count cannot be trusted for sql.
    virtual bool CanUseRecordCount(const TUniConnection *connection, const QString &sql) const;
    //! May change the column name -> type list after type mapping; no kind changes it yet.
    virtual void AdjustFieldTypes(TNameValueList &list) const;
    //! The upsert as statements to run in order for every row. One statement where the kind has
    //! an upsert statement; kinds without one answer with more and join them in GetUpsertSQL.
    virtual QStringList GetUpsertStatements(const QString &schema, const QString &table,
                                            const QStringList &values, const QStringList &fieldNames,
                                            const QString &keyField) const;

    //! QuoteName of the table, behind QuoteName of the schema and "." when the
    //! schema is not blank.
    QString QualifiedName(const QString &schema, const QString &table) const;
    //! QuoteName of every item, joined by ",".
    QString QuoteNameList(const QStringList &list) const;

protected:
    //! The pieces every kind's upsert is made of, checked once.
    struct TUpsertParts {
        QString table;           // qualified table name
        QStringList names;       // quoted column names
        qsizetype keyIndex = -1; // position of the key column
        QString keyCondition;    // quoted key = its value text
        QString columns;         // quoted names joined by ","
        QString values;          // value texts joined by ","
    };
    TUpsertParts GetUpsertParts(const QString &schema, const QString &table, const QStringList &values,
                                const QStringList &fieldNames, const QString &keyField) const;
    //! name=value for every column, without the key column unless withKey, joined by ",".
    static QString GetAssignments(const TUpsertParts &parts, const QStringList &values, bool withKey);
    //! "MERGE INTO " table + using + " ON (" key condition ")" with the update of the non-key columns
    //! (left out when there are none) and the insert of all of them.
    static QString GetMergeSQL(const TUpsertParts &parts, const QStringList &values,
                               const QString &usingClause);

    //! The name between open and close with every close inside doubled; left alone when it already
    //! is such a quoted identifier or a dot-separated chain of them.
    static QString QuoteIdentifier(const QString &name, QChar open, QChar close);
    //! pattern with %1 = the quoted name and %2 = the escaped format, or the quoted name alone when
    //! the format is empty or "default" in any letter case.
    QString FormatDateSelectExpr(const QString &pattern, const QString &name, const QString &format) const;
    //! The same for numbers, where only an empty format leaves the name alone.
    QString FormatNumberSelectExpr(const QString &pattern, const QString &name, const QString &format) const;
    //! sql + " limit n" where the statement has no row window yet, else a wrapping select.
    static QString AppendLimitClause(const QString &sql, int n);
    //! sql without trailing blanks and semicolons, which no clause may follow.
    static QString TrimStatementEnd(const QString &sql);
};

} // namespace tessaline
