#include "wizard/UWizardHooks.h"

namespace tessaline {

// A function-local static is built on the first call and shared by every later caller.
TWizardHooks &WizardHooks() {
    static TWizardHooks hooks;
    return hooks;
}

} // namespace tessaline
