// The command line: options, and the names of the dumps or folders.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tamrix {

// What the command line asks for.
struct CommandLine {
  enum class Request { Run, Help, Version };
  Request request = Request::Run;
  std::vector<std::string> fileNames;   // the file arguments, in order
  std::optional<std::string> charset;   // the code page named for the dump
  std::optional<std::string> maxCopy;   // the most a temporary copy may hold, as written
  bool noState = false;                 // where each dump was left is neither read nor kept
};

// One option of the program: "--name" (longName) and "-x" (shortName, 0
// for none). An option with a valueName takes a value, as
// "--name=VALUE", "--name VALUE", "-xVALUE" or "-x VALUE". apply records the
// option (and its value) in the command line.
struct Option {
  char shortName;
  std::string_view longName;
  std::string_view valueName;
  std::string_view help;  // one line for the usage text
  void (*apply)(CommandLine& line, std::string_view value);
};

// The options tamrix takes.
std::span<const Option> ProgramOptions();

// Parses args (the program's name left out) against options. Options may
// stand before or after the file name; short options without a value may
// be grouped ("-hx"); "--" ends the options, so that every argument after
// it is a file name, and so is a lone "-". A usage error (an unknown option, a value missing or
// given to an option without one) gives a one-line reason.
Result<CommandLine> ParseArguments(std::span<const std::string_view> args,
                                   std::span<const Option> options);

}  // namespace tamrix
