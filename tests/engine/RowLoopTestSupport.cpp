#include "RowLoopTestSupport.h"

#include "base/UException.h"
#include "log/ULog.h"

namespace tessaline::test {

// Index 1 is the first row. Close sets 0, and HasNext is false at 0, so a reader must be opened
// before values are read. The count lets tests see how often the engine reopens a source.
void TMemoryReader::Open() {
    ++m_openCount;
    SetIndex(1);
}

// Only moves forward, one Next at a time. An index at or below the current one leaves the position
// as it is.
void TMemoryReader::GotoIndex(int index) {
    while (GetIndex() < index)
        Next();
}

// Throws only at the cell set by FailReadAt. The defaults, row 0 and column -1, match no column
// index, so nothing fails until FailReadAt is called.
QString TMemoryReader::FilteredValue(int column) {
    if (GetIndex() == m_failRow && column == m_failColumn)
        throw Exception(QStringLiteral("Can not read the value"));
    return GetValue(column);
}

// Gives the real row count unless SetReportedCount was called; a reported value, -1 included,
// always wins.
int TMemoryReader::GetRecordCount() const {
    return m_reportedCount.value_or(int(m_rows.size()));
}

// For example, NumberedRows(2) gives {"1","name 1","city 1","10"} and {"2","name 2","city
// 2","20"}. A count of 0 or less gives an empty list.
QList<QStringList> NumberedRows(int count) {
    QList<QStringList> rows;
    for (int n = 1; n <= count; ++n)
        rows.append({QString::number(n), QStringLiteral("name %1").arg(n), QStringLiteral("city %1").arg(n),
                     QString::number(n * 10)});
    return rows;
}

QStringList NumberedNames() {
    return {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("CITY"), QStringLiteral("AMOUNT")};
}

void TMemoryWriter::BeginRecord() {
    // Clears the previous row so its values cannot carry over into columns the next record leaves
    // unset.
    m_row.clear();
}

void TMemoryWriter::SetValue(int index, const QString &value) {
    // Throws before anything is stored, so the row keeps whatever that index held before.
    if (value == QLatin1String("bad"))
        throw Exception(QStringLiteral("Invalid number: bad"));
    // The row grows to index+1 as needed, and skipped slots hold empty strings. For example,
    // SetValue(3, "x") on an empty row gives "", "", "", "x".
    if (m_row.size() <= index)
        m_row.resize(index + 1);
    m_row[index] = value;
}

QString TMemoryWriter::Refusal(const QString &key) {
    return QStringLiteral("insert into T values (:ID)\r\nunique constraint violated: ") + key;
}

void TMemoryWriter::Write() {
    // Checked first and in both modes, so the row reaches neither Rows nor the pending batch. An
    // empty BrokenKey turns this check off.
    if (!BrokenKey.isEmpty() && m_row.value(0) == BrokenKey)
        throw Exception(QStringLiteral("connection reset"));
    if (BatchSize == 0) {
        if (FailingKeys.count(m_row.value(0)))
            throw Exception(Refusal(m_row.value(0)));
        Rows.append(m_row);
        return;
    }
    // In batch mode rows wait in m_pending. With BatchSize 3, the third Write sends the batch.
    m_pending.append(m_row);
    if (m_pending.size() >= BatchSize)
        SendBatch();
}

void TMemoryWriter::Flush() {
    // Counted even when nothing is pending; SendBatch on an empty batch adds nothing and throws
    // nothing.
    ++FlushCount;
    SendBatch();
}

void TMemoryWriter::SendBatch() {
    QList<TFailedRow> failed;
    // Each failed row records i, its position within this batch. Good rows are kept even when
    // others in the batch fail.
    for (int i = 0; i < m_pending.size(); ++i) {
        const QStringList &row = m_pending.at(i);
        if (FailingKeys.count(row.value(0)))
            failed.append({i, row, Refusal(row.value(0))});
        else
            Rows.append(row);
    }
    // Cleared before the throw, so refused rows are not sent again by a later Flush.
    m_pending.clear();
    if (!failed.isEmpty())
        throw TBatchWriteError(failed);
}

QString TMemoryWriter::Keys() const {
    QStringList keys;
    for (const QStringList &row : Rows)
        keys.append(row.value(0));
    return keys.join(u',');
}

TCapturedLog::TCapturedLog(const QString &logger) : m_logger(logger) {
    // The appender is a member, so the address handed to the logger stays valid until the
    // destructor removes it.
    TLog::GetLogger(m_logger).AddAppender(&m_appender);
}

TCapturedLog::~TCapturedLog() {
    TLog::GetLogger(m_logger).RemoveAppender(&m_appender);
}

int TCapturedLog::Count(const QString &text) const {
    int count = 0;
    // Counts matching lines, not occurrences: a line containing the text twice adds 1.
    for (const QString &line : Lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// Item and Converter keep pointers to this object's own members. The convert type starts as
// TableToTable, and tests may change it before Run.
TRowLoop::TRowLoop(std::unique_ptr<TDataReader> reader, TDataWriter *writer)
    : Source(std::make_unique<TMemorySourceOptions>(std::move(reader))),
      Dest(std::make_unique<TMemoryDestOptions>(writer)) {
    ConvertType.SetConvertType(QStringLiteral("TableToTable"));
    Item.SetConvertTypeOptions(&ConvertType);
    Item.SetSourceOptions(Source.get());
    Item.SetDestOptions(Dest.get());
    Item.SetRowsSelectOptions(&RowsSelect);
    Item.SetMiscOptions(&Misc);
    Converter.SetItem(&Item);
    // The lambda captures this, so Errors is filled on the TRowLoop that made it.
    Converter.Status().OnError = [this](TConvertStatus &status) { Errors.append(status.LastErrorText()); };
}

// Execute's own result is dropped. Only exceptions derived from std::exception are caught; an
// empty return means none escaped.
QString TRowLoop::Run() {
    try {
        Converter.Execute();
    } catch (const std::exception &e) {
        return ExceptionMessage(e);
    }
    return {};
}

} // namespace tessaline::test
