// --help and --version do nothing but write their text: when it cannot be
// written, to a full disk or to a standard output that is closed, the
// program says so on stderr and exits with status 2, not 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs the real executables as child processes with standard output sent to /dev/null, to
// /dev/full or closed, and collects their exit status and stderr through a pipe. The tests go
// through each program with --help and --version: a failed write must give status 2 and the
// system's reason, a successful one status 0 and an empty stderr.
enum class Stdout { DevNull, DevFull, Closed };

struct Exit {
  int status = -1;  // -1: did not exit normally
  std::string err;
};

Exit RunWithStdout(const char* program, const char* option, Stdout out) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (out == Stdout::Closed) {
      close(STDOUT_FILENO);
    } else {
      const int target = open(out == Stdout::DevFull ? "/dev/full" : "/dev/null", O_WRONLY);
      dup2(target, STDOUT_FILENO);
      close(target);
    }
    // execl returns only when it fails; the child then leaves with 127, which neither test
    // accepts, and _exit skips the exit handlers and stdio buffers inherited from the test
    // process.
    execl(program, program, option, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its own write end, or read() would never report the end of the pipe and
  // the loop below would hang.
  close(pipeEnds[1]);
  Exit result;
  char buffer[4096];
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    result.err.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::vector<const char*> Programs() {
  std::vector<const char*> programs{VAPOMATIC_TABLE_EXECUTABLE};
#ifdef VAPOMATIC_CHART_EXECUTABLE
  programs.push_back(VAPOMATIC_CHART_EXECUTABLE);
#endif
  return programs;
}

TEST(WrittenOutput, HelpAndVersionThatCannotBeWrittenFailWithStatus2) {
  for (const char* program : Programs()) {
    for (const char* option : {"--help", "--version"}) {
      for (const Stdout out : {Stdout::DevFull, Stdout::Closed}) {
        SCOPED_TRACE(std::string(program) + " " + option +
                     (out == Stdout::DevFull ? " > /dev/full" : " >&-"));
        const Exit exit = RunWithStdout(program, option, out);
        EXPECT_EQ(exit.status, 2);
        const std::string expected = out == Stdout::DevFull
                                         ? "cannot write standard output: No space left on device"
                                         : "cannot write standard output: Bad file descriptor";
        EXPECT_NE(exit.err.find(expected), std::string::npos) << exit.err;
      }
    }
  }
}

TEST(WrittenOutput, HelpAndVersionThatAreWrittenSucceed) {
  for (const char* program : Programs()) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program) + " " + option);
      const Exit exit = RunWithStdout(program, option, Stdout::DevNull);
      EXPECT_EQ(exit.status, 0);
      EXPECT_EQ(exit.err, "");
    }
  }
}

}  // namespace
