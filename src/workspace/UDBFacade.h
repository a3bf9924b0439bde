#pragma once

#include <QString>

namespace tessaline {

class TDBObjectFactory;

//! One database side as the main window sees it: whether it is logged on, logging it off and the
//! text that names its connection. The factory is not owned. Main thread only.
class TDBFacade {
public:
    explicit TDBFacade(TDBObjectFactory *factory) : m_factory(factory) {}

    TDBObjectFactory *Factory() const { return m_factory; }
    //! The factory's connection is open; false without a factory.
    bool IsConnected() const;
    //! Closes the connection, then the tunnel; true when the side is no longer connected.
    bool Logoff();
    //! The dictionary's connection name ("user@server:port:database", each part when present).
    QString ConnectionText() const;
    //! The access layer's provider name of the side's connection ("SQL Server", "Oracle").
    QString ProviderName() const;

private:
    TDBObjectFactory *m_factory;
};

} // namespace tessaline
