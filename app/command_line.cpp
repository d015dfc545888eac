/*
 * Writes a text and flushes it at once, so that a failure of the buffered write shows before the
 * result is returned.
 */
#include "app/command_line.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace vapomatic::app {

bool WriteAnswer(std::string_view program, std::string_view text) {
  // Cleared first, so that an older error is not given as the reason.
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) return true;
  std::cerr << program
            << ": cannot write standard output: " << std::strerror(errno != 0 ? errno : EIO)
            << '\n';
  return false;
}

}  // namespace vapomatic::app
