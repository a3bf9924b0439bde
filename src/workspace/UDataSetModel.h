#pragma once

#include "db/UCachedUpdates.h"
#include "db/access/UFieldTypes.h"

#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace tessaline {

class TDBDictionary;
class TUniField;
class TUniQuery;

//! The rows of a query's open result for a grid. Rows are read forward, a block at a time, only as
//! the view scrolls towards the end (a result of millions of rows opens at once), and kept; edits
//! wait in cached updates over them until they are applied or cancelled. Main thread only.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    //! Rows read per step.
    static constexpr int BlockRows = 256;

    explicit TDataSetModel(QObject *parent = nullptr);
    ~TDataSetModel() override;

    //! Shows the open result of the query (not owned), read from where it stands; sql is the
    //! statement that opened it, dictionary (not owned) the side's, which finds the key for edits.
    void Attach(TUniQuery *query, const QString &sql, TDBDictionary *dictionary);
    //! Forgets the result and every row.
    void Detach();

    TFieldType FieldType(int column) const { return m_fieldTypes.value(column, ftUnknown); }
    //! The value as the result gave it, or as it was last applied: null for NULL.
    QString Value(int row, int column) const;
    //! The value with a waiting edit over it.
    QString CurrentValue(int row, int column) const;
    //! Reads every row that is left.
    void FetchAll();

    bool HasUpdates() const { return m_updates.HasUpdates(); }
    //! Writes the waiting edits (see TCachedUpdates::ApplyUpdates); throws Exception when they fail,
    //! keeping them.
    void ApplyUpdates();
    void CancelUpdates();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    //! An edit of a result that cannot take it is refused with the message why.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

signals:
    //! Edits began to wait or stopped waiting.
    void UpdatesChanged(bool pending);

private:
    static bool IsBinary(TFieldType type);

    TUniQuery *m_query = nullptr;
    TDBDictionary *m_dictionary = nullptr;
    QStringList m_fieldNames;
    QList<TFieldType> m_fieldTypes;
    //! The result's fields, looked up once per result.
    std::vector<TUniField *> m_fields;
    std::size_t m_columns = 0;
    //! A row's values are one text, so that a row costs one allocation however many columns it has;
    //! m_ends holds, row after row, where each value ends in its row's text, or -1 for NULL.
    void AppendValue(QString &rowText, const QString &value, bool isNull);
    std::vector<QString> m_rowTexts;
    std::vector<qint32> m_ends;
    bool m_exhausted = true;
    TCachedUpdates m_updates;
};

} // namespace tessaline
