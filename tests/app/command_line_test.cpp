/*
 * Runs argument lists through ParseArguments and compares the request, file names and option
 * value, or the exact error text, with tables of expected results. Two of the tests parse against
 * kOptions, whose extra entry records its argument in the shared lastValue. The --no-state test
 * passes ProgramOptions() itself, as kOptions takes just its first two entries.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamrix {
namespace {

using Request = CommandLine::Request;

// The program's own options and one that takes a value, as later ones will.
std::string lastValue;
// The cases need entries 0 and 1 to be the help and version options; if either moved past index 1,
// its arguments would come back as unknown options.
const std::array kOptions = {
    ProgramOptions()[0], ProgramOptions()[1],
    Option{'c', "charset", "NAME", "the code page",
           [](CommandLine&, std::string_view value) { lastValue = value; }}};

TEST(CommandLineTest, ParsesOptionsAndTheFileNames) {
  struct Case {
    std::vector<std::string_view> args;
    Request request;
    std::vector<std::string> fileNames;
    const char* value;     // what the value option received last
  };
  // Grouped letters are read in turn: in {"-hc", "x"} h asks for help, then c ends the group and
  // takes "x" as its value. In "-ckoi8-r" the rest of the group is the value.
  const Case cases[] = {
      {{}, Request::Run, {}, ""},
      {{"a.msg"}, Request::Run, {"a.msg"}, ""},
      {{"a.msg", "b.msg"}, Request::Run, {"a.msg", "b.msg"}, ""},
      {{"a.msg", "-", "--charset=x", "dir"}, Request::Run, {"a.msg", "-", "dir"}, "x"},
      {{"-h"}, Request::Help, {}, ""},
      {{"--help", "a.msg"}, Request::Help, {"a.msg"}, ""},
      {{"a.msg", "--version"}, Request::Version, {"a.msg"}, ""},
      {{"--version", "-h"}, Request::Help, {}, ""},
      {{"-hh"}, Request::Help, {}, ""},
      {{"--", "-x"}, Request::Run, {"-x"}, ""},
      {{"--", "--help"}, Request::Run, {"--help"}, ""},
      {{"-"}, Request::Run, {"-"}, ""},
      {{""}, Request::Run, {""}, ""},
      {{"--charset=cp866", "a.msg"}, Request::Run, {"a.msg"}, "cp866"},
      {{"--charset", "koi8-r", "a.msg"}, Request::Run, {"a.msg"}, "koi8-r"},
      {{"-ckoi8-r"}, Request::Run, {}, "koi8-r"},
      {{"-c", "-h"}, Request::Run, {}, "-h"},  // a value may begin with '-'
      {{"-hc", "x"}, Request::Help, {}, "x"},
      {{"--charset="}, Request::Run, {}, ""},
  };
  for (const Case& c : cases) {
    std::string label;
    for (std::string_view arg : c.args) label += "[" + std::string(arg) + "]";
    // The handler runs just for cases that give the option, so a value left by the case before
    // would fail one that expects an empty string.
    lastValue.clear();
    const Result<CommandLine> line = ParseArguments(c.args, kOptions);
    ASSERT_TRUE(line) << label << ": " << line.error().what;
    EXPECT_EQ(line->request, c.request) << label;
    EXPECT_EQ(line->fileNames, c.fileNames) << label;
    EXPECT_EQ(lastValue, c.value) << label;
  }
}

TEST(CommandLineTest, NoStateIsAnOptionOfTheProgram) {
  const std::vector<std::string_view> plain = {"a.msg"};
  const std::vector<std::string_view> off = {"a.msg", "--no-state"};
  const Result<CommandLine> kept = ParseArguments(plain, ProgramOptions());
  const Result<CommandLine> notKept = ParseArguments(off, ProgramOptions());
  ASSERT_TRUE(kept && notKept);
  EXPECT_FALSE(kept->noState);
  EXPECT_TRUE(notKept->noState);
  // An option after a file name still counts as an option and stays out of the names.
  EXPECT_EQ(notKept->fileNames, std::vector<std::string>{"a.msg"});
}

TEST(CommandLineTest, UsageErrorsNameTheOption) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // The error names the letter that failed, not the group it stood in: "-hx" gets past h and
  // reports '-x'.
  const Case cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"a.msg", "--bogus"}, "unknown option '--bogus'"},
      {{"-hx"}, "unknown option '-x'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--charset"}, "option '--charset' needs a value"},
      {{"-c"}, "option '-c' needs a value"},
      {{"--hel"}, "unknown option '--hel'"},  // no abbreviations
      {{"---"}, "unknown option '---'"},
  };
  for (const Case& c : cases) {
    const Result<CommandLine> line = ParseArguments(c.args, kOptions);
    ASSERT_FALSE(line) << c.error;
    EXPECT_EQ(line.error().what, c.error);
  }
}

}  // namespace
}  // namespace tamrix
