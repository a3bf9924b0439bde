#pragma once

namespace tessaline {

class TLogonBatchFileCreator;

//! Saving and confirming sessions for the windows; uses the logon batch file creator (not owned).
class TSessionManager {
public:
    explicit TSessionManager(TLogonBatchFileCreator *batchFileCreator)
        : m_batchFileCreator(batchFileCreator) {}

    TLogonBatchFileCreator *BatchFileCreator() const { return m_batchFileCreator; }

private:
    TLogonBatchFileCreator *m_batchFileCreator;
};

} // namespace tessaline
