// Ini files: any bytes read as a file, then one key written and the file read again. What was
// written reads back as it was, and every other key keeps its value.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QHash>

using namespace tessaline;

namespace {

// Every section's keys with the values ReadString gives, keyed by the folded names.
using TContents = QHash<QString, QString>;

// Names compare as the file compares them: trimmed, without case.
QString Where(const QString &section, const QString &key) {
    return QLatin1Char('[') + TrimBlanks(section).toCaseFolded() + QStringLiteral("] ") +
           TrimBlanks(key).toCaseFolded();
}

TContents ContentsOf(const TMyIniFile &file) {
    TContents contents;
    for (const QString &section : file.ReadSections()) {
        for (const QString &key : file.ReadSection(section))
            contents.insert(Where(section, key), file.ReadString(section, key, QString()));
    }
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const QString section = QString::fromStdString(input.ConsumeRandomLengthString(64));
    const QString key = QString::fromStdString(input.ConsumeRandomLengthString(64));
    const QString value = QString::fromStdString(input.ConsumeRandomLengthString(256));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString fileName = fuzz::WorkFolder() + QStringLiteral("/fuzz.ini");
    fuzz::WriteBytes(fileName, QByteArray::fromStdString(rest));

    TMyIniFile file(fileName);
    TContents expected = ContentsOf(file);
    try {
        file.WriteString(section, key, value);
    } catch (const Exception &) {
        // A name or value no ini line can hold is refused, and the file stays as it was.
        if (ContentsOf(TMyIniFile(fileName)) != expected)
            fuzz::Fail("a refused write changed the file");
        return 0;
    }
    const TMyIniFile reread(fileName);
    const QString read = reread.ReadString(section, key, QStringLiteral("<missing>"));
    if (read != value.left(TMyIniFile::MaxValueLength))
        fuzz::Fail("the written value does not read back", value, read);
    if (!reread.ValueExists(section, key) || !reread.SectionExists(section))
        fuzz::Fail("the written key does not exist", Where(section, key));
    expected.insert(Where(section, key), value);
    const TContents actual = ContentsOf(reread);
    for (auto at = expected.cbegin(); at != expected.cend(); ++at) {
        if (actual.value(at.key(), QStringLiteral("<missing>")) != at.value())
            fuzz::Fail(("another key changed: " + at.key()).toUtf8().constData(), at.value(),
                       actual.value(at.key(), QStringLiteral("<missing>")));
    }
    if (actual.size() != expected.size())
        fuzz::Fail("the write added keys", QString::number(expected.size()), QString::number(actual.size()));
    return 0;
}
