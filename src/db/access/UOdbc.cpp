#include "db/access/UOdbc.h"

#include "base/UException.h"

#include <mutex>
#include <vector>

namespace tessaline {

SQLHENV OdbcEnvironment() {
    static SQLHENV environment = SQL_NULL_HENV;
    static std::once_flag once;
    std::call_once(once, [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            return;
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        environment = handle;
    });
    if (environment == SQL_NULL_HENV)
        throw Exception(QStringLiteral("The ODBC driver manager could not create its environment."));
    return environment;
}

void TOdbcHandle::Allocate(SQLSMALLINT type, SQLHANDLE parent) {
    Free();
    SQLHANDLE handle = SQL_NULL_HANDLE;
    const SQLRETURN rc = SQLAllocHandle(type, parent, &handle);
    if (!SQL_SUCCEEDED(rc)) {
        const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
        CheckOdbc(SQL_ERROR, parentType, parent);
        throw Exception(QStringLiteral("The ODBC driver manager could not allocate a handle."));
    }
    m_type = type;
    m_handle = handle;
}

void TOdbcHandle::Free() {
    if (m_handle != SQL_NULL_HANDLE)
        SQLFreeHandle(m_type, m_handle);
    m_handle = SQL_NULL_HANDLE;
}

SQLRETURN OdbcExecDirect(SQLHSTMT statement, const QString &sql, bool wideDriver) {
    if (wideDriver)
        return SQLExecDirectW(statement, const_cast<SQLWCHAR *>(ToSqlWChar(sql)), SQL_NTS);
    QByteArray text = sql.toUtf8();
    return SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size()));
}

SQLRETURN OdbcPrepare(SQLHSTMT statement, const QString &sql, bool wideDriver) {
    if (wideDriver)
        return SQLPrepareW(statement, const_cast<SQLWCHAR *>(ToSqlWChar(sql)), SQL_NTS);
    QByteArray text = sql.toUtf8();
    return SQLPrepare(statement, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size()));
}

QList<TOdbcDiagnostic> OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QList<TOdbcDiagnostic> result;
    if (handle == SQL_NULL_HANDLE)
        return result;
    std::vector<SQLWCHAR> message(1024);
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &nativeError, message.data(),
                                      static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(length + 1);
            rc = SQLGetDiagRecW(type, handle, record, state, &nativeError, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        TOdbcDiagnostic diagnostic;
        diagnostic.State = FromSqlWChar(state, 5);
        diagnostic.NativeError = nativeError;
        diagnostic.Message = FromSqlWChar(message.data(), qMin<qsizetype>(length, message.size() - 1));
        if (type == SQL_HANDLE_STMT) {
            // Drivers fill only the low 4 bytes of the row number.
            SQLLEN row = 0;
            if (SQL_SUCCEEDED(SQLGetDiagFieldW(type, handle, record, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr)))
                diagnostic.Row = static_cast<SQLINTEGER>(row);
        }
        result.append(diagnostic);
    }
    return result;
}

namespace {

QString WithoutVendorPrefixes(const QString &message) {
    qsizetype pos = 0;
    while (pos < message.size() && message[pos] == u'[') {
        const qsizetype close = message.indexOf(u']', pos);
        if (close < 0)
            break;
        pos = close + 1;
    }
    return message.mid(pos).trimmed();
}

} // namespace

QString OdbcMessageText(const QList<TOdbcDiagnostic> &diagnostics) {
    QStringList texts;
    for (const TOdbcDiagnostic &diagnostic : diagnostics) {
        const QString text = WithoutVendorPrefixes(diagnostic.Message);
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    return texts.join(QStringLiteral("\r\n"));
}

void CheckOdbc(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    if (rc == SQL_INVALID_HANDLE)
        throw Exception(QStringLiteral("ODBC call on an invalid handle."));
    QString message = OdbcMessageText(OdbcDiagnostics(type, handle));
    if (message.isEmpty())
        message = QStringLiteral("ODBC call failed with return code %1.").arg(rc);
    throw Exception(message);
}

QStringList InstalledOdbcDrivers() {
    QStringList result;
    SQLHENV environment = OdbcEnvironment();
    SQLWCHAR name[512];
    SQLWCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(
        SQLDriversW(environment, direction, name, 512, &nameLength, attributes, 2048, &attributesLength))) {
        result.append(FromSqlWChar(name, qMin<qsizetype>(nameLength, 511)));
        direction = SQL_FETCH_NEXT;
    }
    return result;
}

} // namespace tessaline
