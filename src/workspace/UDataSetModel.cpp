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
    m_rows = 0;
    m_values.clear();
    m_exhausted = query->Eof();
    m_updates.Reset(sql, m_fieldNames, m_fieldTypes);
    endResetModel();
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
    m_rows = 0;
    m_values.clear();
    m_exhausted = true;
    m_updates.Reset(QString(), {}, {});
    endResetModel();
    emit UpdatesChanged(false);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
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
    if (!index.isValid() || role != Qt::EditRole || !m_dictionary)
        return false;
    const QString text = value.toString();
    if (text == CurrentValue(index.row(), index.column()))
        return false;
    const QString refusal = m_updates.CheckColumn(*m_dictionary, index.column());
    if (!refusal.isEmpty()) {
        Interaction().ShowMessage(refusal);
        return false;
    }
    const bool hadUpdates = m_updates.HasUpdates();
    m_updates.SetValue(index.row(), index.column(), text);
    emit dataChanged(index, index);
    if (!hadUpdates)
        emit UpdatesChanged(true);
    return true;
}

void TDataSetModel::ApplyUpdates() {
    const TCachedUpdates::TUpdates applied =
        m_updates.ApplyUpdates([this](qint64 row, int column) { return Value(int(row), column); });
    for (const auto &[row, values] : applied) {
        for (const auto &[column, value] : values)
            m_values[std::size_t(row) * m_columns + column] = value;
        emit dataChanged(index(int(row), 0), index(int(row), int(m_columns) - 1));
    }
    emit UpdatesChanged(false);
}

void TDataSetModel::CancelUpdates() {
    if (!m_updates.HasUpdates())
        return;
    m_updates.CancelUpdates();
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns) - 1));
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
    block.reserve(std::size_t(BlockRows) * m_columns);
    int rows = 0;
    try {
        while (rows < BlockRows && !m_query->Eof()) {
            for (const TUniField *field : m_fields)
                block.push_back(field->IsNull() ? QString() : field->AsString());
            ++rows;
            m_query->Next();
        }
        m_exhausted = m_query->Eof();
    } catch (const std::exception &e) {
        // The rows read so far stay; the rest of the result is lost with its cursor.
        m_exhausted = true;
        block.resize(std::size_t(rows) * m_columns);
        Interaction().ShowError(ExceptionMessage(e));
    }
    if (rows == 0)
        return;
    beginInsertRows(QModelIndex(), m_rows, m_rows + rows - 1);
    m_values.insert(m_values.end(), std::make_move_iterator(block.begin()),
                    std::make_move_iterator(block.end()));
    m_rows += rows;
    endInsertRows();
}

void TDataSetModel::FetchAll() {
    while (canFetchMore())
        fetchMore();
}

} // namespace tessaline
