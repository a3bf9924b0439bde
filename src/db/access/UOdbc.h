#pragma once

// The thin wrapper around the ODBC API that the units of the access layer share. Only .cpp files of
// src/db/access include it, so that the rest of the core never sees an ODBC header.

#include <sql.h>
#include <sqlext.h>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR must be UTF-16 (unixODBC default)");

// SQL types of SQL Server's drivers that sqlext.h does not name.
constexpr SQLSMALLINT SqlSsVariant = -150;
constexpr SQLSMALLINT SqlSsXml = -152;
constexpr SQLSMALLINT SqlSsTime2 = -154;
constexpr SQLSMALLINT SqlSsTimestampOffset = -155;

//! One diagnostic record of a handle.
struct TOdbcDiagnostic {
    QString State;
    int NativeError = 0;
    QString Message;
    //! 1-based parameter row the record belongs to; 0 or less when the driver does not say.
    qint64 Row = 0;
};

//! The process-wide ODBC environment (ODBC 3 behaviour), created on first use.
SQLHENV OdbcEnvironment();

//! Owns one ODBC handle and frees it.
class TOdbcHandle {
public:
    TOdbcHandle() = default;
    TOdbcHandle(const TOdbcHandle &) = delete;
    TOdbcHandle &operator=(const TOdbcHandle &) = delete;
    ~TOdbcHandle() { Free(); }

    //! Allocates a handle of the type below the parent; throws Exception on failure.
    void Allocate(SQLSMALLINT type, SQLHANDLE parent);
    void Free();
    void Swap(TOdbcHandle &other) {
        std::swap(m_type, other.m_type);
        std::swap(m_handle, other.m_handle);
    }

    SQLHANDLE Get() const { return m_handle; }
    SQLSMALLINT Type() const { return m_type; }
    bool IsValid() const { return m_handle != SQL_NULL_HANDLE; }

private:
    SQLSMALLINT m_type = 0;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

inline const SQLWCHAR *ToSqlWChar(const QString &text) {
    return reinterpret_cast<const SQLWCHAR *>(text.utf16());
}

inline QString FromSqlWChar(const SQLWCHAR *text, qsizetype length) {
    return QString(reinterpret_cast<const QChar *>(text), length);
}

//! A text a driver wrote into a zeroed buffer, ending at its terminator: some drivers (SQLite's) give
//! the length of a name in bytes of UTF-8, which counts a letter beyond ASCII two or three times.
inline QString FromSqlWCharBuffer(const SQLWCHAR *text, qsizetype length) {
    qsizetype end = 0;
    while (end < length && text[end] != 0)
        ++end;
    return FromSqlWChar(text, end);
}

//! Runs or prepares statement text. Drivers without wide entry points get it as UTF-8 from the
//! narrow entry points: the driver manager's own conversion breaks characters outside the Basic
//! Multilingual Plane into garbage.
SQLRETURN OdbcExecDirect(SQLHSTMT statement, const QString &sql, bool wideDriver);
SQLRETURN OdbcPrepare(SQLHSTMT statement, const QString &sql, bool wideDriver);

//! Every diagnostic record of the handle, in order.
QList<TOdbcDiagnostic> OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle);

//! The server's own texts of the records: each message without the "[vendor][driver]" prefixes
//! that drivers put in front, repeated texts once, joined by CR LF.
QString OdbcMessageText(const QList<TOdbcDiagnostic> &diagnostics);

//! Throws Exception with the handle's messages when rc is an error; success with information
//! and SQL_NO_DATA pass.
void CheckOdbc(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle);

//! The ODBC drivers that the driver manager knows, by name.
QStringList InstalledOdbcDrivers();

} // namespace tessaline
