/*
 * Fills the shared table creator with SQL Server's column type list, its large-object types and
 * the statements for defaults and identity columns. The constructor runs the base class's Init.
 * CreateDBHelper supplies the SQL Server helper that DBHelper returns, and the default clause and
 * reseed statement use it for quoting and escaping.
 */
#include "kinds/mssql/UMsSqlTableCreator.h"

#include "kinds/mssql/UMsSqlDBHelper.h"

namespace tessaline {

TMsSqlTableCreator::TMsSqlTableCreator() {
    Init();
}

std::unique_ptr<TDBHelper> TMsSqlTableCreator::CreateDBHelper() const {
    return std::make_unique<TMsSqlDBHelper>();
}

// The types offered for a column; the sized ones come with a fixed starting size, and
// nvarchar(255) is the default field type.
void TMsSqlTableCreator::InitTypeList() {
    TypeList = {QStringLiteral("bigint"),
                QStringLiteral("binary(50)"),
                QStringLiteral("bit"),
                QStringLiteral("char(255)"),
                QStringLiteral("datetime"),
                QStringLiteral("decimal(18, 2)"),
                QStringLiteral("float"),
                QStringLiteral("image"),
                QStringLiteral("int"),
                QStringLiteral("money"),
                QStringLiteral("nchar(255)"),
                QStringLiteral("ntext"),
                QStringLiteral("numeric(18, 2)"),
                QStringLiteral("nvarchar(255)"),
                QStringLiteral("nvarchar(MAX)"),
                QStringLiteral("real"),
                QStringLiteral("smalldatetime"),
                QStringLiteral("smallint"),
                QStringLiteral("smallmoney"),
                QStringLiteral("sql_variant"),
                QStringLiteral("text"),
                QStringLiteral("timestamp"),
                QStringLiteral("tinyint"),
                QStringLiteral("uniqueidentifier"),
                QStringLiteral("varbinary(50)"),
                QStringLiteral("varbinary(MAX)"),
                QStringLiteral("varchar(255)"),
                QStringLiteral("varchar(MAX)"),
                QStringLiteral("xml")};
    DefaultFieldType = QStringLiteral("nvarchar(255)");
}

void TMsSqlTableCreator::InitLobTypes() {
    // varchar and nvarchar are listed only in their (MAX) form, while binary and varbinary are
    // listed without a size.
    LobTypes = {QStringLiteral("binary"), QStringLiteral("image"),        QStringLiteral("sql_variant"),
                QStringLiteral("text"),   QStringLiteral("ntext"),        QStringLiteral("varbinary"),
                QStringLiteral("xml"),    QStringLiteral("varchar(MAX)"), QStringLiteral("nvarchar(MAX)")};
}

QString TMsSqlTableCreator::GetDefaultClause() const {
    // The field's default value goes through QuotedDefaultClause with this kind's helper.
    return QuotedDefaultClause(DBHelper(), Field().DefaultValue);
}

QString TMsSqlTableCreator::GetIdentityClause() const {
    return QStringLiteral(" IDENTITY");
}

// The qualified table name stands inside a string literal, so it is escaped by the helper before
// it is enclosed in quotes.
QString TMsSqlTableCreator::GetIdentityCounterSQL() const {
    // Without a new value, RESEED takes the highest value of the column and leaves an empty table as it is.
    return QStringLiteral("DBCC CHECKIDENT ('") + DBHelper().EscapeString(GetQualifiedTableName()) +
           QStringLiteral("', RESEED)");
}

} // namespace tessaline
