/*
 * Turns passwords into their stored hexadecimal form and back. EncryptPassword packs the password
 * into bytes (one per character, or a NUL-marked UTF-8 form), pads them with NUL to whole 8-byte
 * blocks, runs DES-ECB under a key cut from the SHA-256 of the key text, and writes upper-case
 * hex. DecryptPassword reverses each step, and PasswordText strips the padding and picks the
 * decoding. Both share the single TDesCipher that Des() builds on first use.
 */
#include "db/UPasswordCipher.h"

#include "base/UConfigIni.h"
#include "base/UException.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringDecoder>

namespace tessaline {

namespace {

// DES block and key size: it sets the padding, the key length, and the 16 hex digits each block
// takes.
constexpr int BlockSize = 8;
// A stored form whose first byte is NUL holds the password as UTF-8 after it: no password typed
// in a form or given on a command line starts with NUL, and one character byte per character
// could not hold characters above U+00FF.
constexpr char Utf8Marker = '\0';

const QString NotHexMessage = QStringLiteral("Error: not a Hex String");

// Single DES lives in OpenSSL 3's "legacy" provider. It is loaded into a library context of our
// own, next to "default", so that the rest of the process keeps OpenSSL's usual configuration.
class TDesCipher {
public:
    TDesCipher() {
        m_context = OSSL_LIB_CTX_new();
        if (m_context) {
            m_default = OSSL_PROVIDER_load(m_context, "default");
            m_legacy = OSSL_PROVIDER_load(m_context, "legacy");
            m_cipher = EVP_CIPHER_fetch(m_context, "DES-ECB", nullptr);
        }
    }
    ~TDesCipher() {
        EVP_CIPHER_free(m_cipher);
        if (m_legacy)
            OSSL_PROVIDER_unload(m_legacy);
        if (m_default)
            OSSL_PROVIDER_unload(m_default);
        OSSL_LIB_CTX_free(m_context);
    }
    TDesCipher(const TDesCipher &) = delete;
    TDesCipher &operator=(const TDesCipher &) = delete;

    //! Whole blocks in, as many bytes out.
    QByteArray Run(const QByteArray &key, const QByteArray &data, bool encrypt) const {
        if (!m_cipher)
            throw Exception(QStringLiteral("DES is not available: OpenSSL's \"legacy\" provider could not "
                                           "be loaded."));
        const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                      &EVP_CIPHER_CTX_free);
        // One block of slack, since update and final together may write up to a block beyond the
        // input; with padding off, final fails unless the input is whole blocks.
        QByteArray out(data.size() + BlockSize, Qt::Uninitialized);
        int written = 0;
        int finalWritten = 0;
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
        auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
        // The chain stops at the first failing step, and any failure throws before the buffer is
        // trimmed.
        const bool ok =
            context &&
            EVP_CipherInit_ex2(context.get(), m_cipher, keyBytes, nullptr, encrypt ? 1 : 0, nullptr) &&
            EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
            EVP_CipherUpdate(context.get(), outBytes, &written,
                             reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) &&
            EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten);
        if (!ok)
            throw Exception(QStringLiteral("DES cipher failed."));
        // Trims the slack block, so whole-block input gives as many bytes out.
        out.resize(written + finalWritten);
        return out;
    }

private:
    OSSL_LIB_CTX *m_context = nullptr;
    OSSL_PROVIDER *m_default = nullptr;
    OSSL_PROVIDER *m_legacy = nullptr;
    EVP_CIPHER *m_cipher = nullptr;
};

// Built once, on the first call; if the cipher could not be fetched, every Run throws.
const TDesCipher &Des() {
    static const TDesCipher cipher;
    return cipher;
}

QByteArray DeriveKey(const QString &keyText) {
    // 32 hash bytes, of which the first 8 become the DES key.
    return QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256).left(BlockSize);
}

bool FitsOneByte(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// For example, "abc" gives the bytes 61 62 63, while "€" (U+20AC) gives 00 E2 82 AC.
QByteArray PasswordBytes(const QString &password) {
    if (!FitsOneByte(password))
        return Utf8Marker + password.toUtf8();
    QByteArray bytes(password.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < password.size(); ++i)
        bytes[i] = char(password[i].unicode() & 0xFF);
    return bytes;
}

QString PasswordText(QByteArray bytes) {
    // Strips the NUL padding, which is why EncryptPassword refuses a password ending in NUL: that
    // character would be lost here.
    while (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    // When the marked bytes are no valid UTF-8, the text falls back to Latin-1, marker included.
    if (bytes.size() > 1 && bytes.front() == Utf8Marker) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes.mid(1));
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QByteArray HexBytes(const QString &hexText) {
    // Accepts only whole blocks, so 24 digits throw, while an empty text yields no bytes and an
    // empty password.
    if (hexText.size() % (2 * BlockSize) != 0)
        throw Exception(NotHexMessage);
    QByteArray bytes(hexText.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(hexText[2 * i]);
        const int low = HexDigit(hexText[2 * i + 1]);
        if (high < 0 || low < 0)
            throw Exception(NotHexMessage);
        // For example, "A7" gives 10 * 16 + 7 = 167.
        bytes[i] = char(high * 16 + low);
    }
    return bytes;
}

} // namespace

QString GetPasswordKeyText() {
    const QString key =
        ReadConfigString(QStringLiteral("Security"), QStringLiteral("PasswordKey"), QString());
    // A missing key and an empty key both fall back to the built-in text.
    return key.isEmpty() ? DefaultPasswordKey : key;
}

QString EncryptPassword(const QString &password) {
    return EncryptPassword(password, GetPasswordKeyText());
}

QString DecryptPassword(const QString &hexText) {
    return DecryptPassword(hexText, GetPasswordKeyText());
}

QString EncryptPassword(const QString &password, const QString &keyText) {
    if (password.isEmpty())
        return QString();
    if (password.back() == QChar(u'\0'))
        throw Exception(QStringLiteral("Error: the last char is NULL char."));
    QByteArray bytes = PasswordBytes(password);
    // Adds NULs up to the next multiple of 8. For example, 5 bytes take 3 NULs, while 8 bytes take
    // none, since (8 - 0) % 8 is 0.
    bytes.append((BlockSize - bytes.size() % BlockSize) % BlockSize, '\0');
    // Hex digits are ASCII, so Latin-1 conversion keeps them as they are.
    return QString::fromLatin1(Des().Run(DeriveKey(keyText), bytes, true).toHex().toUpper());
}

QString DecryptPassword(const QString &hexText, const QString &keyText) {
    const QByteArray bytes = HexBytes(hexText);
    if (bytes.isEmpty())
        return QString();
    return PasswordText(Des().Run(DeriveKey(keyText), bytes, false));
}

} // namespace tessaline
