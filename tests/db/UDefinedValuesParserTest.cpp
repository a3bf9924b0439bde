/*
 * Tests TDefinedValuesParser, which reads the DEFINE lines of a script and puts their values where
 * &&name appears. CollectDefines runs before ApplyDefines, which uses the definitions gathered and
 * writes the result back into the script passed to the constructor. Further tests cover splitting
 * a line into words the way a command line is split, blanking the DEFINE lines, and asking the
 * user for a value through the interaction.
 */
#include "db/UDefinedValuesParser.h"

#include "TestSupport.h"
#include "db/access/UUniScript.h"
#include "log/UInteraction.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

TEST(DefinedValuesParser, DefineLinesGiveTheValuesOfTheirVariables) {
    const struct {
        const char *script;
        QStringList definitions;
        const char *result;
    } cases[] = {
        {"DEFINE a=1\nselect &&a from dual", {"a=1"}, "DEFINE a=1\nselect 1 from dual"},
        // Blanks around "=" do not count; names compare without case, the text's "&&" must match.
        {"DEFINE x = 5\nselect &&x, &&X, &&y, &x from t",
         {"x=5"},
         "DEFINE x = 5\nselect 5, 5, &&y, &x from t"},
        {"DEFINE a=1\nDEFINE A=2\nselect &&a", {"a=1", "A=2"}, "DEFINE a=1\nDEFINE A=2\nselect 1"},
        // Several on a line; a name that starts another is not cut into.
        {"DEFINE a=1 ab=2\nselect &&ab, &&a", {"a=1", "ab=2"}, "DEFINE a=1 ab=2\nselect 2, 1"},
        {"DEFINE name = \"two words\"\nselect '&&name'",
         {"name=two words"},
         "DEFINE name = \"two words\"\nselect 'two words'"},
        // Only the upper-case word defines.
        {"define a=1\nselect &&a", {}, "define a=1\nselect &&a"},
        {"select &&a", {}, "select &&a"},
    };
    // Each case gets a new script and parser, so definitions never carry over from one case to the
    // next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        TUniScript script;
        script.SetSQL(QString::fromUtf8(c.script));
        TDefinedValuesParser parser(script);
        parser.CollectDefines();
        // Definitions keep the script's spelling and order, even for names that differ only in
        // case; when applying, the first of them wins, so "a=1" then "A=2" gives 1.
        EXPECT_EQ(parser.Definitions(), c.definitions);
        parser.ApplyDefines();
        EXPECT_EQ(script.SQL(), QString::fromUtf8(c.result));
    }
}

TEST(DefinedValuesParser, WordsSplitAsACommandLine) {
    // Quotes group blanks into one word and are dropped; an empty pair "" adds nothing of its own,
    // and a quoted part runs on into the unquoted text after it, so "c d"e is one word.
    EXPECT_EQ(TDefinedValuesParser::SplitWords(QStringLiteral("  DEFINE a=\"x y\"  \"\"b=2 \"c d\"e")),
              QStringList({"DEFINE", "a=x y", "b=2", "c de"}));
}

TEST(DefinedValuesParser, DefineCommandsLeaveTheTextWithTheirLinesEmpty) {
    // Lines whose first word is DEFINE, leading blanks allowed, become empty and keep their line
    // break; the CR of a CRLF line goes with its text, and a word that only begins with DEFINED is
    // kept.
    EXPECT_EQ(TDefinedValuesParser::WithoutDefineCommands(QStringLiteral(
                  "DEFINE a=1\r\nselect 'UNDEFINED' from t;\n  DEFINE b = 2\nDEFINED_TOO\nselect 2")),
              QStringLiteral("\nselect 'UNDEFINED' from t;\n\nDEFINED_TOO\nselect 2"));
}

class TAnsweringInteraction : public TInteraction {
public:
    // Installs itself when constructed and removes itself when destroyed, so it is in effect
    // exactly as long as the test's local object lives.
    TAnsweringInteraction() { SetInteraction(this); }
    ~TAnsweringInteraction() override { SetInteraction(nullptr); }
    bool InputText(const QString &caption, const QString &prompt, QString &value) override {
        Asked.append(caption + u'|' + prompt);
        value = Answer;
        // The value is set even on cancel; AskValue must then return an empty string regardless.
        return !Cancel;
    }
    QStringList Asked;
    QString Answer = QStringLiteral("typed");
    bool Cancel = false;
};

TEST(DefinedValuesParser, AskValueTakesTheTypedValueOrNothingWhenCancelled) {
    TAnsweringInteraction interaction;
    EXPECT_EQ(TDefinedValuesParser::AskValue(QStringLiteral("b")), QStringLiteral("typed"));
    interaction.Cancel = true;
    EXPECT_EQ(TDefinedValuesParser::AskValue(QStringLiteral("b")), QString());
    // Each of the two calls asked once, with the caption "Set Value" and the name quoted in the
    // prompt.
    EXPECT_EQ(interaction.Asked, QStringList(2, QStringLiteral("Set Value|Enter value for \"b\"")));
}

} // namespace
