// vapomatic-table following its input as it comes: typed at a terminal (a
// pseudo-terminal here, from openpty), where each row must appear once its line is typed
// and one end of input (Ctrl-D) must end the tool; and fed by a pipe that
// pauses, where the rows of the lines read must be written during the pause.
// The waits below are limits for a tool that never writes, not timings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "support/ten_functions.hpp"

namespace vapomatic::tooltest {
namespace {

using Clock = std::chrono::steady_clock;
// Far longer than the tool may take, short enough to fail a test that hangs.
constexpr auto kPatience = std::chrono::seconds(20);

std::string Exact(double value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The row the tool writes for a state, as the engine computes it.
std::string EngineRow(double temperature, double pressure) {
  std::string row = Exact(temperature);
  row += ',';
  row += Exact(pressure);
  for (const double value : test::TenFunctions(temperature, pressure)) {
    row += ',';
    row += Exact(value);
  }
  return row;
}

// Bytes read from a descriptor, kept until the test has seen what it waits for.
class Reader {
 public:
  explicit Reader(int descriptor) : descriptor_(descriptor) {}

  // Reads until text holds `wanted` at the start of a line, or until the
  // deadline; true when it does.
  bool WaitForLine(const std::string& wanted) {
    const auto deadline = Clock::now() + kPatience;
    while (!HasLine(wanted)) {
      if (!ReadSome(deadline)) return false;
    }
    return true;
  }

  // Reads until the end of the output (the tool closed it) or the deadline.
  bool WaitForEnd() {
    const auto deadline = Clock::now() + kPatience;
    while (!ended_) {
      if (!ReadSome(deadline)) return ended_;
    }
    return true;
  }

  [[nodiscard]] const std::string& Text() const { return text_; }

 private:
  [[nodiscard]] bool HasLine(const std::string& wanted) const {
    for (std::size_t at = text_.find(wanted); at != std::string::npos;
         at = text_.find(wanted, at + 1)) {
      if (at == 0 || text_[at - 1] == '\n') return true;
    }
    return false;
  }

  // False at the deadline or the end of the output.
  bool ReadSome(Clock::time_point deadline) {
    if (ended_) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched{descriptor_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(descriptor_, buffer, sizeof buffer);
    if (count <= 0) {  // a pseudo-terminal says EIO once the tool has closed it
      ended_ = true;
      return false;
    }
    text_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int descriptor_;
  std::string text_;
  bool ended_ = false;
};

// Waits for the child within the patience; -1 if it did not exit (it is then
// killed) or did not exit normally.
int ExitStatus(pid_t child) {
  const auto deadline = Clock::now() + kPatience;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteAll(int descriptor, const std::string& text) {
  ASSERT_EQ(write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Starts the tool on a pseudo-terminal in its canonical mode (lines are
// delivered when Return is pressed, Ctrl-D ends the input), with echo off so
// that only the tool's output comes back, and "\n" not made "\r\n". The
// terminal is set up before the tool starts, so nothing typed is echoed.
pid_t StartOnTerminal(int& terminal, const char* jobs) {
  int tool = -1;
  if (openpty(&terminal, &tool, nullptr, nullptr, nullptr) != 0) return -1;
  termios settings{};
  tcgetattr(tool, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  tcsetattr(tool, TCSANOW, &settings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_adddup2(&actions, tool, standard);
  }
  posix_spawn_file_actions_addclose(&actions, terminal);
  posix_spawn_file_actions_addclose(&actions, tool);
  std::string program = VAPOMATIC_TABLE_EXECUTABLE;
  std::string jobsOption = "--jobs";
  std::string jobsValue = jobs;
  char* argv[] = {program.data(), jobsOption.data(), jobsValue.data(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(tool);
  return child;
}

TEST(Terminal, EachRowAppearsOnceItsLineIsTypedAndOneCtrlDEndsTheTool) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    int terminal = -1;
    const pid_t child = StartOnTerminal(terminal, jobs);
    ASSERT_GT(child, 0);
    Reader output(terminal);

    WriteAll(terminal, "300,1\n");
    EXPECT_TRUE(output.WaitForLine(EngineRow(300, 1))) << "shown so far:\n" << output.Text();
    WriteAll(terminal, "400,2\n");
    EXPECT_TRUE(output.WaitForLine(EngineRow(400, 2))) << "shown so far:\n" << output.Text();
    EXPECT_TRUE(output.Text().starts_with("temperature [K],")) << output.Text();

    const char endOfInput = 0x04;  // Ctrl-D at the start of a line, once
    WriteAll(terminal, std::string(1, endOfInput));
    output.WaitForEnd();
    EXPECT_EQ(ExitStatus(child), 0) << "the tool did not end on one Ctrl-D";
    close(terminal);
  }
}

// The tool reading the read end of one pipe and writing the write end of
// another; its messages go nowhere.
struct PipedTool {
  pid_t child = -1;
  int input = -1;   // the test writes the tool's standard input here
  int output = -1;  // and reads its standard output here
};

PipedTool StartOnPipes(const char* jobs) {
  int in[2];
  int out[2];
  PipedTool tool;
  if (pipe2(in, O_CLOEXEC) != 0) return tool;
  if (pipe2(out, O_CLOEXEC) != 0) return tool;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = VAPOMATIC_TABLE_EXECUTABLE;
  std::string jobsOption = "--jobs";
  std::string jobsValue = jobs;
  char* argv[] = {program.data(), jobsOption.data(), jobsValue.data(), nullptr};
  if (posix_spawn(&tool.child, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    tool.child = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  tool.input = in[1];
  tool.output = out[0];
  return tool;
}

TEST(SlowPipe, RowsOfTheLinesReadAreWrittenWhileTheInputPauses) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const PipedTool tool = StartOnPipes(jobs);
    ASSERT_GT(tool.child, 0);
    Reader output(tool.output);

    // (echo 300,1; sleep; echo 400,1) | vapomatic-table, the sleep lasting
    // until the first row has come.
    WriteAll(tool.input, "300,1\n");
    EXPECT_TRUE(output.WaitForLine(EngineRow(300, 1))) << "written so far:\n" << output.Text();
    WriteAll(tool.input, "400,1\n");
    EXPECT_TRUE(output.WaitForLine(EngineRow(400, 1))) << "written so far:\n" << output.Text();
    close(tool.input);
    EXPECT_TRUE(output.WaitForEnd());
    EXPECT_EQ(ExitStatus(tool.child), 0);
    close(tool.output);
  }
}

}  // namespace
}  // namespace vapomatic::tooltest
