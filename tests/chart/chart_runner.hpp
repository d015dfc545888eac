// Runs vapomatic-chart as a child process, in a scratch directory of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vapomatic::charttest {

struct ChartRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// A fresh directory for the files of one test, removed with the object.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// Runs the program with the arguments and input as its standard input.
ChartRun RunChart(const std::vector<std::string>& arguments, const std::string& input = {});

// Runs another program (looked up on PATH) the same way.
ChartRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& input = {});

std::string ReadFile(const std::filesystem::path& path);

}  // namespace vapomatic::charttest
