#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

namespace tessaline {
class TDBTransferSessionObjectFactory;
}

namespace tessaline::fuzz {

// Every harness starts with LLVMFuzzerInitialize of FuzzSupport.cpp: a throw-away home (nothing a
// harness writes reaches the user's settings), the application object, the program's locale and
// every database kind registered.

//! The input read as UTF-8, the way the program reads its own files.
QString TextOf(const uint8_t *data, size_t size);

//! A folder of the throw-away home that lives as long as the process.
QString WorkFolder();

//! Writes the bytes to the file, replacing it.
void WriteBytes(const QString &fileName, const QByteArray &bytes);

//! Publishes SQLite databases in files of the work folder as source and target, with their conversion
//! factories and the session factory, as the session tests have them. Once; later calls do nothing.
void UseSqliteSides();
//! The session factory that UseSqliteSides published.
TDBTransferSessionObjectFactory &SessionFactory();

//! Reports a broken property of the input and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const char *what, const QString &expected = {}, const QString &actual = {});

} // namespace tessaline::fuzz
