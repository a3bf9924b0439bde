/*
 * Tests the cipher for stored passwords: fixed stored forms that must keep reading back, round
 * trips of varied text, the key text taken from the config ini, and the refusal of malformed
 * input. A stored form is upper-case hex of whole 8-byte DES blocks. TearDown deletes the config
 * ini so that a key written by one test never reaches the next.
 */
#include "db/UPasswordCipher.h"

#include "TestSupport.h"
#include "base/UConfigIni.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;
using tessaline::test::MessageOf;

namespace {

// Replaces the whole config ini; a failed ASSERT here returns only from this helper, not from the
// test.
void WriteConfig(const QByteArray &content) {
    QFile file(GetConfigIniFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class PasswordCipher : public ::testing::Test {
protected:
    void TearDown() override { QFile::remove(GetConfigIniFileName()); }
};

} // namespace

// Stored forms already on users' disks must keep reading back: these were made independently with
// `openssl enc -des-ecb -nopad` under the first 8 bytes of SHA-256 of the built-in key text.
TEST_F(PasswordCipher, StoredFormIsDesOverLowBytesPaddedWithNul) {
    const struct {
        QString password;
        QString stored;
    } cases[] = {
        {QStringLiteral("secret"), QStringLiteral("69056649F96663AA")},
        {QStringLiteral("pa55word"), QStringLiteral("6D170A1A7C948F6E")},
        {QStringLiteral("p\u00e9"), QStringLiteral("145BA43DC8A466C1")}, // é is one byte
        {QString(), QString()},
    };
    // Each case is checked both ways, and an empty password gives an empty stored form.
    for (const auto &c : cases) {
        EXPECT_EQ(EncryptPassword(c.password), c.stored) << qPrintable(c.password);
        EXPECT_EQ(DecryptPassword(c.stored), c.password);
        EXPECT_EQ(DecryptPassword(c.stored.toLower()), c.password) << "lower-case digits are read too";
    }
    const QString twoBlocks = EncryptPassword(QStringLiteral("pa55wordsecret"));
    // 14 bytes fill two blocks, 8 and then 6 padded to 8, so 16 bytes make 32 hex digits.
    EXPECT_EQ(twoBlocks.size(), 32);
    EXPECT_TRUE(twoBlocks.startsWith(QStringLiteral("6D170A1A7C948F6E"))) << "each block stands alone";
}

TEST_F(PasswordCipher, EveryPasswordReadsBackAsItWas) {
    for (const QString &password :
         {QStringLiteral("12345678"), QStringLiteral("a"), QStringLiteral("with blank and \"quote\""),
          QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
          QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c"), QStringLiteral("mixed \u00e9 and \u20ac"),
          QString(40, u'x')}) {
        const QString stored = EncryptPassword(password);
        EXPECT_EQ(stored.size() % 16, 0) << "whole 8-byte blocks, two digits a byte";
        EXPECT_EQ(stored, stored.toUpper());
        // The stored text never contains the password itself.
        EXPECT_FALSE(stored.contains(password));
        EXPECT_EQ(DecryptPassword(stored), password) << qPrintable(password);
    }
}

TEST_F(PasswordCipher, KeyTextComesFromConfigIni) {
    const QString builtIn = EncryptPassword(QStringLiteral("secret"));
    // Without a config ini the built-in key text is used.
    EXPECT_EQ(GetPasswordKeyText(), DefaultPasswordKey);

    WriteConfig("[Security]\nPasswordKey=our own key\n");
    EXPECT_EQ(GetPasswordKeyText(), QStringLiteral("our own key"));
    const QString own = EncryptPassword(QStringLiteral("secret"));
    EXPECT_NE(own, builtIn);
    // Passing the key text directly gives the same result as reading it from the config ini.
    EXPECT_EQ(own, EncryptPassword(QStringLiteral("secret"), QStringLiteral("our own key")));
    EXPECT_EQ(DecryptPassword(own), QStringLiteral("secret"));
    // builtIn was made under the built-in key, so decrypting it under the new one gives some other
    // text, not an error.
    EXPECT_NE(DecryptPassword(builtIn), QStringLiteral("secret")) << "another key reads another text";

    WriteConfig("[Security]\nPasswordKey=\n");
    // An empty PasswordKey value falls back to the built-in key.
    EXPECT_EQ(EncryptPassword(QStringLiteral("secret")), builtIn) << "an empty key text is no key";
}

// Odd digit counts, characters that are not hex, a blank and less than one block each give the
// same message.
TEST_F(PasswordCipher, MalformedInputIsRefused) {
    const QString notHex = QStringLiteral("Error: not a Hex String");
    for (const QString &text :
         {QStringLiteral("6984FC21C9A431B"), QStringLiteral("6960HC03K5E706VX"), QStringLiteral("secret"),
          QStringLiteral("6984 FC21C9A431B7"), QStringLiteral("6984FC21")})
        EXPECT_EQ(MessageOf([&] { DecryptPassword(text); }), notHex) << qPrintable(text);
    // A trailing NUL is refused when encrypting, since the NUL padding of the last block could not
    // be told apart from it; a NUL in the middle is accepted.
    EXPECT_EQ(MessageOf([] { EncryptPassword(QStringLiteral("abc") + QChar(0)); }),
              QStringLiteral("Error: the last char is NULL char."));
}
