#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

namespace tessaline {

class TUniQuery;

//! The rows of an open forward-only query as a grid model: one block of rows at first, the next
//! block whenever the view scrolls to the end, so that a result of any size opens at once. Values
//! are kept as text, NULL apart. The query is not owned. Main thread only.
class TQueryTableModel : public QAbstractTableModel {
public:
    TQueryTableModel(TUniQuery &query, int blockRows, QObject *parent = nullptr);

    //! Takes the query's open result: its field names and its first block.
    void Reload();
    //! Forgets the rows, for a query that closed.
    void Clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    TUniQuery &m_query;
    int m_blockRows;
    QStringList m_fieldNames;
    //! Row after row, m_fieldNames.size() values each.
    std::vector<QString> m_values;
    std::vector<bool> m_nulls;
    int m_rowCount = 0;
};

} // namespace tessaline
