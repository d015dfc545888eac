// What a desktop front end says when it cannot open its window for want of
// a display: the same words in the calculator and the workbench, with the
// environment variables that would give one.
#pragma once

#include <string>
#include <string_view>

namespace vapomatic::app {

// "PROGRAM: WHAT needs a display, and none could be opened (DISPLAY is not
// set, WAYLAND_DISPLAY is \"wayland-0\", QT_QPA_PLATFORM is not set).\n"
// and a line on how to give one, as read from the environment now.
[[nodiscard]] std::string NoDisplayMessage(std::string_view program, std::string_view what);

}  // namespace vapomatic::app
