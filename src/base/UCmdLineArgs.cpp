/*
 * Removes every double quote from each argument, then splits it at its first "=" into a key and a
 * blank-trimmed value. An argument without "=" is kept as a bare line.
 */
#include "base/UCmdLineArgs.h"

#include "base/UStrUtils.h"

#include <QCoreApplication>

namespace tessaline {

TCmdLineArgs::TCmdLineArgs(const QStringList &arguments) {
    for (QString argument : arguments) {
        argument.remove(QLatin1Char('"'));
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals < 0)
            m_list.AddLine(argument);
        else
            m_list.Add(argument.left(equals), TrimBlanks(argument.mid(equals + 1)));
    }
}

TCmdLineArgs TCmdLineArgs::FromProcess() {
    // mid(1) drops the program path.
    return TCmdLineArgs(QCoreApplication::arguments().mid(1));
}

} // namespace tessaline
