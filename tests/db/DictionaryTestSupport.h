#pragma once

#include "TestSupport.h"
#include "base/UException.h"
#include "base/UNameValueList.h"
#include "db/UDBDictionary.h"

#include <ostream>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline::test {

//! Catalog rows from column names and rows of values.
inline TCatalogRows Rows(const QStringList &columns, const QList<QStringList> &values) {
    TCatalogRows rows(columns);
    for (const QStringList &row : values)
        rows.AddRow(row);
    return rows;
}

//! A name=value list as "name=value" lines, so that a failing comparison shows the entries.
inline QStringList Entries(const TNameValueList &list) {
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list.Line(i));
    return lines;
}

//! Foreign keys as "name: columns -> schema.table(columns)" lines, so that a failing comparison shows
//! the keys.
inline QStringList KeyTexts(const QList<TForeignKey> &keys) {
    QStringList lines;
    for (const TForeignKey &key : keys)
        lines.append(key.Name + QStringLiteral(": ") + key.Columns.join(u',') + QStringLiteral(" -> ") +
                     key.ReferencedSchema + u'.' + key.ReferencedTable + u'(' +
                     key.ReferencedColumns.join(u',') + u')');
    return lines;
}

//! A dictionary of the kind Base whose catalog statements and metadata requests are answered from
//! prepared rows and recorded, so that the kind's readers run without a server.
template <class Base> class TFedDictionary : public Base {
public:
    struct TCall {
        QString Text; // the statement, or "metadata " + kind
        TNameValueList Params;
    };

    //! Answers every statement whose text contains the marker (or metadata request of that kind);
    //! the first matching answer wins.
    void Answer(const QString &marker, const TCatalogRows &rows) { m_answers.append({marker, rows}); }
    //! Makes every statement whose text contains the marker fail.
    void Fail(const QString &marker) { m_failures.append(marker); }
    const QList<TCall> &Calls() const { return m_calls; }
    QStringList Statements() const {
        QStringList texts;
        for (const TCall &call : m_calls)
            texts.append(call.Text);
        return texts;
    }

protected:
    TCatalogRows ReadCatalog(const QString &sql, const TNameValueList &params) override {
        return Reply(sql, params);
    }
    TCatalogRows ReadMetaData(const QString &kind, const TNameValueList &restrictions) override {
        return Reply(QStringLiteral("metadata ") + kind, restrictions);
    }

private:
    TCatalogRows Reply(const QString &text, const TNameValueList &params) {
        m_calls.append({text, params});
        for (const QString &marker : m_failures) {
            if (text.contains(marker))
                throw Exception(QStringLiteral("catalog failure"));
        }
        for (const auto &answer : m_answers) {
            if (text.contains(answer.first))
                return answer.second;
        }
        throw Exception(QStringLiteral("no rows prepared for: ") + text);
    }

    QList<QPair<QString, TCatalogRows>> m_answers;
    QStringList m_failures;
    QList<TCall> m_calls;
};

} // namespace tessaline::test
