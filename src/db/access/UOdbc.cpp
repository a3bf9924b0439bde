#include "db/access/UOdbc.h"

#include "base/UException.h"
#include "base/UFolders.h"

#include <mutex>
#include <vector>

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tessaline {

namespace {

// Keys of a driver's registration that switch logs of the driver's own on. A driver may read them
// from its registration whatever the connect string says: once its last connection closes it logs
// the disconnect to a file of its own in /tmp.
const char *const DriverLogSwitches[] = {"CommLog", "Debug"};

// The registrations with every log switch off; false when none was on.
bool SwitchDriverLogsOff(const QByteArray &registrations, QByteArray &quiet) {
    bool changed = false;
    QByteArrayList lines = registrations.split('\n');
    for (QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        for (const char *name : DriverLogSwitches) {
            if (qstricmp(key.constData(), name) == 0 && line.mid(equals + 1).trimmed() != "0") {
                line = key + "=0";
                changed = true;
            }
        }
    }
    quiet = lines.join('\n');
    return changed;
}

// Writes the file only when its text differs, so that processes starting together do not race to
// write the same text; removes it when the text is null.
void KeepFile(const QString &fileName, const QByteArray &text) {
    QFile current(fileName);
    if (text.isNull()) {
        current.remove();
        return;
    }
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return;
    current.close();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write \"%1\"").arg(fileName));
}

QByteArray ReadFileOrNull(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The driver manager reads the driver registrations (and the system data sources beside them) from
// the folder ODBCSYSINI names. Where a registration switches a driver's logs on, the process reads a
// copy of both files with the logs off, kept in the application data folder; the system's files stay
// as they are. Must run before the driver manager reads its settings: it keeps the folder it found
// first.
void UseRegistrationsWithoutDriverLogs() {
#ifndef Q_OS_WIN
    const QString systemFolder = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
    const QString driversName = qEnvironmentVariable("ODBCINSTINI", QStringLiteral("odbcinst.ini"));
    QByteArray quiet;
    if (!SwitchDriverLogsOff(ReadFileOrNull(systemFolder + u'/' + driversName), quiet))
        return;
    try {
        const QString folder = GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("odbc");
        ForceFolders(folder);
        KeepFile(folder + QStringLiteral("/odbcinst.ini"), quiet);
        KeepFile(folder + QStringLiteral("/odbc.ini"),
                 ReadFileOrNull(systemFolder + QStringLiteral("/odbc.ini")));
        qputenv("ODBCSYSINI", QFile::encodeName(folder));
        qunsetenv("ODBCINSTINI");
    } catch (const Exception &) {
        // Without a folder of its own the process reads the system's registrations, logs and all.
    }
#endif
}

} // namespace

SQLHENV OdbcEnvironment() {
    static SQLHENV environment = SQL_NULL_HENV;
    static std::once_flag once;
    std::call_once(once, [] {
        UseRegistrationsWithoutDriverLogs();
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
