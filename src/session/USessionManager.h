#pragma once

namespace tessaline {

class TLogonBatchFileCreator;

//! The application's session manager. So far it only keeps the logon batch file creator (not owned)
//! for the windows, which save sessions and make their batch files.
class TSessionManager {
public:
    explicit TSessionManager(TLogonBatchFileCreator *batchFileCreator)
        : m_batchFileCreator(batchFileCreator) {}

    TLogonBatchFileCreator *BatchFileCreator() const { return m_batchFileCreator; }

private:
    TLogonBatchFileCreator *m_batchFileCreator;
};

} // namespace tessaline
