// A regular file is read in parallel up to the size it had when it was
// opened. A file cut meanwhile ends early: its missing rows are an error of
// the file, not a short table reported as a success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "tools/table.hpp"

namespace {

namespace table = vapomatic::table;

class CutFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("vapomatic-cut-" + std::to_string(getpid()) + ".csv");
    std::string text = "T,p\n";
    for (int i = 0; i < 2000; ++i) text += std::to_string(300 + i % 700) + ",1\n";
    FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    size_ = text.size();
    descriptor_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor_, 0);
  }
  void TearDown() override {
    if (descriptor_ >= 0) close(descriptor_);
    std::filesystem::remove(path_);
  }

  // Reads the file as if it had had size bytes when it was opened.
  table::FileResult Read(std::uint64_t size, unsigned jobs, std::string& rows) const {
    table::StreamOptions options;
    options.jobs = jobs;
    options.sourceName = "cut.csv";
    std::ostringstream out, errors;
    // Small ranges: several of them lie wholly past the end of a cut file.
    const table::FileResult result = table::ProcessFile(descriptor_, size, out, errors, options,
                                                        /*rangeBytes=*/1024);
    rows = out.str();
    return result;
  }

  std::filesystem::path path_;
  std::uint64_t size_ = 0;
  int descriptor_ = -1;
};

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CutFile, AFileReadToItsSizeHasNoError) {
  for (const unsigned jobs : {1U, 4U}) {
    std::string rows;
    const table::FileResult result = Read(size_, jobs, rows);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.rejected, 0U);
    EXPECT_EQ(LineCount(rows), 2000U);
  }
}

TEST_F(CutFile, AFileThatEndsBeforeItsSizeIsAnError) {
  // The file now ends where it had more: in the last range, a few ranges
  // before it, and past its whole length.
  for (const std::uint64_t missing : {std::uint64_t{1}, std::uint64_t{5000}, size_}) {
    for (const unsigned jobs : {1U, 4U}) {
      SCOPED_TRACE("size " + std::to_string(size_ + missing) + ", jobs " + std::to_string(jobs));
      std::string rows;
      const table::FileResult result = Read(size_ + missing, jobs, rows);
      EXPECT_EQ(result.error, table::FileGotShorter);
    }
  }
}

}  // namespace
