// SPDX-License-Identifier: MIT
#include "app/qtoptions.h"

#include <algorithm>
#include <array>

namespace totalres {

namespace {

using enum QtValue;
using enum QtReader;

// In the order Qt reads them.
constexpr std::array<QtOption, 22> Options{{
    {"platform", Following, Platform, "platformName[:options]"},
    {"platformpluginpath", Following, Platform, "path"},
    {"platformtheme", Following, Platform, "theme"},
    {"qwindowgeometry", Following, Platform, "geometry"},
    {"geometry", Following, PlatformWhereX11First, "geometry"},
    {"qwindowtitle", Following, Platform, "title"},
    {"title", Following, PlatformWhereX11First, "title"},
    {"qwindowicon", Following, Platform, "icon"},
    {"icon", Following, PlatformWhereX11First, "icon"},
    {"display", Following, X11, "display"},
    {"name", Following, X11, "name"},
    {"nograb", None, X11, ""},
    {"dograb", None, X11, ""},
    {"visual", Following, X11, "id"},
    {"qmljsdebugger", FollowingOrJoined, Core, "value"},
    {"plugin", Following, Application, "plugin"},
    {"reverse", None, Application, ""},
    {"session", Following, Application, "session"},
    {"testability", None, Application, ""},
    {"style", FollowingOrJoined, Application, "style"},
    {"stylesheet", FollowingOrJoined, Application, "stylesheet"},
    {"widgetcount", None, Application, ""},
}};

// Compares whole names, case included, so "Style" or "styl" finds nothing. The pointer leads into
// the constant table and stays good for the whole run; null means no such option.
const QtOption* named(std::string_view name)
{
    const auto found = std::ranges::find(Options, name, &QtOption::name);
    return found == Options.end() ? nullptr : &*found;
}

} // namespace

// A view of the table itself, not a copy, so callers may keep it or pointers into it.
std::span<const QtOption> qtOptions()
{
    return Options;
}

// Strips the dashes, looks up what stands before any "=", then checks that the option takes that
// form. "--style=fusion" becomes "style=fusion", with "=" at 5: the name is "style", and the value
// is joined.
std::optional<QtArgument> qtArgument(std::string_view argument)
{
    // Qt reads "--style" as "-style".
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    if (!argument.starts_with('-'))
        return std::nullopt;
    argument.remove_prefix(1);
    const std::size_t equals = argument.find('=');
    // With no "=", equals is npos and substr takes the whole word. A lone "-" or "--" gives an
    // empty name, which matches no entry.
    const QtOption* option = named(argument.substr(0, equals));
    if (!option)
        return std::nullopt;
    // Not joined holds for options without a value too: callers check for QtValue::None before
    // they skip the next argument.
    if (equals == std::string_view::npos)
        return QtArgument{option, false};
    // Only these take their value after "=": "-display=:1" is no option of
    // Qt's, which would leave it be and use DISPLAY.
    if (option->value != FollowingOrJoined)
        return std::nullopt;
    return QtArgument{option, true};
}

} // namespace totalres
