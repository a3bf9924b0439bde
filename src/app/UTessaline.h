#pragma once

#include "app/UDBTransfer.h"

namespace tessaline {

//! The product's application object.
class TTessaline : public TDBTransfer {
public:
    //! Creates the singleton on the first call and returns it afterwards. A failure while building it
    //! is reported and ends in TAbort, with no singleton left.
    static TTessaline *Instance();
};

} // namespace tessaline
