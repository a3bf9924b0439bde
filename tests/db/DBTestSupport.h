#pragma once

#include "TestSupport.h"
#include "app/UException.h"

#include <ostream>

#include <QString>

namespace tessaline::test {

//! The message of the Exception that call throws, or "no exception".
template <class Call> QString MessageOf(Call call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

} // namespace tessaline::test
