#pragma once

namespace tessaline {

//! A stop asked for from outside the program: SIGTERM or SIGINT, once CatchStopSignals has run. The
//! row loop ends between rows as on Stop, so that what is committed is counted and reported.
void CatchStopSignals();
bool StopSignalled();
//! Forgets a stop that was asked for (a test's next run).
void ClearStopSignal();

} // namespace tessaline
