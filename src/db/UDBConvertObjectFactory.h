#pragma once

namespace tessaline {

class TUniConnection;

//! Creates the readers, writers and date layout parsers that work on one connection (not owned).
class TDBConvertObjectFactory {
public:
    void SetConnection(TUniConnection *connection) { m_connection = connection; }
    TUniConnection *Connection() const { return m_connection; }

private:
    TUniConnection *m_connection = nullptr;
};

} // namespace tessaline
