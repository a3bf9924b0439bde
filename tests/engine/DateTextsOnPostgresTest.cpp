// The texts and expressions the PostgreSQL parser makes of every layout, run by the server.

#include "EngineTestSupport.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The expression a statement puts around the parameter of a date column, with the value as a literal.
QString DateExpression(const TDateFormatParser &parser, const TDBHelper &helper, const QString &format,
                       const QString &value, TFieldType fieldType) {
    const QString literal = u'\'' + helper.EscapeString(value) + u'\'';
    QString expression = parser.GetSqlDateExpression(format, fieldType);
    if (expression.contains(QLatin1String("ParamName")))
        return expression.replace(QLatin1String("ParamName"), literal);
    return helper.GetStringToDateFunction(fieldType) + u'(' + literal + QStringLiteral(",'") + expression +
           QStringLiteral("')");
}

} // namespace

TEST(DateTextsOnPostgres, ThePostgresExpressionOfEveryLayoutReadsTheValueItStandsFor) {
    const TPostgresTestServer server;
    ASSERT_TRUE(server.Available());
    const auto parser = KindDateParser(QStringLiteral("Postgres"));
    const auto helper = CreateKindObject<TDBHelper>(QStringLiteral("Postgres"), QStringLiteral("DBHelper"));
    // A timestamp column keeps the wall-clock time as written; a column with offset takes the
    // instant, which a UTC session shows moved by the offset.
    for (const TFieldType fieldType : {ftTimeStamp, ftTimeStampOffset}) {
        SCOPED_TRACE(FieldTypeName(fieldType).toStdString());
        const bool withOffset = fieldType == ftTimeStampOffset;
        QString script = QStringLiteral("set timezone = 'UTC';\n");
        QStringList expected;
        for (const TLayoutCase &c : LayoutCases()) {
            const QString format = parser->ToDBFormat(QString::fromUtf8(c.layout));
            const QString text = parser->ConvertDateValue(QString::fromUtf8(c.value), format);
            script += QStringLiteral("select to_char((%1)::%2, 'YYYY-MM-DD HH24:MI:SS.MS');\n")
                          .arg(DateExpression(*parser, *helper, format, text, fieldType),
                               withOffset ? QStringLiteral("timestamptz") : QStringLiteral("timestamp"));
            expected.append(ExpectedDateText(*parser, c, withOffset));
        }
        const QStringList lines = server.RunSql(script).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), expected.size()) << script.toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(ComparableDateText(lines.at(i), expected.at(i)), expected.at(i))
                << LayoutCases().at(i).value << " in " << LayoutCases().at(i).layout;
        }
    }
}
