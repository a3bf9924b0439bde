#pragma once

#include "base/UNameValueList.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TDBObjectFactory;
class TTableCreator;
class TTableInfo;

//! The non-window half of creating a destination table through the create-table dialog: the
//! destination kind's table creator on its SQL executor, and what the dialog starts from (the mapped
//! description of a table source, or the column list of any other source). Main thread only.
class TDestTableCreator {
public:
    //! The destination side (not owned).
    explicit TDestTableCreator(TDBObjectFactory *destFactory);
    ~TDestTableCreator();

    TTableCreator &Creator() const { return *m_creator; }

    //! The description of a table source mapped for the destination (owned by the caller).
    std::unique_ptr<TTableInfo> MapTableSource(const QString &sourceKind, const QString &sourceSchema,
                                               const QString &destTable, const QString &destSchema,
                                               const QString &destKind, const QString &sourceTable) const;
    //! The columns of any other source: the mapped list when there is one, else the bare column names,
    //! each with the creator's DefaultFieldType.
    TNameValueList FieldTypesOfSource(const TNameValueList &mappedList, const QStringList &fieldNames) const;

private:
    std::unique_ptr<TTableCreator> m_creator;
};

//! The same for a new empty table opened from the object tree.
using TNewTableCreator = TDestTableCreator;

} // namespace tessaline
