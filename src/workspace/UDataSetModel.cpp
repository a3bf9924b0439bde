/*
 * Serves a forward-only query result to a grid as a Qt table model. fetchMore reads BlockRows rows
 * at a time from the open cursor and stores each row as one joined text, with per-column end
 * offsets in m_ends; Value cuts the text apart again. Attach resets the model for a new result and
 * reads the first block, and Detach forgets everything. Edits go through setData into m_updates
 * and show in italics until ApplyUpdates writes them and rebuilds those rows' texts, or
 * CancelUpdates drops them. UpdatesChanged tells listeners when pending edits start or stop.
 */
#include "workspace/UDataSetModel.h"

#include "base/UException.h"
#include "db/access/UUniField.h"
#include "db/access/UUniQuery.h"
#include "log/UInteraction.h"

#include <QBrush>
#include <QFont>

namespace tessaline {

TDataSetModel::TDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() = default;

// These types are shown as upper-case hex and are never editable.
bool TDataSetModel::IsBinary(TFieldType type) {
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftOraBlob:
    case ftGraphic:
        return true;
    default:
        return false;
    }
}

void TDataSetModel::Attach(TUniQuery *query, const QString &sql, TDBDictionary *dictionary) {
    beginResetModel();
    m_query = query;
    m_dictionary = dictionary;
    m_fieldNames = query->FieldNames();
    m_fieldTypes.clear();
    m_fields.clear();
    for (int i = 0; i < query->FieldCount(); ++i) {
        m_fields.push_back(&query->Fields(i));
        m_fieldTypes.append(query->Fields(i).DataType());
    }
    m_columns = m_fields.size();
    m_rowTexts.clear();
    m_ends.clear();
    // A result already at its end needs no fetching. The reset still runs, so the grid shows the
    // columns with no rows.
    m_exhausted = query->Eof();
    m_updates.Reset(sql, m_fieldNames, m_fieldTypes);
    endResetModel();
    // The first block is read after endResetModel, so it arrives as an ordinary row insertion.
    fetchMore();
    emit UpdatesChanged(false);
}

void TDataSetModel::Detach() {
    beginResetModel();
    m_query = nullptr;
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_fields.clear();
    m_columns = 0;
    m_rowTexts.clear();
    m_ends.clear();
    m_exhausted = true;
    m_updates.Reset(QString(), {}, {});
    endResetModel();
    emit UpdatesChanged(false);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rowTexts.size());
}

void TDataSetModel::AppendValue(QString &rowText, const QString &value, bool isNull) {
    if (isNull) {
        // A NULL adds nothing to the text and is marked with -1. Value then takes the value's
        // start from the nearest earlier non-negative end.
        m_ends.push_back(-1);
        return;
    }
    rowText += value;
    m_ends.push_back(qint32(rowText.size()));
}

QString TDataSetModel::Value(int row, int column) const {
    // m_ends is flat, with m_columns entries per row, so the ends for row r begin at index r *
    // m_columns.
    const qint32 *ends = m_ends.data() + std::size_t(row) * m_columns;
    const qint32 end = ends[column];
    if (end < 0)
        return QString();
    // The start is the end of the nearest earlier non-NULL value, or 0 if there is none. Example
    // with the values "ab", NULL, "c": the text is "abc" and the ends are {2, -1, 3}. For column
    // 2, the -1 gives 0 through qMax and the search goes on to 2, so the result is mid(2, 1) =
    // "c".
    qint32 start = 0;
    for (int i = column - 1; i >= 0 && start == 0; --i)
        start = qMax(ends[i], 0);
    // An empty text, not NULL.
    return end == start ? QStringLiteral("") : m_rowTexts[std::size_t(row)].mid(start, end - start);
}

int TDataSetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns);
}

