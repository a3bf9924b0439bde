#pragma once

#include "base/UException.h"

#include <ostream>

#include <QString>
#include <QStringList>

// Test failures print texts as texts rather than as bytes.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out) {
    *out << '{';
    for (const QString &text : texts)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << " }";
}

#include <memory>

class QTemporaryDir;

namespace tessaline::test {

//! Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_DOCUMENTS_DIR into a new temporary folder,
//! removed when the result is freed; call before the application object exists.
std::unique_ptr<QTemporaryDir> UseThrowAwayHome();

//! The temporary folder that HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into for this test program.
QString TestHome();

//! A fresh empty folder below the test home, removed with it.
QString NewTempFolder(const QString &prefix);

//! Reads a whole file as bytes (empty when missing).
QByteArray ReadBytes(const QString &fileName);

//! The source tree's root folder.
QString SourceDir();

//! The message of the Exception that call throws, or "no exception".
template <class Call> QString MessageOf(Call call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

} // namespace tessaline::test
