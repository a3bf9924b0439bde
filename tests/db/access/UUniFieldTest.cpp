#include "db/access/UUniField.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// The forms in which drivers hand GUIDs over: SQL Server's ODBC drivers in upper case, some in
// braces, PostgreSQL's in lower case. Each arrives in one canonical text; what is no GUID stays.
TEST(UniField, GuidsGetOneCanonicalTextAndOtherTextsStay) {
    struct TCase {
        const char *text;
        const char *expected;
    };
    const TCase cases[] = {
        {"{7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F}", "7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f"},
        {"7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F", "7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f"},
        {"7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f", "7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f"},
        {" {7b7ffc092c3a4e4b9d1f0a1b2c3d4e5f} ", "7b7ffc09-2c3a-4e4b-9d1f-0a1b2c3d4e5f"},
        {"00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        // One digit short, one too many, a letter that is no hexadecimal digit.
        {"{7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5}", "{7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5}"},
        {"7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F0", "7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5F0"},
        {"7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5G", "7B7FFC09-2C3A-4E4B-9D1F-0A1B2C3D4E5G"},
        {"", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(GuidText(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

} // namespace
