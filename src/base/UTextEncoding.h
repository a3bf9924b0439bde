#pragma once

#include <QByteArray>
#include <QString>

namespace tessaline {

//! Text as the files the system writes itself hold it: the locale's encoding stands for the
//! Windows ANSI code page (UTF-8 on Linux).
QByteArray EncodeSystemText(const QString &text);
QString DecodeSystemText(const QByteArray &bytes);

//! Reads bytes whose byte-order mark, when present, selects the encoding (UTF-8, UTF-16 LE/BE,
//! UTF-32 LE/BE); without one the system encoding is used. The mark itself is not returned.
QString DecodeWithByteOrderMark(const QByteArray &bytes);

} // namespace tessaline
