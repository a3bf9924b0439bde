#pragma once

namespace tessaline {

//! Fills the class registry with the classes of every database kind. The first call registers,
//! later calls do nothing; the application calls it before any other work.
void InitDBClasses();

} // namespace tessaline
