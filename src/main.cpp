#include "log/ULog.h"

#include <clocale>
#include <memory>

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    // Without it unixODBC mangles non-ASCII statement text for drivers that lack wide entry points.
    std::setlocale(LC_ALL, "");
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    tessaline::TLog::InstallDebugMemoryLog();
    return 0;
}
