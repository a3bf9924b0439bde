#pragma once

#include "TestSupport.h"
#include "base/UTextFiles.h"

#include <cstdlib>
#include <ctime>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

namespace tessaline::test {

//! A crontab command that keeps the table in folder/crontab: "-l" prints it (or fails with "no crontab
//! for tester" while there is none), "-" replaces it and, like crontab, refuses a text without a final
//! line break; while folder/refuse exists every write fails.
inline QStringList FakeCrontab(const QString &folder) {
    const QString script = folder + QStringLiteral("/fake-crontab");
    WriteFileBytes(
        script,
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "case \"$1\" in\n"
        "-l) [ -f \"$dir/crontab\" ] || { echo 'no crontab for tester' >&2; exit 1; }\n"
        "    cat \"$dir/crontab\" ;;\n"
        "-) [ -f \"$dir/refuse\" ] && { echo 'crontab: permission denied' >&2; exit 1; }\n"
        "    cat >\"$dir/crontab.new\"\n"
        "    if [ -s \"$dir/crontab.new\" ] && [ \"$(tail -c1 \"$dir/crontab.new\" | od -An -tx1)\" != ' 0a' "
        "]; then\n"
        "        echo \"new crontab file is missing newline before EOF, can't install.\" >&2; exit 1\n"
        "    fi\n"
        "    mv \"$dir/crontab.new\" \"$dir/crontab\" ;;\n"
        "esac\n");
    return {QStringLiteral("/bin/sh"), script};
}

//! A batch file that appends a line to folder/runs.txt and exits with the code.
inline QString WriteExitBatch(const QString &folder, int exitCode,
                              const QString &name = QStringLiteral("job.sh")) {
    const QString file = folder + u'/' + name;
    WriteFileBytes(
        file, QStringLiteral("#!/bin/sh\necho ran >>'%1/runs.txt'\necho \"output of the job\"\nexit %2\n")
                  .arg(folder)
                  .arg(exitCode)
                  .toUtf8());
    return file;
}

//! Waits up to ten seconds, letting events run, until the file exists.
inline bool WaitForFile(const QString &file) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(file)) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

//! The process's local time zone for as long as it lives.
class TLocalZone {
public:
    explicit TLocalZone(const char *zone) {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TLocalZone() {
        if (m_old.isEmpty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.constData(), 1);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace tessaline::test
