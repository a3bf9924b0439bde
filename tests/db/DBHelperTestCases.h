#pragma once

#include "TestSupport.h"
#include "db/UDBHelper.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace tessaline::test {

//! The upsert of the dialect tests: table dbo.T, columns ID and NAME, key ID, value texts as the
//! statement builder writes them.
struct TUpsertCase {
    QString schema = QStringLiteral("dbo");
    QString table = QStringLiteral("T");
    QStringList values = {QStringLiteral(":p_ID_0"), QStringLiteral(":p_NAME_0")};
    QStringList fieldNames = {QStringLiteral("ID"), QStringLiteral("NAME")};
    QString keyField = QStringLiteral("ID");
};

//! The same table with the key column alone, which leaves nothing to update.
inline TUpsertCase KeyOnlyUpsertCase() {
    TUpsertCase keyOnly;
    keyOnly.values = {QStringLiteral(":p_ID_0")};
    keyOnly.fieldNames = {QStringLiteral("ID")};
    return keyOnly;
}

//! A row-limit case: the statement, the row count and the limited statement.
struct TLimitCase {
    const char *sql;
    int rows;
    const char *expected;
};

inline void ExpectLimits(const TDBHelper &helper, std::initializer_list<TLimitCase> cases) {
    for (const TLimitCase &c : cases)
        EXPECT_EQ(helper.LimitRows(QString::fromUtf8(c.sql), c.rows), QString::fromUtf8(c.expected)) << c.sql;
}

//! The conversion function the dialect names for a field type.
struct TDateFunctionCase {
    TFieldType type;
    const char *function;
};

inline void ExpectDateFunctions(const TDBHelper &helper, std::initializer_list<TDateFunctionCase> cases) {
    for (const TDateFunctionCase &c : cases)
        EXPECT_EQ(helper.GetStringToDateFunction(c.type), QString::fromUtf8(c.function))
            << "field type " << int(c.type);
}

//! A select-list item for a date column (date) or a number column.
struct TSelectExprCase {
    bool date;
    const char *name;
    const char *format;
    const char *expected;
};

inline void ExpectSelectExprs(const TDBHelper &helper, std::initializer_list<TSelectExprCase> cases) {
    for (const TSelectExprCase &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString format = QString::fromUtf8(c.format);
        EXPECT_EQ(c.date ? helper.GetDateSelectExpr(name, format) : helper.GetNumberSelectExpr(name, format),
                  QString::fromUtf8(c.expected))
            << (c.date ? "date " : "number ") << c.format;
    }
}

} // namespace tessaline::test
