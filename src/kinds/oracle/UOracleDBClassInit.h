#pragma once

namespace tessaline {

//! Makes the Oracle classes of the database roles known to the class registry. Runs once at program
//! start through InitDBClasses.
void RegisterOracleDBClasses();

} // namespace tessaline
