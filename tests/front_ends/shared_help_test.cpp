// Both command-line tools read their input with the same options, and
// describe them in the same words: the entries of the reading options and
// the list of units are one text in both helps.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string HelpOf(const char* program) {
  std::string text;
  std::string command = "'";
  command.append(program).append("' --help");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    text.append(buffer, count);
  }
  pclose(pipe);
  return text;
}

// An option's entry: its first line and those that follow up to the next
// option or the end of the options; empty when the help has none.
std::string EntryOf(const std::string& help, std::string_view option) {
  std::string needle = "\n  ";
  needle.append(option).append(" ");
  const std::size_t start = help.find(needle);
  if (start == std::string::npos) return {};
  std::size_t end = start + 1;
  do {
    end = help.find('\n', end) + 1;
  } while (end < help.size() && help.compare(end, 4, "    ") == 0);
  return help.substr(start + 1, end - start - 1);
}

TEST(SharedHelp, BothToolsDescribeTheReadingOptionsAlike) {
#ifndef VAPOMATIC_CHART_EXECUTABLE
  GTEST_SKIP() << "the chart tool is not built";
#else
  const std::string table = HelpOf(VAPOMATIC_TABLE_EXECUTABLE);
  const std::string chart = HelpOf(VAPOMATIC_CHART_EXECUTABLE);
  for (const std::string_view option :
       {"--unit QUANTITY=UNIT", "--atmosphere P", "--temperature-unit NAME", "--pressure-unit NAME",
        "--delimiter C", "--columns A,B"}) {
    const std::string entry = EntryOf(table, option);
    EXPECT_FALSE(entry.empty()) << option;
    EXPECT_EQ(entry, EntryOf(chart, option)) << option;
  }
  const std::string_view units = "\nUnits, by quantity";
  const std::size_t tableUnits = table.find(units);
  const std::size_t chartUnits = chart.find(units);
  ASSERT_NE(tableUnits, std::string::npos);
  ASSERT_NE(chartUnits, std::string::npos);
  EXPECT_EQ(table.substr(tableUnits, table.find("\n\n", tableUnits + 1) - tableUnits),
            chart.substr(chartUnits, chart.find("\n\n", chartUnits + 1) - chartUnits));
#endif
}

}  // namespace
