// The workbench started where it cannot open its window: it says that it
// needs a display, names the variables that give one, and ends with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each name is both stripped from the inherited environment and looked for in the error text, so a
// variable added here must also be named by the program's message.
constexpr std::string_view kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

TEST(WorkbenchStart, WithoutADisplayItSaysSoAndExitsWith1) {
  // Three starts that must fail alike: no variable set, a DISPLAY expected to lead nowhere, and a
  // platform name that names no platform.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"DISPLAY=:4093"}, {"QT_QPA_PLATFORM=nosuchplatform"}};
  for (const auto& settings : cases) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      bool display = false;
      for (const std::string_view name : kDisplayVariables) {
        // The '=' must follow the name directly, so DISPLAY=:0 is dropped while DISPLAYS=1 stays.
        display = display || (text.starts_with(name) && text.substr(name.size()).starts_with('='));
      }
      if (!display) environment.emplace_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    // These pointers reach into the strings of environment, which must not grow or change from
    // here until the child is spawned.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const auto errors = std::filesystem::temp_directory_path() /
                        ("vapomatic-workbench-start-" + std::to_string(getpid()) + ".txt");
    std::string program = VAPOMATIC_WORKBENCH_EXECUTABLE;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Standard error goes to a file, not a pipe, so waiting for the child before reading cannot
    // block on a full pipe.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string text;
    {
      std::ifstream in(errors);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(errors);
    // WEXITSTATUS means something only after a normal exit; a child ended by a signal stops the
    // test here, with its text shown.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("needs a display"), std::string::npos) << text;
    for (const std::string_view name : kDisplayVariables) {
      EXPECT_NE(text.find(name), std::string::npos) << name << ":\n" << text;
    }
  }
}

}  // namespace
