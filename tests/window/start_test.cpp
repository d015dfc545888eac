// The calculator started where it cannot open its window: it says that it
// needs a display, names the environment variables that give one, and ends
// with status 1 instead of Qt's abort. Runs the program itself, with the
// variables set for each case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The test's own environment without the display variables, plus those given.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool display = false;
    for (const std::string_view name : kDisplayVariables) {
      // The name must be followed directly by "=", so DISPLAY=:0 is dropped but a variable whose
      // name merely begins with DISPLAY is kept.
      display = display || (text.starts_with(name) && text.substr(name.size()).starts_with('='));
    }
    if (!display) environment.emplace_back(text);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

struct Started {
  // Stays -1 unless the program was started, which is why the tests check for a value above 0
  // before they wait. waitpid(-1) would wait for any child.
  pid_t child = -1;
  std::filesystem::path errors;
};

// Returns as soon as the program is started. The caller has to wait for the child and then remove
// the error file. The file's name holds only the test process's id, so two starts in one process
// share it and must follow one another.
Started Start(const std::vector<std::string>& settings) {
  Started started;
  started.errors = std::filesystem::temp_directory_path() /
                   ("vapomatic-start-" + std::to_string(getpid()) + ".txt");
  std::vector<std::string> environment = Environment(settings);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  // envp points into the strings of environment, so that vector must stay unchanged until
  // posix_spawn has returned. The closing null pointer marks the end of the list.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = VAPOMATIC_WINDOW_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};

  // The child reads nothing and its normal output is dropped. Its error output goes to a file
  // rather than a pipe, so it can't block on a full pipe while the test waits for it to end.
  // O_TRUNC clears what an earlier run may have left under the same name.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, started.errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn returns the error number itself and leaves the pid unspecified when it fails, so
  // the -1 is put back.
  if (posix_spawn(&started.child, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    started.child = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// A file that can't be opened gives an empty string. The inner block closes the stream before the
// file is removed.
std::string ReadAndRemove(const std::filesystem::path& path) {
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(path);
  return text;
}

struct NoDisplay {
  const char* name;
  std::vector<std::string> settings;
};

TEST(WindowStart, WithoutADisplayItSaysSoAndExitsWith1) {
  const NoDisplay cases[] = {
      {"no variable set", {}},
      {"DISPLAY names no server", {"DISPLAY=:4093"}},
      {"QT_QPA_PLATFORM names no platform", {"QT_QPA_PLATFORM=nosuchplatform"}},
  };
  for (const NoDisplay& c : cases) {
    SCOPED_TRACE(c.name);
    const Started started = Start(c.settings);
    ASSERT_GT(started.child, 0);
    int status = 0;
    // Waiting first means that the error text is complete when it is read.
    ASSERT_EQ(waitpid(started.child, &status, 0), started.child);
    const std::string errors = ReadAndRemove(started.errors);
    // An abort ends the program by a signal and fails here. The exit status below has a meaning
    // only after this check, because WEXITSTATUS is defined only for a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << errors;
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("needs a display"), std::string::npos) << errors;
    for (const std::string_view name : kDisplayVariables) {
      EXPECT_NE(errors.find(name), std::string::npos) << name << " not named:\n" << errors;
    }
    // The word comes from Qt's own message about a platform plugin that can't be loaded, so
    // finding it would mean that Qt reported the failure instead of the program.
    EXPECT_EQ(errors.find("Reinstalling"), std::string::npos) << errors;
  }
}

// The other side: a platform that needs no display server still opens the
// window, which then waits for the user until it is stopped here.
TEST(WindowStart, OffscreenPlatformNeedsNoDisplayVariable) {
  const Started started = Start({"QT_QPA_PLATFORM=offscreen"});
  ASSERT_GT(started.child, 0);
  int status = 0;
  pid_t ended = 0;
  // Looks up to 20 times, 50 ms apart, so the window has to stay open for about a second. With
  // WNOHANG, waitpid gives 0 while the child still runs, and an early end stops the loop at once.
  for (int i = 0; i < 20 && ended == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = waitpid(started.child, &status, WNOHANG);
  }
  if (ended == 0) {
    // The second wait collects the stopped child. Its result is not stored in ended, which stays 0
    // and so still says that the window was running when the loop finished.
    kill(started.child, SIGTERM);
    waitpid(started.child, &status, 0);
  }
  const std::string errors = ReadAndRemove(started.errors);
  EXPECT_EQ(ended, 0) << "the window ended on its own, status " << status << ":\n" << errors;
}

}  // namespace
