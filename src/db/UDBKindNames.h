#pragma once

#include "base/URttiUtil.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

// A database kind has three written forms: the class prefix of its classes ("MsSql"), the provider
// name of its connections ("SQL Server") and short codes ("Sql").

//! The class prefix of a short code ("Ora" -> "Oracle"); exact match, any other text unchanged.
QString ExpandKindCode(const QString &code);
//! The class prefix of any kind or provider name ("SQL Server" -> "MsSql", "PostgreSQL" ->
//! "Postgres"); a text no rule knows is returned unchanged ("Oracle", "MsSql").
QString GetClassPrefix(const QString &kind);
//! The provider name of a class prefix ("MsSql" -> "SQL Server"); exact match, any other text
//! unchanged ("Oracle").
QString GetProviderName(const QString &prefix);

//! The role every database kind fills: its logon option, which says the kind exists.
inline constexpr QLatin1String LogonOptionRole("DBLogonOption");

//! The class prefixes of the kinds that are registered ("MsSql", "Oracle", ...), sorted.
QStringList RegisteredKinds();
//! Whether a kind of that class prefix is registered (names without case, as the registry compares).
bool IsRegisteredKind(const QString &prefix);

//! "T" + prefix + role, the class that plays the role for the kind ("TMsSqlDBHelper").
QString KindClassName(const QString &kind, const QString &role);
//! The registry key of that class: "U" + prefix + role + "." + "T" + prefix + role.
QString KindRegistryKey(const QString &kind, const QString &role);

//! A new instance of the kind's class for the role, checked against the role's base class:
//! CreateKindObject<TDBHelper>(kind, "DBHelper").
template <class Base> std::unique_ptr<Base> CreateKindObject(const QString &kind, const QString &role) {
    return TRttiUtil::CreateObjectAs<Base>(KindRegistryKey(kind, role));
}

//! The same for window components (the logon forms); without owner the caller frees the result.
template <class Base> Base *CreateKindComponent(const QString &kind, const QString &role, QObject *owner) {
    return TRttiUtil::CreateComponentAs<Base>(KindRegistryKey(kind, role), owner);
}

} // namespace tessaline
