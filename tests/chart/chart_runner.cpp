/*
 * A run writes the input to a file in a new scratch directory, starts the child on it, waits for
 * it to end and reads both output files into the result before the directory is removed. A child
 * that cannot be started or does not exit normally yields status -1, while failing to create the
 * directory throws.
 */
#include "chart_runner.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace vapomatic::charttest {
namespace {

int WaitForExit(pid_t child) {
  int waitStatus = 0;
  if (waitpid(child, &waitStatus, 0) != child) return -1;
  // A child ended by a signal has no exit status; -1 cannot be mistaken for one, as those run from
  // 0 to 255.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// The child's standard streams go to files, so that nothing can block.
int Spawn(std::string program, const std::vector<std::string>& arguments,
          const ScratchDirectory& files) {
  const std::string in = (files.Path() / "stdin").string();
  const std::string out = (files.Path() / "stdout").string();
  const std::string err = (files.Path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Without O_CREAT the file must already exist, so RunProgram writes it even for empty input.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> argv{program.data()};
  // argv needs writable strings, hence the copies; the vector must not be resized once argv points
  // into it.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? WaitForExit(child) : -1;
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vapomatic-chart-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDirectory::Write(const std::string& name,
                                              const std::string& content) const {
  const std::filesystem::path path = path_ / name;
  // The temporary stream closes at the end of this statement, which flushes the content before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ChartRun RunChart(const std::vector<std::string>& arguments, const std::string& input) {
  return RunProgram(VAPOMATIC_CHART_EXECUTABLE, arguments, input);
}

ChartRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& input) {
  const ScratchDirectory files;
  files.Write("stdin", input);
  ChartRun run;
  run.status = Spawn(program, arguments, files);
  run.out = ReadFile(files.Path() / "stdout");
  run.err = ReadFile(files.Path() / "stderr");
  return run;
}

}  // namespace vapomatic::charttest
