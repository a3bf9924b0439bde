#pragma once

#include <memory>

#include <QString>

namespace tessaline {

class TDBLogon;
class TDBWriter;
class TDateFormatParser;
class TUniConnection;
class TUniDBReader;
class TUniDBWriter;

//! Creates the readers, writers and date layout parsers that work on one connection (not owned).
class TDBConvertObjectFactory {
public:
    void SetConnection(TUniConnection *connection) { m_connection = connection; }
    TUniConnection *Connection() const { return m_connection; }

    //! A reader of the connection with the read buffer of the settings: the kind's own "Reader" class
    //! for DB2, the generic database reader for every other kind.
    std::unique_ptr<TUniDBReader> CreateReader() const;
    //! The side's logon (not owned): a side it has written as scripts gets the scripts' writer.
    void SetLogon(const TDBLogon *logon) { m_logon = logon; }
    //! Whether the side is written as scripts instead of being connected.
    bool IsOffline() const;

    //! The "Writer" class of the connection's kind, given the connection.
    std::unique_ptr<TUniDBWriter> CreateWriter() const;
    //! The writer of a destination table: the scripts' writer of a side written as scripts, else
    //! CreateWriter.
    std::unique_ptr<TDBWriter> CreateTableWriter() const;
    //! The kind's date layout parser; kind may be a kind name or a provider name.
    static std::unique_ptr<TDateFormatParser> CreateDateFormatParser(const QString &kind);

private:
    TUniConnection *m_connection = nullptr;
    const TDBLogon *m_logon = nullptr;
};

} // namespace tessaline
