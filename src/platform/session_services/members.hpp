#pragma once
// What a session offers the add-in's process over the relay (the root of the session's end), and what that
// process offers back (its root is the add-in itself). Any add-in host, on Linux or Windows, follows this:
//
// 1. It connects with the add-in (IOrvex, late-bound) as its root.
// 2. It reads the session's settings (Setting), installs them, and makes every process-wide service of the
//    add-in forward to the session: the help viewer (ShowHelp), the panel's communicator (PanelCommunicator,
//    see platform/panel_relay), and whatever the session offers by name (Object: the dialogs' driver, ...).
//    attachSessionServices (attach.hpp) does this for the services every host shares.
// 3. It calls Ready; only then does the session call the add-in (EA_Connect first), and from then on calls
//    go both ways, nested, on one thread each.
// 4. It serves until the session closes the connection, then ends.
#include "platform/com/dispatch.hpp"

namespace orvex::session_services {

enum Member : com::DispId {
    // Setting(name) -> text; "" when the session leaves it unset.
    kSetting = 1,
    // ShowHelp(target): the add-in asked the help viewer to display target.
    kShowHelp = 2,
    // PanelCommunicator() -> the session's panel communicator (created there through its class factory).
    kPanelCommunicator = 3,
    // Ready(): the add-in host is set up.
    kReady = 4,
    // Object(name) -> an object the session offers under that name; null when none.
    kObject = 5,
};

inline constexpr const char* kMemberNames[] = {"",      "Setting", "ShowHelp", "PanelCommunicator",
                                               "Ready", "Object"};

// The settings (Setting's names).
inline constexpr const char* kRegistry = "registry"; // the registry file, "" for the default one
inline constexpr const char* kServer = "server";     // the add-in's server path, "" for the default
inline constexpr const char* kDecimalSeparator = "locale.decimalSeparator"; // one character
inline constexpr const char* kShortDateFormat = "locale.shortDateFormat";
inline constexpr const char* kToday = "locale.today"; // YYYY-MM-DD, "" for the real date
inline constexpr const char* kCenturyWindow = "locale.twoDigitYearCenturyWindow";

} // namespace orvex::session_services