QString TDataSetModel::CurrentValue(int row, int column) const {
    const QString *pending = m_updates.PendingValue(row, column);
    return pending ? *pending : Value(row, column);
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString value = CurrentValue(row, column);
        // Only DisplayRole turns binary values into hex, two digits per Latin-1 byte. EditRole
        // gets the raw text.
        if (IsBinary(FieldType(column)) && role == Qt::DisplayRole)
            return QString::fromLatin1(value.toLatin1().toHex().toUpper());
        return value;
    }
    case Qt::FontRole:
        // A value waiting to be applied stands out.
        if (m_updates.PendingValue(row, column)) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_fieldNames.value(section);
    // The record number, counted from 1.
    return section + 1;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Binary values are shown as hexadecimal text, which is no value to write back.
    if (index.isValid() && !IsBinary(FieldType(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Without a dictionary, no edit is accepted.
    if (!index.isValid() || role != Qt::EditRole || !m_dictionary)
        return false;
    const QString text = value.toString();
    // Writing back the value already shown is not an edit. No pending update is made and no signal
    // is sent.
    if (text == CurrentValue(index.row(), index.column()))
        return false;
    // A non-empty answer is the reason this column cannot be edited, and it is shown to the user.
    const QString refusal = m_updates.CheckColumn(*m_dictionary, index.column());
    if (!refusal.isEmpty()) {
        Interaction().ShowMessage(refusal);
        return false;
    }
    // UpdatesChanged(true) is sent only when the first pending edit appears, not for every edit.
    const bool hadUpdates = m_updates.HasUpdates();
    m_updates.SetValue(index.row(), index.column(), text);
    emit dataChanged(index, index);
    if (!hadUpdates)
        emit UpdatesChanged(true);
    return true;
}

void TDataSetModel::ApplyUpdates() {
    // The update code gets the stored values through the lambda, before anything is rebuilt. If it
    // throws, the loop below does not run and the stored rows stay as they were.
    const TCachedUpdates::TUpdates applied =
        m_updates.ApplyUpdates([this](qint64 row, int column) { return Value(int(row), column); });
    for (const auto &[row, values] : applied) {
        // The row's values go to the end of the lists, and then into the row's place.
        QString rebuilt;
        for (int column = 0; column < int(m_columns); ++column) {
            const auto value = values.find(column);
            const QString text = value == values.end() ? Value(int(row), column) : value->second;
            // A column without an applied value keeps its old text, and a null text stays NULL.
            AppendValue(rebuilt, text, text.isNull());
        }
        // Rebuilding the row appended m_columns ends to m_ends. They are copied over the row's own
        // slot and the tail is erased, so m_ends keeps exactly m_columns entries per row. Example:
        // with 3 columns and row 1, the last 3 ends go to indices 3 to 5.
        const auto newEnds = m_ends.end() - std::ptrdiff_t(m_columns);
        std::copy(newEnds, m_ends.end(), m_ends.begin() + std::ptrdiff_t(row * qint64(m_columns)));
        m_ends.erase(newEnds, m_ends.end());
        m_rowTexts[std::size_t(row)] = std::move(rebuilt);
        emit dataChanged(index(int(row), 0), index(int(row), int(m_columns) - 1));
    }
    emit UpdatesChanged(false);
}

void TDataSetModel::CancelUpdates() {
    if (!m_updates.HasUpdates())
        return;
    m_updates.CancelUpdates();
    // With no rows there is no valid range to report. Otherwise the whole grid is repainted, since
    // the cancelled edits may have been anywhere.
    if (!m_rowTexts.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns) - 1));
    emit UpdatesChanged(false);
}

bool TDataSetModel::canFetchMore(const QModelIndex &parent) const {
    // A result that was closed under the grid (a reconnect, a new run) has no more rows to give.
    return !parent.isValid() && !m_exhausted && m_query && m_query->Active();
}

void TDataSetModel::fetchMore(const QModelIndex &parent) {
    if (!canFetchMore(parent))
        return;
    std::vector<QString> block;
    block.reserve(BlockRows);
    try {
        // The loop stops at BlockRows rows or at the end of the result, whichever comes first.
        while (int(block.size()) < BlockRows && !m_query->Eof()) {
            QString row;
            for (const TUniField *field : m_fields) {
                const bool isNull = field->IsNull();
                AppendValue(row, isNull ? QString() : field->AsString(), isNull);
            }
            // Appending leaves spare capacity in the string, and squeeze drops it so each kept row
            // holds only its text.
            row.squeeze();
            block.push_back(std::move(row));
            m_query->Next();
        }
        m_exhausted = m_query->Eof();
    } catch (const std::exception &e) {
        // The rows read so far stay; the rest of the result is lost with its cursor.
        m_exhausted = true;
        // The row being read when the exception came had already appended some ends. Trimming to
        // the ends of the kept rows drops them, so m_ends stays in step with the row texts.
        m_ends.resize((m_rowTexts.size() + block.size()) * m_columns);
        Interaction().ShowError(ExceptionMessage(e));
    }
    // An empty block inserts nothing, because beginInsertRows needs a last row at or after the
    // first.
    if (block.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + int(block.size()) - 1);
    m_rowTexts.insert(m_rowTexts.end(), std::make_move_iterator(block.begin()),
                      std::make_move_iterator(block.end()));
    endInsertRows();
}

void TDataSetModel::FetchAll() {
    // Each pass reads one block. canFetchMore turns false at the end of the result, after a read
    // error, or once the query is no longer active.
    while (canFetchMore())
        fetchMore();
}

} // namespace tessaline
