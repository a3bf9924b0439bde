/*
 * Builds the batch error's message from its failed rows and the writer's debug text. An empty list
 * gives a null message.
 */
#include "engine/UDataWriter.h"

namespace tessaline {

TBatchWriteError::TBatchWriteError(QList<TFailedRow> rows)
    : Exception(rows.isEmpty() ? QString() : rows.first().Message), m_rows(std::move(rows)) {}

QString TDataWriter::GetDebugText() const {
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDesc();
}

} // namespace tessaline
