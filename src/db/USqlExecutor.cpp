/*
 * Runs SQL text through a TUniScript owned by the executor. The script's error handler clears the
 * success flag and makes the run fail.
 */
#include "db/USqlExecutor.h"

#include "db/access/UUniConnection.h"
#include "db/access/UUniScript.h"
#include "log/ULog.h"

namespace tessaline {

TUniSqlExecutor::TUniSqlExecutor() : m_script(std::make_unique<TUniScript>()) {
    // Capturing this is sound because the executor owns the script.
    m_script->SetOnError([this](TUniScript &, const Exception &, const QString &, TErrorAction &action) {
        m_success = false;
        // The run stops here and the database's message leaves Execute.
        action = TErrorAction::Fail;
    });
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

void TUniSqlExecutor::SetConnection(TUniConnection *connection) {
    m_connection = connection;
    m_script->SetConnection(connection);
}

bool TUniSqlExecutor::Execute(const QString &sql) {
    TLog::Global().Debug(sql);
    // Reset first, so the flag covers only this text.
    m_success = true;
    m_script->SetConnection(m_connection);
    m_script->SetSQL(sql);
    m_script->Execute();
    return m_success;
}

} // namespace tessaline
