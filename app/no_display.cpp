/*
 * Builds the message for a missing display by quoting three environment variables as they stand at
 * the moment of the call, then adding a line on how to set them.
 */
#include "app/no_display.hpp"

#include <cstdlib>

namespace vapomatic::app {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value is reported like a missing one; the null test must come first, as getenv
  // returns null for an unset name.
  if (value == nullptr || *value == '\0') return std::string(name) + " is not set";
  return std::string(name) + " is \"" + value + "\"";
}

}  // namespace

std::string NoDisplayMessage(std::string_view program, std::string_view what) {
  std::string text(program);
  text.append(": ").append(what).append(" needs a display, and none could be opened (");
  text.append(Variable("DISPLAY")).append(", ").append(Variable("WAYLAND_DISPLAY"));
  text.append(", ").append(Variable("QT_QPA_PLATFORM")).append(").\n");
  return text.append(
      "Run it in a desktop session, or set DISPLAY to an X server or WAYLAND_DISPLAY to a "
      "Wayland compositor, or QT_QPA_PLATFORM to the Qt platform to use.\n");
}

}  // namespace vapomatic::app
