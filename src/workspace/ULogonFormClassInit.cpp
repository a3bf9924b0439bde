/*
 * Registers one factory for each database kind's logon form in the component registry, keyed by
 * the kind and the logon-form role. A window later creates the form for a side by looking up that
 * key.
 */
#include "workspace/ULogonFormClassInit.h"

#include "base/URttiUtil.h"
#include "db/UDBKindNames.h"
#include "workspace/UDBLogonForm.h"
#include "workspace/UMsSqlLogonForm.h"
#include "workspace/UOracleLogonForm.h"
#include "workspace/UPostgresLogonForm.h"
#include "workspace/USqliteLogonForm.h"

namespace tessaline {

namespace {

// The factory gives the new form the owner as its parent only when the owner is a widget;
// otherwise qobject_cast yields null and the form has no parent.
template <class T> void RegisterForm(const QString &kind) {
    TRttiUtil::RegisterComponent(KindRegistryKey(kind, LogonFormRole), [](QObject *owner) -> QObject * {
        return new T(qobject_cast<QWidget *>(owner));
    });
}

} // namespace

// Each kind string is part of the registry key, so it must match the kind names used for the
// lookup.
void RegisterLogonForms() {
    RegisterForm<TMsSqlLogonForm>(QStringLiteral("MsSql"));
    RegisterForm<TOracleLogonForm>(QStringLiteral("Oracle"));
    RegisterForm<TSqliteLogonForm>(QStringLiteral("Sqlite"));
    RegisterForm<TPostgresLogonForm>(QStringLiteral("Postgres"));
}

} // namespace tessaline
