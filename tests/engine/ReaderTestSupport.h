#pragma once

#include "db/access/UUniConnection.h"
#include "engine/UUniDBReader.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline::test {

//! A connection of the kind with a reader on it; the reader is made after the connection and goes
//! first.
struct TReaderSide {
    std::unique_ptr<TUniConnection> connection;
    std::unique_ptr<TUniDBReader> reader;
    //! Runs a script of statements on the connection.
    void Run(const QString &sql) const;
    //! Every value of every row through GetValue, from Open to the end.
    QList<QStringList> ReadAll();
};

//! A SQLite database in a new file with the reader's dialect.
TReaderSide SqliteSide();

//! The table "Ten" of one integer column N holding 1 to 10.
void CreateTenRows(const TReaderSide &side);

} // namespace tessaline::test
