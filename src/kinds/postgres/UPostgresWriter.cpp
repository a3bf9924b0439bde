#include "kinds/postgres/UPostgresWriter.h"

#include "kinds/postgres/UPostgresCopyExecutor.h"
#include "log/ULog.h"

namespace tessaline {

std::unique_ptr<TDBWriteExecutor> TPostgresWriter::CreateExecutor(const QString &writeMode) {
    if (writeMode != QLatin1String("loader"))
        return TUniDBWriter::CreateExecutor(writeMode);
    if (TPostgresCopyExecutor::Serves(SqlCreator())) {
        TLog::Global().Info(QStringLiteral("WriteMode \"loader\" into ") +
                            SqlCreator().GetQualifiedTableName() + QStringLiteral(": COPY FROM STDIN"));
        return std::make_unique<TPostgresCopyExecutor>();
    }
    TLog::Global().Info(QStringLiteral("WriteMode \"loader\" into ") + SqlCreator().GetQualifiedTableName() +
                        QStringLiteral(": parameter arrays (load type ") + GetLoadType() +
                        QStringLiteral(", or a date layout that COPY does not read alike)"));
    return TUniDBWriter::CreateExecutor(writeMode);
}

} // namespace tessaline
