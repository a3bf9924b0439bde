/*
 * Builds the error type from a message and keeps a UTF-8 copy, so what() returns a pointer that
 * lives as long as the exception; ExceptionMessage prefers an Exception's own text.
 */
#include "base/UException.h"

namespace tessaline {

Exception::Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

Exception Exception::Wrap(const QString &prefix, const QString &innerMessage) {
    return Exception(prefix + QStringLiteral("\r\n") + innerMessage);
}

Exception Exception::Wrap(const QString &prefix, const std::exception &inner) {
    return Wrap(prefix, ExceptionMessage(inner));
}

QString ExceptionMessage(const std::exception &e) {
    if (auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

} // namespace tessaline
