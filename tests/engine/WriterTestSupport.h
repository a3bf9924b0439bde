#pragma once

#include "engine/UFileWriter.h"
#include "engine/USqlCreator.h"

#include <memory>

#include <QString>

namespace tessaline::test {

//! A destination structure of a kind with its own date parser, as a writer's owner fills it.
struct TTestTable {
    std::unique_ptr<TDateFormatParser> Parser;
    TSqlTableStruct Struct;

    explicit TTestTable(const QString &kind, const QString &table);
    //! Appends a column with its field type, database type text and, for a date, its format.
    void AddColumn(const QString &name, TFieldType type, const QString &dbType,
                   const QString &dateFormat = QString());
};

//! Runs the writer over the rows into the file (its encoding as set) and returns the file's bytes.
QByteArray WriteRows(TFileWriter &writer, const QString &fileName, const QList<QStringList> &rows);

//! The whole content of a file, or empty when it cannot be read.
QByteArray ReadFileBytes(const QString &fileName);

} // namespace tessaline::test
