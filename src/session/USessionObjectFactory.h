#pragma once

#include <QString>

namespace tessaline {

//! Creates the sessions, executors and outputers of a product and knows its session file types.
class TSessionObjectFactory {
public:
    virtual ~TSessionObjectFactory() = default;
};

} // namespace tessaline
