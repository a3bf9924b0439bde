#pragma once

namespace tessaline {

//! Makes every kind's logon form known to the class registry under its role "LogonForm", so that a
//! side's logon window finds its form by the side's kind. The one window-side place that names the
//! kinds; called once when the window mode starts, before any window opens.
void RegisterLogonForms();

} // namespace tessaline
