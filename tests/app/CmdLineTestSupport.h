#pragma once

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "app/UDBConvertCmdLineProcessor.h"
#include "db/UDBObjectFactory.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <memory>

#include <QFile>
#include <QStringList>

namespace tessaline::test {

//! A command-line run of the processor with real object factories of the given kinds; the run's
//! log lines without their time stamps.
class TCmdLineRun {
public:
    TCmdLineRun(const QString &sourceKind, const QString &destKind) {
        InitDBClasses();
        folder = NewTempFolder(QStringLiteral("cmdline"));
        logFile = folder + QStringLiteral("/run.log");
        if (!sourceKind.isEmpty())
            source = std::make_unique<TDBObjectFactory>(sourceKind);
        if (!destKind.isEmpty())
            dest = std::make_unique<TDBObjectFactory>(destKind);
    }

    //! Runs the processor with the arguments and "logfile"; returns Execute's result.
    bool Run(QStringList arguments) {
        arguments.append(QStringLiteral("logfile=") + logFile);
        TDBConvertCmdLineProcessor processor(arguments);
        processor.SetDBObjectFactories(source.get(), dest.get());
        processor.SetSessionObjectFactory(&sessionFactory);
        return processor.Execute();
    }

    //! The log's lines without their time stamps: "[info]\tstart execute sql." and so on.
    QStringList LogLines() const {
        QStringList lines;
        const QString text = QString::fromLocal8Bit(ReadBytes(logFile));
        // "[yyyy-mm-dd hh:mm:ss:zzz] " opens a logged line; a multi-line message continues without it.
        constexpr int stampLength = 26;
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const bool stamped =
                line.startsWith(QLatin1Char('[')) && line.mid(stampLength - 2, 2) == QStringLiteral("] ");
            lines.append(stamped ? line.mid(stampLength) : line);
        }
        return lines;
    }

    QString WriteFile(const QString &name, const QByteArray &content) const {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
        return path;
    }

    QString folder;
    QString logFile;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
    TDBTransferSessionObjectFactory sessionFactory;
};

} // namespace tessaline::test
