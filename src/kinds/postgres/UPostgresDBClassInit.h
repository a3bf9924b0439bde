#pragma once

namespace tessaline {

//! Makes the Postgres classes of the database roles known to the class registry. Runs once at program
//! start through InitDBClasses.
void RegisterPostgresDBClasses();

} // namespace tessaline
