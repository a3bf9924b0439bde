#pragma once

#include <memory>

#include <QString>

namespace tessaline {

class TDBDictionary;
class TObject;
class TUniSqlExecutor;

//! A target side that is written as scripts for someone else to run, in place of a connection. It
//! answers for the target's catalog (the tables the run creates and the ones described to it), takes
//! the statements the run would execute, and makes the writer that turns rows into script files.
//! Made by the kind's logon option when its settings ask for it; the side's logon owns it. Main
//! thread only.
class TOfflineTarget {
public:
    TOfflineTarget() = default;
    TOfflineTarget(const TOfflineTarget &) = delete;
    TOfflineTarget &operator=(const TOfflineTarget &) = delete;
    virtual ~TOfflineTarget();

    virtual TDBDictionary &Dictionary() = 0;
    virtual TUniSqlExecutor &SqlExecutor() = 0;
    //! A new table writer of the engine (a TDBWriter, which this layer cannot name).
    virtual std::unique_ptr<TObject> CreateWriter() = 0;
    //! What the side is, for item descriptions and the log: where the scripts go.
    virtual QString Describe() const = 0;
};

} // namespace tessaline
