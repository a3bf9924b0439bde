/*
 * Tests the session object factory. It checks which file names count as session files, which
 * convert type each extension maps to, and the file settings stored for each convert type. It also
 * checks how a source or destination kind plus a component role resolves to a class name, and the
 * exact exception messages for combinations that have none. Each test builds its own const
 * factory, so no state is shared between lookups.
 */
#include "session/UDBTransferSessionObjectFactory.h"

#include "TestSupport.h"
#include "base/UException.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

// Runs the call and returns the message of the library Exception it throws, or an empty string
// when it returns normally. An exception of any other type escapes to gtest.
QString ErrorOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

TEST(TDBTransferSessionObjectFactoryTest, SessionTypesByExtension) {
    const TDBTransferSessionObjectFactory factory;
    // Each row pairs a path with whether the factory accepts it as a session file and the convert
    // type of its extension. The upper-case row expects no session but still a convert type, so
    // the test treats extension lookup as ignoring case and session detection as not.
    const struct {
        const char *File;
        bool IsSession;
        const char *ConvertType;
    } cases[] = {
        {"/jobs/a.uld", true, "TableToTable"},
        {"/jobs/a.ulq", true, "QueryToTable"},
        {"/jobs/a.ula", true, "TableSetToTableSet"},
        {"/jobs/a.uls", true, "TableSetToTable"},
        {"/jobs/REPORT.ULD", false, "TableToTable"},
        {"/jobs/a.txt", false, ""},
        {"/jobs/uld", false, ""},
    };
    for (const auto &c : cases) {
        const QString file = QString::fromLatin1(c.File);
        EXPECT_EQ(factory.IsSessionFile(file), c.IsSession) << c.File;
        // The extension is cut from the last dot, dot included, so "/jobs/a.uld" gives ".uld". A
        // path with no dot, like "/jobs/uld", passes an empty string, which must map to no type.
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : file.mid(dot);
        EXPECT_EQ(factory.GetConvertTypeByExt(extension), QString::fromLatin1(c.ConvertType)) << c.File;
    }
}

TEST(TDBTransferSessionObjectFactoryTest, FileSettingsOfEveryType) {
    const TDBTransferSessionObjectFactory factory;
    const TSessionFileSetting similar = factory.GetSessionFileSetting(QStringLiteral("TableSetToTable"));
    EXPECT_EQ(similar.RegistryListName, QStringLiteral("SimilarTablesSessions"));
    EXPECT_EQ(similar.Filter, QStringLiteral("Similar Tables To 1 Table Import Session(*.uls)|*.uls"));
    EXPECT_EQ(similar.DefaultExt, QStringLiteral("uls"));
    EXPECT_EQ(similar.Section, QStringLiteral("Load"));
    EXPECT_EQ(factory.GetSessionFileSetting(QStringLiteral("QueryToTable")).Filter,
              QStringLiteral("Import From Query Session(*.ulq)|*.ulq"));
    // A type with no stored setting is reported absent. Asking for its setting anyway yields a
    // default setting with an empty Section rather than an exception.
    EXPECT_FALSE(factory.HasSessionFileSetting(QStringLiteral("TableToFile")));
    EXPECT_TRUE(factory.GetSessionFileSetting(QStringLiteral("TableToFile")).Section.isEmpty());
}

TEST(TDBTransferSessionObjectFactoryTest, ComponentClassesAndTheirErrors) {
    const TDBTransferSessionObjectFactory factory;
    EXPECT_EQ(factory.GetSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions")),
              QStringLiteral("TableSourceOptions"));
    EXPECT_EQ(factory.GetSourceTypeClass(QStringLiteral("Query_Origin"), QStringLiteral("SourceUIPackage")),
              QStringLiteral("QuerySourceUIPackage"));
    EXPECT_EQ(factory.GetSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceSetChoiceOptions")),
              QStringLiteral("SchemaChoiceOptions"));
    EXPECT_EQ(factory.GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("DestSetContainOptions")),
              QStringLiteral("SchemaContainOptions"));

    // Query sources have an entry for the set-choice role whose class is empty, reported as
    // "Result Empty". The missing key in the next check is reported as "TryGetValue False"
    // instead.
    EXPECT_EQ(ErrorOf([&] {
                  factory.GetSourceTypeClass(QStringLiteral("Query"),
                                             QStringLiteral("SourceSetChoiceOptions"));
              }),
              QStringLiteral("TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
                             "SourceType/ClassType: Query/SourceSetChoiceOptions"));
    EXPECT_EQ(
        ErrorOf([&] { factory.GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("FileOptions")); }),
        QStringLiteral("TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error "
                       "DestType/ClassType: Table/FileOptions"));
    // Delimited texts are looked up as text files.
    EXPECT_EQ(
        ErrorOf([&] { factory.GetSourceTypeClass(QStringLiteral("Csv"), QStringLiteral("SourceOptions")); }),
        QStringLiteral("TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
                       "SourceType/ClassType: Txt/SourceOptions"));
    // ItemsWord is static; it turns a set kind into a lower-case plural noun, e.g. TableSet gives
    // tables.
    EXPECT_EQ(TConvertSessionObjectFactory::ItemsWord(QStringLiteral("TableSet")), QStringLiteral("tables"));
}

} // namespace
} // namespace tessaline
