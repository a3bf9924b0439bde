/*
 * Holds the process's arguments without the program name and with every double quote removed, and
 * answers a named key's value with its blanks trimmed.
 */
#include "app/UCmdLineArgs.h"

#include "app/UStrUtils.h"

#include <QCoreApplication>

namespace tessaline {

TCmdLineArgs::TCmdLineArgs(const QStringList &arguments) {
    // The argument is taken by value so that remove can strip its quotes without touching the
    // caller's list.
    for (QString argument : arguments)
        m_list.AddLine(argument.remove(QLatin1Char('"')));
}

TCmdLineArgs TCmdLineArgs::FromProcess() {
    return TCmdLineArgs(QCoreApplication::arguments().mid(1));
}

QString TCmdLineArgs::Value(const QString &name) const {
    return TrimBlanks(m_list.Values(name));
}

} // namespace tessaline
