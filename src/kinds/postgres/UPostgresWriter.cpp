/*
 * Picks the write executor for a PostgreSQL destination. Any mode other than "loader" goes
 * straight to the base writer. For "loader", the COPY FROM STDIN executor is used when
 * TPostgresCopyExecutor::Serves accepts the table's SQL creator. Otherwise the base executor is
 * used, and either way the loader's choice is logged with the qualified table name.
 */
#include "kinds/postgres/UPostgresWriter.h"

#include "kinds/postgres/UPostgresCopyExecutor.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

//! How "loader" loads goes to the program's log and to the command-line run's log.
void LogLoaderWay(const QString &text) {
    TLog::Global().Info(text);
    TLog::CmdLine().Info(text);
}

} // namespace

std::unique_ptr<TDBWriteExecutor> TPostgresWriter::CreateExecutor(const QString &writeMode) {
    if (writeMode != QLatin1String("loader"))
        return TUniDBWriter::CreateExecutor(writeMode);
    if (TPostgresCopyExecutor::Serves(SqlCreator())) {
        LogLoaderWay(QStringLiteral("WriteMode \"loader\" into ") + SqlCreator().GetQualifiedTableName() +
                     QStringLiteral(": COPY FROM STDIN"));
        return std::make_unique<TPostgresCopyExecutor>();
    }
    // Reached only when Serves refuses, so the message gives the load type to show in the log why
    // COPY was not taken.
    LogLoaderWay(QStringLiteral("WriteMode \"loader\" into ") + SqlCreator().GetQualifiedTableName() +
                 QStringLiteral(": parameter arrays (load type ") + GetLoadType() +
                 QStringLiteral(", or a date layout that COPY does not read alike)"));
    return TUniDBWriter::CreateExecutor(writeMode);
}

} // namespace tessaline
