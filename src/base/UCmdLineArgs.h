#pragma once

#include "base/UNameValueList.h"

#include <QString>
#include <QStringList>

namespace tessaline {

//! The program's arguments read as the command line reads them: every argument is one entry; an entry
//! name=value defines a key (the name before the first "=", matched without case, the first
//! occurrence wins); entries without "=" define nothing but still count. Double quotes are removed
//! wherever they stand, and values are trimmed of blanks and control characters.
class TCmdLineArgs {
public:
    TCmdLineArgs() = default;
    //! The arguments without the program name.
    explicit TCmdLineArgs(const QStringList &arguments);
    //! The arguments of this process.
    static TCmdLineArgs FromProcess();

    int Count() const { return m_list.Count(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    //! The names of the entries that define a key, in order.
    QStringList Names() const { return m_list.Names(); }
    //! The trimmed value of the first entry of that name; empty when there is none.
    QString Value(const QString &name) const { return m_list.Values(name); }
    bool Has(const QString &name) const { return m_list.Contains(name); }
    //! The entries with their values trimmed, names without case: what the logon options read.
    const TNameValueList &List() const { return m_list; }

private:
    TNameValueList m_list{TNameCase::Insensitive};
};

} // namespace tessaline
