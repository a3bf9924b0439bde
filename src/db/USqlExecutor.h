#pragma once

#include <memory>

#include <QString>

namespace tessaline {

class TUniConnection;
class TUniScript;

//! Runs free SQL text (DDL, scripts) against a database.
class TSqlExecutor {
public:
    virtual ~TSqlExecutor() = default;
    //! True when every statement ran.
    virtual bool Execute(const QString &sql) = 0;
};

//! The SQL executor over the access layer's script: the text's statements run in order; the first
//! one that fails ends the run with an Exception carrying the database's message, and the
//! statements before it stay executed (no transaction is opened here). Main thread only.
class TUniSqlExecutor : public TSqlExecutor {
public:
    TUniSqlExecutor();
    ~TUniSqlExecutor() override;

    TUniConnection *Connection() const { return m_connection; }
    void SetConnection(TUniConnection *connection);

    //! Logs the text at debug level on the global logger, then runs it. Returns the success flag,
    //! true whenever it returns normally.
    bool Execute(const QString &sql) override;
    //! The success flag of the last run.
    bool Success() const { return m_success; }

private:
    std::unique_ptr<TUniScript> m_script;
    TUniConnection *m_connection = nullptr;
    bool m_success = false;
};

} // namespace tessaline
