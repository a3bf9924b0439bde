#pragma once

#include "app/UCmdLineProcessor.h"

namespace tessaline {

class TDBConvertObjectFactory;
class TDBObjectFactory;

//! Adds to the command-line run the database logons and the jobs: a workspace of session files, one
//! session file or one SQL script. The factories are the application object's (not owned).
class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
public:
    using TCmdLineProcessor::TCmdLineProcessor;

    void SetDBObjectFactories(TDBObjectFactory *source, TDBObjectFactory *dest) {
        m_sourceFactory = source;
        m_destFactory = dest;
    }
    void SetConvertObjectFactories(TDBConvertObjectFactory *source, TDBConvertObjectFactory *dest) {
        m_sourceConvertFactory = source;
        m_destConvertFactory = dest;
    }

protected:
    bool Process() override;

private:
    TDBObjectFactory *m_sourceFactory = nullptr;
    TDBObjectFactory *m_destFactory = nullptr;
    TDBConvertObjectFactory *m_sourceConvertFactory = nullptr;
    TDBConvertObjectFactory *m_destConvertFactory = nullptr;
};

} // namespace tessaline
