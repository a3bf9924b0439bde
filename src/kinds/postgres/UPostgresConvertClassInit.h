#pragma once

namespace tessaline {

//! Makes the Postgres classes of the conversion roles known to the class registry. Runs once at program
//! start through InitDBClasses, after the database roles.
void RegisterPostgresConvertClasses();

} // namespace tessaline
