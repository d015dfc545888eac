// How the command-line front ends write numbers: the shortest text that
// reads back to the same double, in the C locale, so that a file of results
// carries every bit the engine computed.
#pragma once

#include <string>

namespace vapomatic::app {

// Appends the shortest round-trip form of value ("373.15", "1.2e-05",
// "-1"); at most 24 characters ("-2.2250738585072014e-308").
void AppendShortest(double value, std::string& text);

}  // namespace vapomatic::app
