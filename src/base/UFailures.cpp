/*
 * Run catches each step's std::exception and keeps its message; ThrowIfAny, called once all steps
 * have run, throws one Exception that joins them with CR LF.
 */
#include "base/UFailures.h"

#include "base/UException.h"

namespace tessaline {

void TFailures::Run(const std::function<void()> &step, const QString &prefix) {
    try {
        step();
    } catch (const std::exception &e) {
        m_messages << (prefix.isEmpty() ? ExceptionMessage(e) : Exception::Wrap(prefix, e).Message());
    }
}

void TFailures::ThrowIfAny() const {
    if (!m_messages.isEmpty())
        throw Exception(m_messages.join(QStringLiteral("\r\n")));
}

} // namespace tessaline
