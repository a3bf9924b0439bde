#pragma once

namespace tessaline {

//! True while the program runs its main window: the core then may ask a person through the window
//! mode's interaction interface instead of only logging. Set by the application object.
bool IsGUIMode();
void SetGUIMode(bool on);

} // namespace tessaline
