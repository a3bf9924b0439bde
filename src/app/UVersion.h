#pragma once

#include <QString>

namespace tessaline {

//! The program's version ("0.1.0").
QString ProgramVersion();
//! The commit the program was built from, "unknown" for a tree without history.
QString BuildCommit();

} // namespace tessaline
