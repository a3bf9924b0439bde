/*
 * Converts column-type text between database kinds. ConvertType splits the text into a lower-cased
 * form, a lookup name and a size suffix, and lets a config override decide if there is one.
 * Otherwise it goes from source name to neutral name through the source table and rules, then from
 * neutral name to destination type through the destination table, falling back to "other". It then
 * puts the size back on, fits it with AdjustTypeSize and has the destination rules finish the
 * result. MapFieldTypes applies this per column, or within one kind only the destination rules'
 * fixes. Both setters must run first, and the server version cache is cleared by SetDestDBType.
 */
#include "schema/UDBFieldTypeMap.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "schema/UDBImportSettings.h"

#include <QSet>

namespace tessaline {

namespace {

// The neutral name and destination-table key used for types that have no row of their own.
const QString Other = QStringLiteral("other");

// The lower-cased class prefix is the form [TypeMap] keys use and the form the sameKind test in
// MapFieldTypes compares.
QString KindKey(const QString &kind) {
    return GetClassPrefix(kind).toLower();
}

} // namespace

//! A source column-type text taken apart: its trimmed lower-cased form, the name its table is
//! searched by and the size suffix behind the name.
struct TDBFieldTypeMap::TTypeName {
    QString text;
    QString lookupName;
    QString suffix;
};

TDBFieldTypeMap::TDBFieldTypeMap()
    : m_sourceRules(std::make_unique<TFieldTypeRules>()), m_destRules(std::make_unique<TFieldTypeRules>()) {}

TDBFieldTypeMap::~TDBFieldTypeMap() = default;

void TDBFieldTypeMap::SetSourceDBType(const QString &kind) {
    m_sourceDBType = kind;
    m_sourceKey = KindKey(kind);
    m_sourceTables = FindKindTypeTables(kind);
    m_sourceRules = CreateFieldTypeRules(kind);
}

void TDBFieldTypeMap::SetDestDBType(const QString &kind) {
    m_destDBType = kind;
    m_destKey = KindKey(kind);
    m_destTables = FindKindTypeTables(kind);
    m_destRules = CreateFieldTypeRules(kind);
    // A cached version belongs to the previous destination, so it is read again on the next
    // request.
    m_destServerVersion.reset();
    // A kind this program has no classes for maps nothing and has no dialect to ask.
    const bool hasDialect = TRttiUtil::IsRegistered(KindRegistryKey(kind, QStringLiteral("DBHelper")));
    m_destDBHelper = hasDialect ? TDBObjectFactory::CreateDBHelper(kind) : nullptr;
}

QString TDBFieldTypeMap::GetBaseTypeName(const QString &typeText) {
    const QString text = typeText.trimmed().toLower();
    // "  NVARCHAR(50) " gives "nvarchar", "decimal (18,2)" gives "decimal", and "varchar(MAX)"
    // comes back whole as "varchar(max)".
    if (!text.contains(QLatin1Char('(')) || text.contains(u"(max)"))
        return text;
    return text.left(text.indexOf(QLatin1Char('('))).trimmed();
}

QString TDBFieldTypeMap::ConvertType(const QString &typeText) const {
    if (!m_sourceTables || !m_destTables)
        return QString();

    TTypeName name;
    name.text = typeText.trimmed().toLower();
    name.lookupName = GetBaseTypeName(typeText);
    // The size is found whatever the letter case of the name: NVARCHAR(50) keeps its 50.
    const qsizetype at = typeText.indexOf(name.lookupName, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.suffix = typeText.mid(at + name.lookupName.size());
    // A catalog without a length for the column writes empty parentheses: character varying().
    if (name.suffix.trimmed() == u"()")
        name.suffix.clear();
    // The source kind's rules see the name and suffix before any table lookup.
    m_sourceRules->SplitTypeName(name.lookupName, name.suffix);

    QString result;
    if (const std::optional<QString> overridden = OverrideType(name)) {
        result = *overridden;
    } else {
        QString suffix = name.suffix;
        // NeutralName may rewrite the suffix, so it works on a copy and name stays as split.
        const QString neutral = NeutralName(name, suffix);
        auto dest = m_destTables->destTypes.constFind(neutral);
        if (dest == m_destTables->destTypes.cend())
            dest = m_destTables->destTypes.constFind(Other);
        // The size of a type without a row belongs to that type, not to the text column it becomes.
        const bool takesSize = dest->takesSize && neutral != Other;
        result = CompleteType(dest->typeName, takesSize, suffix);
    }
    // Every result, from an override or from the tables, passes through the destination rules.
    const QString finished = m_destRules->FinishType(result, *this);
    // Also on the command-line run's log, where a user reading an unattended run looks for it.
    const QString line = QStringLiteral("TDBFieldTypeMap.ConvertType: ") + m_sourceDBType + u' ' + typeText +
                         QStringLiteral(" => ") + m_destDBType + u' ' + finished;
    TLog::Global().Info(line);
    // The same line goes to the global log and to the command-line log.
    TLog::CmdLine().Info(line);
    return finished;
}

QString TDBFieldTypeMap::NeutralName(const TTypeName &name, QString &suffix) const {
    const auto row = m_sourceTables->neutralNames.constFind(name.lookupName);
    const QString neutral =
        row == m_sourceTables->neutralNames.cend()
            ? m_sourceRules->UnknownNeutralName(name.lookupName, !suffix.trimmed().isEmpty())
            : m_sourceRules->NeutralName(name.text, name.lookupName, suffix, row.value());
    // Texts stored without padding would come back padded from a fixed-length column.
    if (!m_sourceRules->PadsFixedLengthText()) {
        if (neutral == u"char")
            return QStringLiteral("varchar");
        if (neutral == u"nchar")
            return QStringLiteral("nvarchar");
    }
    return neutral;
}

std::optional<QString> TDBFieldTypeMap::OverrideType(const TTypeName &name) const {
    if (!TDBImportSettings::HasTypeMapOverrides())
        return std::nullopt;
    // The whole type text names one exact source type; the name alone covers every size of it.
    QString value = TDBImportSettings::TypeMapOverride(m_sourceKey, name.text);
    QString suffix;
    if (value.isEmpty() && name.lookupName != name.text) {
        value = TDBImportSettings::TypeMapOverride(m_sourceKey, name.lookupName);
        suffix = name.suffix;
    }
    if (value.isEmpty())
        return std::nullopt;
    // A value that already has parentheses is used exactly as written, with no size fitting.
    if (value.contains(QLatin1Char('(')))
        return value;
    value = value.toLower();
    // The suffix is attached only when the destination table lists the value as a sized type; an
    // exact-text match passes an empty suffix.
    return CompleteType(value, m_destTables->sizedTypeNames.contains(value), suffix);
}

QString TDBFieldTypeMap::CompleteType(const QString &destType, bool takesSize, QString suffix) const {
    // "(,)" (no precision or scale) is dropped, and "(0)" becomes "(255)", so a sized "varchar"
    // with "(0)" ends as "varchar(255)".
    if (!takesSize || suffix == u"(,)")
        suffix.clear();
    else if (suffix == u"(0)")
        suffix = QStringLiteral("(255)");
    return AdjustTypeSize((destType + suffix).trimmed());
}

bool TDBFieldTypeMap::IsVarcharWithSize(const QString &typeText) {
    return typeText.contains(u"varchar") && typeText.contains(QLatin1Char('(')) &&
           typeText.contains(QLatin1Char(')'));
}

std::optional<int> TDBFieldTypeMap::GetVarcharSize(const QString &typeText) {
    if (!IsVarcharWithSize(typeText))
        return std::nullopt;
    const QString size = TextBetween(typeText, QStringLiteral("("), QStringLiteral(")")).trimmed();
    bool isNumber = false;
    const int length = size.toInt(&isNumber);
    if (isNumber)
        return length;
    if (size.compare(u"max", Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

QString TDBFieldTypeMap::AdjustTypeSize(const QString &typeText) const {
    static const QSet<QString> BareCharTypes = {QStringLiteral("varchar"),  QStringLiteral("varchar2"),
                                                QStringLiteral("nvarchar"), QStringLiteral("nvarchar2"),
                                                QStringLiteral("char"),     QStringLiteral("nchar")};
    // A bare character type such as "nvarchar" becomes "nvarchar(255)".
    if (BareCharTypes.contains(typeText))
        return typeText + QStringLiteral("(255)");
    const bool withSize = IsVarcharWithSize(typeText);
    const std::optional<int> size = GetVarcharSize(typeText);
    // A varchar whose parentheses hold neither a number nor max gets "(255)" in place of its size.
    if (withSize && !size)
        return typeText.left(typeText.indexOf(QLatin1Char('('))) + QStringLiteral("(255)");
    // The size passed on is 0 for max and for types that are not a sized varchar.
    return m_destRules->FitTypeSize(typeText, withSize, size.value_or(0));
}

TNameValueList TDBFieldTypeMap::MapFieldTypes(const TNameValueList &list) const {
    // The result keeps the name-case mode of the input list.
    TNameValueList result(list.NameCase());
    // Kinds compare by their prefix: "PostgreSQL" and "Postgres" are one kind.
    const bool sameKind = m_sourceKey == m_destKey;
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i);
        if (name.isEmpty()) {
            // Lines without a name are copied through unchanged.
            result.AddLine(list.Line(i));
            continue;
        }
        const QString value = list.Value(i);
        result.Add(name, sameKind ? m_destRules->FixSameKindType(value, *this) : ConvertType(value));
    }
    // The dialect adjusts the whole list only when the kinds differ.
    if (!sameKind && m_destDBHelper)
        m_destDBHelper->AdjustFieldTypes(result);
    return result;
}

int TDBFieldTypeMap::GetDestServerVersion() const {
    if (m_destServerVersion)
        return *m_destServerVersion;
    const TDBObjectFactory *factory = AppGlobals().DestDBObjectFactory;
    if (!factory) {
        // The fallback 12 is cached too, so a destination factory set later is not asked until
        // SetDestDBType clears the cache.
        m_destServerVersion = 12;
        return *m_destServerVersion;
    }
    const QString versionText = ConnectedServerVersion(factory);
    const std::optional<int> version = DestRules().ParseServerVersion(versionText);
    if (!version)
        throw Exception(QStringLiteral("TDBFieldTypeMap.GetDestServerVersion: no version number in \"") +
                        versionText + u'"');
    m_destServerVersion = version;
    return *version;
}

} // namespace tessaline
