/*
 * Presents an open TUniQuery as a flat table that reads its rows in blocks of m_blockRows: Reload
 * takes the field names and the first block, and the view's fetchMore requests pull more blocks
 * until Eof. Values are kept row-major in m_values, with m_nulls flagging nulls at the same
 * positions, so a cell sits at row times columns plus column. The query is held by reference and
 * only moves forward, so rows once read are not read again.
 */
#include "workspace/UQueryTableModel.h"

#include "db/access/UUniField.h"
#include "db/access/UUniQuery.h"

#include <QColor>

namespace tessaline {

TQueryTableModel::TQueryTableModel(TUniQuery &query, int blockRows, QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_blockRows(blockRows) {}

void TQueryTableModel::Reload() {
    beginResetModel();
    // An inactive query gives no columns and no rows.
    m_fieldNames = m_query.Active() ? m_query.FieldNames() : QStringList();
    m_values.clear();
    m_nulls.clear();
    m_rowCount = 0;
    endResetModel();
    // Loads the first block at once instead of waiting for the view to ask.
    if (canFetchMore())
        fetchMore();
}

void TQueryTableModel::Clear() {
    beginResetModel();
    m_fieldNames.clear();
    m_values.clear();
    m_nulls.clear();
    m_rowCount = 0;
    endResetModel();
}

int TQueryTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int TQueryTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

QVariant TQueryTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return QVariant();
    // For example, with 3 columns, row 2 and column 1 sit at 2 × 3 + 1 = 7.
    const std::size_t at =
        std::size_t(index.row()) * std::size_t(m_fieldNames.size()) + std::size_t(index.column());
    if (role == Qt::DisplayRole)
        return m_nulls[at] ? QVariant() : QVariant(m_values[at]);
    return QVariant();
}

QVariant TQueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_fieldNames.value(section);
    // The vertical header numbers records from 1.
    return section + 1;
}

bool TQueryTableModel::canFetchMore(const QModelIndex &parent) const {
    // Only the top level has rows, and only an active query that is not at its end has more.
    return !parent.isValid() && m_query.Active() && !m_query.Eof();
}

void TQueryTableModel::fetchMore(const QModelIndex &parent) {
    if (!canFetchMore(parent))
        return;
    const int columns = int(m_fieldNames.size());
    // The fields are looked up once per block, not once per value.
    std::vector<TUniField *> fields;
    for (int column = 0; column < columns; ++column)
        fields.push_back(&m_query.Fields(column));
    int rows = 0;
    const std::size_t start = m_values.size();
    try {
        // Each pass appends one value per column and then moves the query to the next row.
        for (; rows < m_blockRows && !m_query.Eof(); ++rows, m_query.Next())
            for (TUniField *field : fields) {
                const bool null = field->IsNull();
                m_nulls.push_back(null);
                m_values.push_back(null ? QString() : field->AsString());
            }
    } catch (...) {
        // A block that fails half-way is dropped whole, so that the rows shown stay aligned.
        m_values.resize(start);
        m_nulls.resize(start);
        throw;
    }
    // No rows read means no insert notification.
    if (rows == 0)
        return;
    // For example, with 100 rows held and 50 read, rows 100 to 149 are announced.
    beginInsertRows(QModelIndex(), m_rowCount, m_rowCount + rows - 1);
    m_rowCount += rows;
    endInsertRows();
}

} // namespace tessaline
