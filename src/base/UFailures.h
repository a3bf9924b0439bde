#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace tessaline {

//! The failures of steps that must all run though one of them fails (the statements held back until
//! the rows are loaded): each step's failure is kept, and one Exception tells them all.
class TFailures {
public:
    //! Runs the step; a failure is kept as its message, after prefix and CR LF when prefix is given.
    void Run(const std::function<void()> &step, const QString &prefix = QString());
    //! Throws Exception with every kept message, one after the other on lines of their own.
    void ThrowIfAny() const;

private:
    QStringList m_messages;
};

} // namespace tessaline
