/*
 * Gives every harness the same throw-away setting: one temporary folder for the whole process,
 * SQLite source and destination databases in that folder, and a failure report that aborts.
 * LLVMFuzzerInitialize sets HOME and the XDG variables to that folder, then builds the one
 * application object, applies the program's locale and registers the database classes, all before
 * the first input. TSides is built by the first call to UseSqliteSides or SessionFactory and stays
 * for the rest of the process.
 */
#include "FuzzSupport.h"

#include "app/UDBClassInit.h"
#include "base/UAppGlobals.h"
#include "base/USysInfo.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaline::fuzz {

namespace {

// A function-local static, so the folder is made on its first use, even from LLVMFuzzerInitialize,
// and removed when the process exits; the XXXXXX part becomes a unique suffix.
QTemporaryDir &Home() {
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tessaline-fuzz-XXXXXX"));
    return home;
}

struct TSides {
    // Members are initialized in the order they are declared, so both connections exist before the
    // constructor body hands them to the conversion factories.
    std::unique_ptr<TDBObjectFactory> Source = Side(QStringLiteral("/source.db"));
    std::unique_ptr<TDBObjectFactory> Dest = Side(QStringLiteral("/dest.db"));
    TDBConvertObjectFactory SourceConvert;
    TDBConvertObjectFactory DestConvert;
    TDBTransferSessionObjectFactory Factory;

    TSides() {
        SourceConvert.SetConnection(Source->GetConnection());
        DestConvert.SetConnection(Dest->GetConnection());
        TAppGlobals &globals = AppGlobals();
        globals.SourceDBObjectFactory = Source.get();
        globals.DestDBObjectFactory = Dest.get();
        globals.SourceConvertObjectFactory = &SourceConvert;
        globals.DestConvertObjectFactory = &DestConvert;
        globals.SessionObjectFactory = &Factory;
    }

    // The file name begins with a slash because it is added straight onto the work folder's path.
    static std::unique_ptr<TDBObjectFactory> Side(const QString &file) {
        auto side = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        side->GetConnection()->SetDatabase(WorkFolder() + file);
        side->GetConnection()->Connect();
        return side;
    }
};

TSides *Sides = nullptr;

} // namespace

void UseSqliteSides() {
    // Never freed: the harness runs until the process ends.
    if (!Sides)
        Sides = new TSides;
}

TDBTransferSessionObjectFactory &SessionFactory() {
    UseSqliteSides();
    return Sides->Factory;
}

QString TextOf(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString WorkFolder() {
    return Home().path();
}

void WriteBytes(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    // A short write counts as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write the input file", fileName);
}

namespace {

// Control characters as \u escapes, so that the report shows every character of a text.
QByteArray Printable(const QString &text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown.toUtf8();
}

} // namespace

void Fail(const char *what, const QString &expected, const QString &actual) {
    std::fprintf(stderr, "PROPERTY BROKEN: %s\n  expected: [%s]\n  actual:   [%s]\n", what,
                 Printable(expected).constData(), Printable(actual).constData());
    std::abort();
}

} // namespace tessaline::fuzz

// Once per process, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    using namespace tessaline;
    const QByteArray home = fuzz::WorkFolder().toUtf8();
    // These are set before the application object exists, so Qt's standard paths resolve into the
    // throw-away home.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
        setenv(name, home.constData(), 1);
    // Static, because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "tessaline-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    UseProgramLocale();
    InitDBClasses();
    return 0;
}
