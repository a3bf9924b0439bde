#pragma once

namespace tessaline {

//! Makes the Sqlite classes of the database roles known to the class registry. Runs once at program
//! start through InitDBClasses.
void RegisterSqliteDBClasses();

} // namespace tessaline
