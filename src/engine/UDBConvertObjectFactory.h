#pragma once

#include <memory>

#include <QString>

namespace tessaline {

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
    //! The "Writer" class of the connection's kind, given the connection.
    std::unique_ptr<TUniDBWriter> CreateWriter() const;
    //! The kind's date layout parser; kind may be a kind name or a provider name.
    static std::unique_ptr<TDateFormatParser> CreateDateFormatParser(const QString &kind);

private:
    TUniConnection *m_connection = nullptr;
};

} // namespace tessaline
