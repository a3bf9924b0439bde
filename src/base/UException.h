#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace tessaline {

//! The system's single error type: a message text. A layer that adds context throws a new
//! Exception whose message is its prefix, CR LF and the inner message (see Wrap).
class Exception : public std::exception {
public:
    explicit Exception(const QString &message);

    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    //! prefix + CR LF + inner message
    static Exception Wrap(const QString &prefix, const QString &innerMessage);
    static Exception Wrap(const QString &prefix, const std::exception &inner);

private:
    QString m_message;
    QByteArray m_utf8;
};

//! The message of any exception: an Exception's own text, else what() read as UTF-8.
QString ExceptionMessage(const std::exception &e);

} // namespace tessaline
