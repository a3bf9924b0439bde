/*
 * Adapts the shared database writer to SQL Server destinations. ValidateTable refuses a table with
 * a timestamp column. BeforeLoad finds the table's identity columns through two catalog queries
 * and turns identity insert on when a written field is among them; AfterLoad turns it off again.
 * m_hasIdentityColumn carries that finding between the two calls, so AfterLoad acts only after
 * BeforeLoad has set it.
 */
#include "kinds/mssql/UMsSqlWriter.h"

#include "db/access/UUniField.h"
#include "db/access/UUniQuery.h"
#include "engine/UTableStruct.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

// The names stand inside string literals: their quotes are doubled.
QString Literal(const QString &text) {
    // A name such as a'b becomes a''b before it is placed between quotes.
    QString escaped = text;
    return escaped.replace(u'\'', QLatin1String("''"));
}

} // namespace

QString TMsSqlWriter::IdentityColumnsSql(const QString &schema, const QString &table) {
    return QStringLiteral("select c.name as column_name from sys.objects o inner join SYS.IDENTITY_COLUMNS c "
                          "on o.object_id = c.object_id join sys.schemas s on s.schema_id = o.schema_id "
                          "and s.name='") +
           Literal(schema) + QStringLiteral("' and o.name='") + Literal(table) + u'\'';
}

// Asks COLUMNPROPERTY instead of the catalog join. Both statements fill the same set, so a column
// either one names counts.
QString TMsSqlWriter::IdentityColumnsByPropertySql(const QString &schema, const QString &table) {
    return QStringLiteral("select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS where TABLE_SCHEMA = '") +
           Literal(schema) + QStringLiteral("' and TABLE_NAME='") + Literal(table) +
           QStringLiteral("' and COLUMNPROPERTY(object_id(TABLE_NAME), COLUMN_NAME, 'IsIdentity') = 1 ");
}

void TMsSqlWriter::ValidateTable() {
    if (SqlCreator().HasColumnOfDBType(QStringLiteral("timestamp")))
        RefuseTable(QStringLiteral("Cannot insert an explicit value into a timestamp column."));
}

void TMsSqlWriter::BeforeLoad() {
    DetectIdentifyField();
    SetIdentityInsert(QStringLiteral("ON"));
}

void TMsSqlWriter::AfterLoad() {
    SetIdentityInsert(QStringLiteral("OFF"));
}

void TMsSqlWriter::AddIdentityColumns(const QString &sql, QSet<QString> &names) {
    try {
        TUniQuery query(Connection());
        query.SetParamCheck(false);
        query.SetSQL(sql);
        query.Open();
        while (!query.Eof()) {
            // Names are stored upper-cased, so the later match against field names ignores case.
            names.insert(query.Fields(0).AsString().toUpper());
            query.Next();
        }
    } catch (const std::exception &e) {
        // A failing query is only logged. The names found so far stay in the set, and the other
        // query still runs.
        TLog::Global().Debug(QStringLiteral("DetectIdentifyField: ") + ExceptionMessage(e));
    }
}

void TMsSqlWriter::DetectIdentifyField() {
    // Cleared first, so a table without a structure loads with identity insert left untouched.
    m_hasIdentityColumn = false;
    if (!TableStruct())
        return;
    const QString schema = TableStruct()->SchemaName();
    const QString table = TableStruct()->TableName();
    QSet<QString> names;
    AddIdentityColumns(IdentityColumnsSql(schema, table), names);
    AddIdentityColumns(IdentityColumnsByPropertySql(schema, table), names);
    // Only identity columns among the fields being written count; one match is enough.
    for (const QString &name : GetFieldNames()) {
        if (names.contains(name.toUpper())) {
            m_hasIdentityColumn = true;
            break;
        }
    }
}

void TMsSqlWriter::SetIdentityInsert(const QString &onOff) {
    // Without an identity field no statement is sent. A failing statement is logged and the load
    // goes on.
    if (!m_hasIdentityColumn)
        return;
    try {
        ExecuteStatement(QStringLiteral("SET IDENTITY_INSERT ") + SqlCreator().GetQualifiedTableName() +
                         u' ' + onOff);
    } catch (const std::exception &e) {
        TLog::Global().Debug(QStringLiteral("TMsSqlWriter, identity insert ") + onOff + QStringLiteral(": ") +
                             ExceptionMessage(e));
    }
}

} // namespace tessaline
