#pragma once

namespace tessaline {

//! Makes the MsSql classes of the database roles known to the class registry. Runs once at program
//! start through InitDBClasses.
void RegisterMsSqlDBClasses();

} // namespace tessaline
