// The texts and expressions the PostgreSQL parser makes of every layout, run by the server.

#include "EngineTestSupport.h"
#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertUtils.h"
#include "fixtures/UPostgresTestServer.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// The expression a statement puts around the parameter of a date column, with the value as a literal.
QString DateExpression(const TDateFormatParser &parser, const TDBHelper &helper, const QString &format,
                       const QString &value, TFieldType fieldType) {
    // The value is escaped by the kind's helper and quoted so it can stand in the statement as a
    // literal.
    const QString literal = u'\'' + helper.EscapeString(value) + u'\'';
    QString expression = parser.GetSqlDateExpression(format, fieldType);
    // Where the parser's expression holds the ParamName placeholder, the literal takes its place.
    // Otherwise the expression is a format, and it becomes the second argument of the helper's
    // string-to-date function, with the literal as the first.
    if (expression.contains(QLatin1String("ParamName")))
        return expression.replace(QLatin1String("ParamName"), literal);
    return helper.GetStringToDateFunction(fieldType) + u'(' + literal + QStringLiteral(",'") + expression +
           QStringLiteral("')");
}

} // namespace

TEST(DateTextsOnPostgres, ThePostgresExpressionOfEveryLayoutReadsTheValueItStandsFor) {
    const TPostgresTestServer server;
    // Fails rather than skips when the server is not running.
    ASSERT_TRUE(server.Available());
    const auto parser = KindDateParser(QStringLiteral("Postgres"));
    const auto helper = CreateKindObject<TDBHelper>(QStringLiteral("Postgres"), QStringLiteral("DBHelper"));
    // A timestamp column keeps the wall-clock time as written; a column with offset takes the
    // instant, which a UTC session shows moved by the offset.
    for (const TFieldType fieldType : {ftTimeStamp, ftTimeStampOffset}) {
        SCOPED_TRACE(FieldTypeName(fieldType).toStdString());
        const bool withOffset = fieldType == ftTimeStampOffset;
        // A UTC session makes the timestamptz results show the instant in UTC, which is what
        // ExpectedDateText produces with toUtc.
        QString script = QStringLiteral("set timezone = 'UTC';\n");
        QStringList expected;
        for (const TLayoutCase &c : LayoutCases()) {
            // Each case's layout becomes the Postgres format, and the value becomes the text that
            // format reads. The expression is then cast to the column type and printed to
            // milliseconds.
            const QString format = parser->ToDBFormat(QString::fromUtf8(c.layout));
            const QString text = parser->ConvertDateValue(QString::fromUtf8(c.value), format);
            script += QStringLiteral("select to_char((%1)::%2, 'YYYY-MM-DD HH24:MI:SS.MS');\n")
                          .arg(DateExpression(*parser, *helper, format, text, fieldType),
                               withOffset ? QStringLiteral("timestamptz") : QStringLiteral("timestamp"));
            expected.append(ExpectedDateText(*parser, c, withOffset));
        }
        // The whole script runs in one call; the size assertion requires one output line per
        // select and none from the set statement, so output line i belongs to case i.
        const QStringList lines = server.RunSql(script).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), expected.size()) << script.toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            // ComparableDateText keeps only the time part when the expected text is time-only.
            EXPECT_EQ(ComparableDateText(lines.at(i), expected.at(i)), expected.at(i))
                << LayoutCases().at(i).value << " in " << LayoutCases().at(i).layout;
        }
    }
}

TEST(DateTextsOnPostgres, DateFieldsReadFromTheServerHaveTheirCanonicalText) {
    const TPostgresTestServer server;
    ASSERT_TRUE(server.Available());
    TUniConnection connection;
    // Connects by provider name directly instead of through a kind's factory.
    connection.SetProviderName(QStringLiteral("PostgreSQL"));
    connection.SetServer(server.Host());
    connection.SetPort(server.Port());
    connection.SetDatabase(server.Database());
    connection.SetUsername(server.User());
    connection.SetPassword(server.Password());
    connection.Connect();
    TUniQuery query(&connection);
    query.SetSQL(QStringLiteral("select date '2020-01-02', time '03:04:05', timestamp '2020-01-02 03:04:05', "
                                "timestamp '2020-01-02 03:04:05.5', timestamp '2020-01-02 03:04:05.000123', "
                                "null::date, 'text'::varchar(10), ''::varchar(10)"));
    query.Open();
    // A timestamp without a fraction is expected with ".0", and a fraction keeps the digits as
    // written; a NULL date must give a null text, while an empty varchar gives an empty text that
    // is not null.
    const std::vector<const char *> expected = {
        "2020-01-02",
        "03:04:05",
        "2020-01-02 03:04:05.0",
        "2020-01-02 03:04:05.5",
        "2020-01-02 03:04:05.000123",
        nullptr,
        "text",
        "",
    };
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        const QString text = DateFieldToText(query.Fields(i));
        // A null expectation means the text must be null; every other field must give a non-null
        // text.
        if (!expected[i]) {
            EXPECT_TRUE(text.isNull()) << i;
            continue;
        }
        EXPECT_FALSE(text.isNull()) << i;
        EXPECT_EQ(text, QString::fromLatin1(expected[i]))
            << i << " " << FieldTypeName(query.Fields(i).DataType()).toStdString();
    }
}
