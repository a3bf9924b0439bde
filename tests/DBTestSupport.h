#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {
class TUniConnection;
}

namespace tessaline::test {

//! Every row of a select on the connection, its values joined by "|"; NULL is nullText.
QStringList QueryRows(TUniConnection *connection, const QString &sql,
                      const QString &nullText = QStringLiteral("NULL"));

} // namespace tessaline::test
