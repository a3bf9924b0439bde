/*
 * Answers the main window's questions about one database side through its factory's logon,
 * dictionary and connection; without a factory each answer is neutral: not connected, empty text.
 */
#include "workspace/UDBFacade.h"

#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"

namespace tessaline {

bool TDBFacade::IsConnected() const {
    return m_factory && m_factory->GetLogon()->IsConnected();
}

bool TDBFacade::Logoff() {
    if (!m_factory)
        return true;
    m_factory->GetLogon()->Disconnect();
    // Reads the state again after disconnecting instead of assuming success.
    return !m_factory->GetLogon()->IsConnected();
}

QString TDBFacade::ConnectionText() const {
    return m_factory ? m_factory->GetDictionary()->GetConnectionName() : QString();
}

QString TDBFacade::ProviderName() const {
    return m_factory ? m_factory->GetConnection()->ProviderName() : QString();
}

} // namespace tessaline
