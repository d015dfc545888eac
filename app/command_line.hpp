// How the command-line front ends walk their arguments: an option's value is
// either "=VALUE" in the same argument or the next argument, and a wrong
// command line is reported by one UsageError.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vapomatic::app {

// A command line that cannot be carried out; the message says why, for
// "PROGRAM: message" on standard error and the exit status 2.
class UsageError {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// "--width=300" as the option "--width" and its value "300"; "--width" alone
// has no value in it.
struct OptionArgument {
  std::string_view option;
  std::optional<std::string_view> inlineValue;
};

[[nodiscard]] inline OptionArgument SplitOption(std::string_view argument) {
  const auto equals = argument.find('=');
  if (equals == std::string_view::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

class ArgumentCursor {
 public:
  ArgumentCursor(int argc, char** argv) : arguments_(argv + 1, argv + argc) {}

  [[nodiscard]] bool Done() const { return next_ >= arguments_.size(); }
  std::string_view Take() { return arguments_[next_++]; }

  // The option's value: the one in its argument, or the next argument.
  std::string_view Value(std::string_view option, std::optional<std::string_view> inlineValue) {
    if (inlineValue) return *inlineValue;
    if (Done()) throw UsageError(std::string(option) + " needs a value");
    return Take();
  }

 private:
  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
};

// Writes the whole answer of --help or --version to standard output and
// flushes it. The text is all that those options do: if it cannot be
// written (a full disk, a closed standard output), they failed, and
// "PROGRAM: cannot write standard output: reason" goes to standard error.
// True when written.
[[nodiscard]] bool WriteAnswer(std::string_view program, std::string_view text);

}  // namespace vapomatic::app
