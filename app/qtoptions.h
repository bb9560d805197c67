// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace totalres {

// How one of Qt's own options takes its value.
enum class QtValue {
    None,              // -reverse
    Following,         // -platform NAME
    FollowingOrJoined, // -style NAME, or -style=NAME
};

// Which part of Qt reads an option, in the order they read: Qt leaves what
// none reads in the command line, and the program then refuses it.
enum class QtReader {
    Platform,              // QGuiApplication, as it picks its platform
    PlatformWhereX11First, // the same, where xcb is the platform it tries first
    X11,                   // the xcb platform plugin, once it loads
    Core,                  // QCoreApplication
    Application,           // QGuiApplication and QApplication, the platform up
};

struct QtOption {
    std::string_view name; // as Qt spells it, after one dash
    QtValue value;
    QtReader reader;
    std::string_view valueName;
};

// Every option Qt 6.4 reads from the command line itself, as its
// QCoreApplication, QGuiApplication, QApplication and xcb platform read them.
std::span<const QtOption> qtOptions();

// One of Qt's options in an argument, as Qt reads it: one dash or two, and
// "=value" where the option takes that form.
struct QtArgument {
    const QtOption* option;
    // The value is in the argument itself, not the next one.
    bool joined;
};
std::optional<QtArgument> qtArgument(std::string_view argument);

} // namespace totalres
