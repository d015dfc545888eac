// Runs vapomatic-table as a child process and reads back its CSV.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vapomatic::tooltest {

struct ToolRun {
  int status = -1;  // exit status, or -1 when the tool did not exit normally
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

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

struct InputFile {
  std::string name;
  std::string content;
};

// One run of the tool: its arguments and standard input, the files it finds
// in its working directory (a fresh one, so that messages name them as
// given), and optionally a path its standard output goes to instead of a
// file that is read back (such as /dev/full).
struct ToolCall {
  std::vector<std::string> arguments;
  std::string input;
  std::vector<InputFile> files = {};
  std::string stdoutPath = {};
};

ToolRun RunTool(const ToolCall& call);

// Runs the tool with the arguments, input as its standard input.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input = {});

std::vector<std::string> SplitLines(const std::string& text);

// The numbers of every row after the header line; a field that does not
// read back as a double fails the current test.
std::vector<std::vector<double>> DataRows(const std::string& csv);

}  // namespace vapomatic::tooltest
