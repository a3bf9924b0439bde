#pragma once

#include "base/UNameValueList.h"
#include "db/access/UFieldTypes.h"
#include "engine/UDateFormatParser.h"
#include "engine/UNumberFormatParser.h"

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaline {

class TDBHelper;
class TTableStruct;

//! What the statement builder needs to know of the destination table: filled by the owner of the
//! destination's table structure before a load. The date parser is not owned.
struct TSqlTableStruct {
    QString DBType;
    QString SchemaName;
    QString TableName;
    //! Destination columns in load order.
    QStringList FieldNames;
    //! name=database type text.
    TNameValueList FieldDBTypes{TNameCase::Insensitive};
    //! name=date format; ParseDate adds the formats it detects.
    TNameValueList DateFormats{TNameCase::Insensitive};
    //! name=text that stands for NULL.
    TNameValueList NullTexts{TNameCase::Insensitive};
    //! Columns whose sample values are all numbers.
    QStringList NumericColumns;
    QString LoadType = QStringLiteral("Replace");
    QString UpdateKey;
    TDateFormatParser *DateParser = nullptr;

    void SetFieldType(const QString &name, TFieldType type) { m_fieldTypes.insert(name.toLower(), type); }
    //! ftUnknown for a name without a type.
    TFieldType FieldType(const QString &name) const { return m_fieldTypes.value(name.toLower(), ftUnknown); }
    bool HasFieldTypes() const { return !m_fieldTypes.isEmpty(); }
    //! Every name with its type; names are kept in lower case.
    const QHash<QString, TFieldType> &FieldTypes() const { return m_fieldTypes; }

    //! Date formats and numeric columns of a file or SQL-file destination detected from sample rows:
    //! a detected layout that the database reads makes a date column, all-number values a numeric one.
    void ReadSourceSampleForToFile(const TSampleRows &rows);

private:
    QHash<QString, TFieldType> m_fieldTypes;
};

//! The statement builder's view of a side's table structure: names, types, formats, null texts, load
//! type and key copied, the structure's date parser shared. Formats detected later stay in target.
void FillSqlTableStruct(TSqlTableStruct &target, const TTableStruct &source);

//! The text a value becomes inside a statement; whole replaces the column's entire value expression
//! (a NULL date or the current-date keyword needs no conversion function around it).
struct TSqlLiteral {
    QString Text;
    bool Whole = false;
    bool Set = false;
};

//! A statement split once at the value expressions of its columns, so that a row's literals are put
//! in without searching the text again and without one value's text being taken for a placeholder.
struct TSqlTemplate {
    //! Texts.size() == Columns.size() + 1: Texts[k], then column Columns[k]'s value expression.
    QStringList Texts;
    std::vector<int> Columns;
};

//! Builds the statements that load the destination table, with one named parameter per column, and
//! converts the values of a column the way those statements need them. One per writer; used on one
//! thread.
class TSqlCreator {
public:
    TSqlCreator();
    ~TSqlCreator();
    TSqlCreator(const TSqlCreator &) = delete;
    TSqlCreator &operator=(const TSqlCreator &) = delete;

    //! Not owned; creates the dialect of the structure's database kind.
    void SetTableStruct(TSqlTableStruct *tableStruct);
    TSqlTableStruct *TableStruct() const { return m_tableStruct; }
    const TDBHelper &DBHelper() const { return *m_dbHelper; }

    void Prepare();
    QString GetDmlSql();
    QString GetInsertSql() const;
    QString GetInsertSqlWithParams();
    QString GetUpdateSql() const;
    QString GetUpsertSql() const;
    QString GetTruncateSql() const;
    QString GetDeleteSql() const;
    //! "truncate table " and "delete from " + the qualified table name.
    static QString TruncateSql(const QString &qualifiedName);
    static QString DeleteSql(const QString &qualifiedName);
    QString GetQualifiedTableName() const;
    QString QuoteName(const QString &name) const;

    QString GetParamName(int index) const { return m_paramNames.at(index); }
    const QStringList &ParamNames() const { return m_paramNames; }
    const QStringList &ValueExpressions() const { return m_valueExpressions; }
    TFieldType GetFieldType(int index) const;
    bool HasColumnOfDBType(const QString &typeText) const;
    bool IsDateColumn(const QString &name) const;
    bool IsNumericColumn(const QString &name) const;
    bool IsLobColumn(const QString &name) const;
    bool HasLobColumns() const { return !m_lobColumns.isEmpty(); }
    bool HasBinaryLob() const { return m_hasBinaryLob; }
    bool IsNullText(const QString &name, const QString &value) const;
    static bool IsEmptyDate(const QString &value);

    //! The value normalised with the column's number format, which its first value decides.
    QString ParseNumber(int index, const QString &value, const QString &target);
    //! The number a value of numeric column index stands for, checked by the column's number rule
    //! (TNumberRule); false for a text that stands for no number (NULL). "(15)" is 15, and the
    //! column's number format reads the rest. Throws for a value that is no number the column takes.
    bool ReadNumber(int index, const QString &value, TColumnNumber &number);
    QString ConvertDateText(const QString &name, const QString &value);
    QDateTime ParseDate(int index, const QString &value);

    //! Every value expression of column index in text with the value put in as a literal.
    QString FillLiteral(const QString &text, int index, const QString &value);
    //! The literal of a value of column index; a null text is NULL.
    TSqlLiteral GetLiteral(int index, const QString &value);
    TSqlTemplate SplitTemplate(const QString &text) const;
    //! The template with literals[i] in place of column i's value expression; a column without a
    //! literal keeps its expression.
    QString RenderTemplate(const TSqlTemplate &sqlTemplate, const std::vector<TSqlLiteral> &literals) const;

    void SetNumericTypes(const QHash<QString, TFieldType> &fieldTypes);
    void ReadSourceSampleForToFile(const TSampleRows &rows);

    //! "p_" + the name cleaned, cut and numbered, per the column's position; used by Prepare.
    static QStringList BuildParamNames(const QStringList &fieldNames);

private:
    enum class TColumnKind { Text, Date, Numeric, Boolean, Lob };

    void ClassifyColumns();
    void BuildValueExpressions();
    QString DateExpression(int index, const QString &param) const;
    const TSqlTableStruct &Struct() const;

    TSqlTableStruct *m_tableStruct = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
    TNumberFormatParser m_numberParser;
    bool m_hasBinaryLob = false;
    QStringList m_paramNames;
    QStringList m_dateColumns;
    QStringList m_numericColumns;
    QStringList m_lobColumns;
    QStringList m_numericColumnsFromTypes;
    QStringList m_valueExpressions;
    std::vector<TNumberFormat> m_numberFormats;
    QHash<QString, TFieldType> m_numericTypes; // lower-case name: type, for a file's columns
    // Booleans are written as the words True and False where the dialect has them, else as numbers.
    bool m_booleanWords = false;

    // Per column, decided once in Prepare so that the values of a row need no lookups.
    std::vector<TColumnKind> m_kinds;
    std::vector<QString> m_nullTexts; // null QString: the column has no null text
    std::vector<QString> m_dateFormats;
    std::vector<TNumberRule> m_numberRules;
    //! The value expression before and after the parameter; a column whose expression does not hold
    //! it gets its literal as the whole expression.
    std::vector<QString> m_exprPrefix;
    std::vector<QString> m_exprSuffix;
};

} // namespace tessaline
