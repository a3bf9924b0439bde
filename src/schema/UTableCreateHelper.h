#pragma once

#include "base/UNameValueList.h"

#include <QString>
#include <QStringList>

namespace tessaline {

//! Prepares the columns of a table made for a source that is no table (a query, a file): the column
//! types of the destination kind for the result columns' field kinds, or, for sources without types,
//! a plain list of column names. Main thread only.
class TTableCreateHelper {
public:
    //! The table name proposed to the user.
    QString TableName;
    //! The column names of a source without types.
    QStringList FieldNames;

    //! column name -> field kind becomes column name -> column type of the destination kind.
    TNameValueList MapFieldKinds(const TNameValueList &list, const QString &destKind) const;
    //! column name -> defaultType for bare column names: an empty name becomes "Field_" + its position
    //! counted from 0, a repeated name gets "_2", "_3", ... appended.
    static TNameValueList FieldTypesOfNames(const QStringList &names, const QString &defaultType);
};

} // namespace tessaline
