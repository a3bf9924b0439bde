// Session files of every type, loaded from a file that holds the input. A file either loads or is
// refused with an Exception; a loaded session saved and loaded again is the same session.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSession.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <typeinfo>

#include <QFile>

using namespace tessaline;

namespace {

const char *const Extensions[] = {".uld", ".ulq", ".ula", ".uls"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const QString extension = QLatin1String(Extensions[input.ConsumeIntegralInRange<int>(0, 3)]);
    const QString fileName = fuzz::WorkFolder() + QStringLiteral("/fuzz") + extension;
    fuzz::WriteBytes(fileName, QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()));

    std::unique_ptr<TConvertSession> session;
    try {
        QStringList warnings;
        session = fuzz::SessionFactory().LoadSession(fileName, &warnings);
    } catch (const Exception &) {
        return 0;
    }
    const QString savedName = fuzz::WorkFolder() + QStringLiteral("/saved") + extension;
    QFile::remove(savedName);
    try {
        session->SaveParts(savedName);
    } catch (const Exception &e) {
        fuzz::Fail("a loaded session cannot be saved", QString(), e.Message());
    }
    std::unique_ptr<TConvertSession> again;
    try {
        again = fuzz::SessionFactory().LoadSession(savedName);
    } catch (const Exception &e) {
        fuzz::Fail("a saved session cannot be loaded", QString(), e.Message());
    }
    if (!again->SameAs(*session)) {
        // Which part differs, and the file that was saved.
        QString parts;
        for (size_t i = 0; i < session->Parts().size(); ++i) {
            if (!again->Parts()[i]->SameAs(*session->Parts()[i]))
                parts += QString::fromLatin1(typeid(*session->Parts()[i]).name()) + u' ';
        }
        QFile saved(savedName);
        saved.open(QIODevice::ReadOnly);
        fuzz::Fail("a saved session loads as another session", parts, QString::fromUtf8(saved.readAll()));
    }
    return 0;
}
