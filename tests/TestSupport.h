#pragma once

#include <QString>

namespace tessaline::test {

//! The temporary folder that HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into for this test program.
QString TestHome();

//! A fresh empty folder below the test home, removed with it.
QString NewTempFolder(const QString &prefix);

//! Reads a whole file as bytes (empty when missing).
QByteArray ReadBytes(const QString &fileName);

//! The source tree's root folder.
QString SourceDir();

} // namespace tessaline::test
