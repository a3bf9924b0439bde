// Session files of every type, loaded from a file that holds the input. A file either loads or is
// refused with an Exception; a loaded session saved and loaded again is the same session.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "session/UConvertSession.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>

using namespace tessaline;

namespace {

const char *const Extensions[] = {".uld", ".ulq", ".ula", ".uls"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::InitProcess(true);
    fuzz::UseSqliteSides();
    return 0;
}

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
    if (!again->SameAs(*session))
        fuzz::Fail("a saved session loads as another session", session->GetDescription(),
                   again->GetDescription());
    return 0;
}
