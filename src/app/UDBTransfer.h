#pragma once

#include "app/UDBConvertApp.h"

#include <functional>

namespace tessaline {

//! Database-to-database transfer: its session object factory, the window run and fixed-format date
//! and time texts.
class TDBTransfer : public TDBConvertApp {
public:
    std::unique_ptr<TSessionObjectFactory> CreateSessionObjectFactory() override;
    bool UseStandardDateTimeText() const override { return true; }
    //! Shows the main window as the application's main form and runs the message loop until it closes.
    void RunWindow() override;

    //! The window library installs what RunWindow runs, so that the core needs no window header.
    static void SetWindowRunner(std::function<void()> runner);
};

} // namespace tessaline
