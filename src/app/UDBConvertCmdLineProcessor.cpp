#include "app/UDBConvertCmdLineProcessor.h"

namespace tessaline {

bool TDBConvertCmdLineProcessor::Process() {
    // The logons and the jobs arrive with the logon layer; a run with no job ends normally.
    return true;
}

} // namespace tessaline
