/*
 * Oracle's table creator: it names the type list and large-object types a created table may use
 * and decides how a column's default is written, with the base creator doing the rest.
 */
#include "kinds/oracle/UOracleTableCreator.h"

#include "kinds/oracle/UOracleDBHelper.h"

namespace tessaline {

TOracleTableCreator::TOracleTableCreator() {
    Init();
}

std::unique_ptr<TDBHelper> TOracleTableCreator::CreateDBHelper() const {
    return std::make_unique<TOracleDBHelper>();
}

void TOracleTableCreator::InitTypeList() {
    TypeList = {QStringLiteral("binary_double"),
                QStringLiteral("binary_float"),
                QStringLiteral("blob"),
                QStringLiteral("clob"),
                QStringLiteral("char(255)"),
                QStringLiteral("date"),
                QStringLiteral("long"),
                QStringLiteral("long raw"),
                QStringLiteral("nclob"),
                QStringLiteral("number"),
                QStringLiteral("nvarchar2(255)"),
                QStringLiteral("raw(2000)"),
                QStringLiteral("timestamp"),
                QStringLiteral("timestamp with local time zone"),
                QStringLiteral("timestamp with time zone"),
                QStringLiteral("varchar2(255)")};
    // A column without a known type becomes nvarchar2(255).
    DefaultFieldType = QStringLiteral("nvarchar2(255)");
}

void TOracleTableCreator::InitLobTypes() {
    LobTypes = {QStringLiteral("blob"), QStringLiteral("clob"), QStringLiteral("long"),
                QStringLiteral("long raw"), QStringLiteral("nclob")};
}

QString TOracleTableCreator::GetDefaultClause() const {
    const QString &type = Field().FieldType;
    const QString &value = Field().DefaultValue;
    // Date defaults of other servers are their own clock functions; Oracle's clock replaces them.
    if (type == QLatin1String("date"))
        return QStringLiteral(" DEFAULT sysdate ");
    if (type.contains(QLatin1String("timestamp")))
        return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ");
    // number(1) serves as a boolean: "TRUE" gives " DEFAULT 1 ", "False" gives " DEFAULT 0 ".
    if (type != QLatin1String("number(1)"))
        return QuotedDefaultClause(DBHelper(), value);
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" DEFAULT 0 ");
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" DEFAULT 1 ");
    // Anything but a number is written as a literal, never as SQL of its own.
    bool isNumber = false;
    value.toDouble(&isNumber);
    // A numeric text such as "3" goes bare as " DEFAULT 3 "; any other text, such as "abc", goes
    // quoted.
    return isNumber ? QStringLiteral(" DEFAULT ") + value + QLatin1Char(' ')
                    : QuotedDefaultClause(DBHelper(), value);
}

} // namespace tessaline
