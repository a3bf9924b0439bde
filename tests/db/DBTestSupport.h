#pragma once

#include "app/UException.h"

#include <ostream>

#include <QString>

// Failure messages show texts as text rather than as bytes.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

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
