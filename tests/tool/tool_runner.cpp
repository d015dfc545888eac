/*
 * Gives the tests a way to run the command-line tool on prepared input and inspect what it left
 * behind. RunTool writes the input into a new scratch directory, Spawn starts the child there and
 * waits for it, and the captured files are then read into a ToolRun before the directory is
 * deleted. Callers can pass the captured text on to SplitLines or DataRows. Trouble in starting or
 * waiting for the child shows up as status -1, whereas failing to create the scratch directory
 * throws.
 */
#include "tool_runner.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace vapomatic::tooltest {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int WaitForExit(pid_t child) {
  int waitStatus = 0;
  if (waitpid(child, &waitStatus, 0) != child) return -1;
  // WEXITSTATUS has meaning only after WIFEXITED, so a child killed by a signal yields -1, the
  // same as one that never started.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// Standard input, output and error of the child go to files rather than
// pipes, so that a large input or output cannot block the test. The child
// runs in the directory's "work" folder.
int Spawn(const ToolCall& call, const ScratchDirectory& files) {
  const std::string in = (files.Path() / "stdin").string();
  const std::string out =
      call.stdoutPath.empty() ? (files.Path() / "stdout").string() : call.stdoutPath;
  const std::string err = (files.Path() / "stderr").string();
  const std::string work = (files.Path() / "work").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order they were added, so a relative stdoutPath is opened from the
  // test's own directory, before the change to "work".
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());

  std::string program = VAPOMATIC_TABLE_EXECUTABLE;
  std::vector<char*> argv{program.data()};
  // argv needs writable char pointers. They point into these copies, which must stay alive and
  // unresized until posix_spawn returns.
  std::vector<std::string> copies = call.arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? WaitForExit(child) : -1;
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vapomatic-table-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  // mkdtemp has replaced the X's in place, so pattern now names the real directory.
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code overload reports a failed removal through its argument instead of throwing out
  // of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDirectory::Write(const std::string& name,
                                              const std::string& content) const {
  const std::filesystem::path path = path_ / name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

ToolRun RunTool(const ToolCall& call) {
  const ScratchDirectory files;
  files.Write("stdin", call.input);
  std::filesystem::create_directory(files.Path() / "work");
  for (const InputFile& file : call.files) files.Write("work/" + file.name, file.content);
  ToolRun run;
  // Spawn returns after the child has ended, so the files read below are complete.
  run.status = Spawn(call, files);
  if (call.stdoutPath.empty()) run.out = ReadFile(files.Path() / "stdout");
  run.err = ReadFile(files.Path() / "stderr");
  return run;
}

ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input) {
  return RunTool(ToolCall{arguments, input});
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line, but blank lines inside the text are kept: "a\n\nb\n" gives
  // "a", "" and "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::vector<double>> DataRows(const std::string& csv) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = SplitLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double>& row = rows.emplace_back();
    std::string_view rest = lines[i];
    for (;;) {
      const auto comma = rest.find(',');
      const std::string_view field = rest.substr(0, comma);
      double value = 0.0;
      const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      // The whole field must be consumed, so "12x" fails although 12 was parsed, and so does an
      // empty field. The failure is non-fatal: the value is still pushed (0 if nothing parsed),
      // which keeps later columns in position.
      EXPECT_TRUE(error == std::errc{} && stop == field.data() + field.size())
          << "row " << i << ": field \"" << field << "\" is not a number";
      row.push_back(value);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return rows;
}

}  // namespace vapomatic::tooltest
