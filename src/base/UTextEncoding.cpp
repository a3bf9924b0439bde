/*
 * Converts between QString and bytes through Qt's string converters: the system encoding in both
 * directions and, when reading, an encoding chosen by a leading byte-order mark.
 */
#include "base/UTextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tessaline {

QByteArray EncodeSystemText(const QString &text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString DecodeSystemText(const QByteArray &bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

QString DecodeWithByteOrderMark(const QByteArray &bytes) {
    // An empty result means no mark was found.
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return DecodeSystemText(bytes);
    // The decoder skips the byte-order mark by default.
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
}

} // namespace tessaline
