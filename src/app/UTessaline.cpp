/*
 * Returns the existing application singleton, or builds and initializes one.
 */
#include "app/UTessaline.h"

namespace tessaline {

TTessaline *TTessaline::Instance() {
    if (auto *app = dynamic_cast<TTessaline *>(s_instance))
        return app;
    auto *app = new TTessaline();
    app->Initialize();
    return app;
}

} // namespace tessaline
