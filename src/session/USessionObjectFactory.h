#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

//! Creates the sessions, executors and outputers of a product and knows its session file types.
class TSessionObjectFactory {
public:
    virtual ~TSessionObjectFactory() = default;

    //! The registered session file extensions, with their dot (".uld").
    virtual QStringList SessionExtensions() const { return {}; }
    //! True when the file's extension equals a registered one exactly (case-sensitive). Never throws.
    bool IsSessionFile(const QString &fileName) const;
};

} // namespace tessaline
