/*
 * Reads a select's whole result into strings so that tests can compare it.
 */
#include "DBTestSupport.h"

#include "db/access/UUniQuery.h"

namespace tessaline::test {

QStringList QueryRows(TUniConnection *connection, const QString &sql, const QString &nullText) {
    TUniQuery query(connection);
    query.SetParamCheck(false);
    query.SetSQL(sql);
    query.Open();
    QStringList rows;
    // Fields are read in column order, and an empty result gives an empty list.
    for (; !query.Eof(); query.Next()) {
        QStringList values;
        for (int i = 0; i < query.FieldCount(); ++i)
            values.append(query.Fields(i).IsNull() ? nullText : query.Fields(i).AsString());
        rows.append(values.join(u'|'));
    }
    return rows;
}

} // namespace tessaline::test
