#pragma once

namespace tessaline {

class TDBLogonOption;

//! Writes the logon sections and the one-line command file that run a saved session unattended.
//! Holds the source and target logon options, which it does not own.
class TLogonBatchFileCreator {
public:
    TLogonBatchFileCreator(TDBLogonOption *sourceOption, TDBLogonOption *destOption)
        : m_sourceOption(sourceOption), m_destOption(destOption) {}

    TDBLogonOption *SourceOption() const { return m_sourceOption; }
    TDBLogonOption *DestOption() const { return m_destOption; }

private:
    TDBLogonOption *m_sourceOption;
    TDBLogonOption *m_destOption;
};

} // namespace tessaline
