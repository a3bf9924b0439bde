#pragma once

#include <QByteArray>
#include <QString>

namespace tessaline {

// Whole text files as the program writes them itself: the system encoding, CR LF line ends.
// Failures throw Exception with the file name and the reason, except in TryWriteTextFile.

//! Replaces the file's content with the text and CR LF. An empty file name does nothing. A failed
//! write leaves the former content in place.
void WriteTextFile(const QString &text, const QString &fileName);

//! WriteTextFile; empty on success, else the failure's message. Lets a caller learn before a long
//! run that the file can be written.
QString TryWriteTextFile(const QString &text, const QString &fileName);

//! Appends the text and CR LF, creating the file when missing. An empty file name does nothing.
void AppendTextLine(const QString &text, const QString &fileName);

//! The whole file as text; a byte-order mark selects the encoding, else the system encoding. Every
//! line break (CR LF, LF or CR) comes back as CR LF.
QString ReadTextFile(const QString &fileName);

//! The file name part of the path without its extension (the text from its last dot).
QString FileNameWithoutExt(const QString &path);

//! The file's bytes; throws when it cannot be read.
QByteArray ReadFileBytes(const QString &fileName);

//! Replaces the file's bytes through a temporary file, so that a failed write never leaves a
//! half-written file behind; throws when it cannot be written.
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);

} // namespace tessaline
