/*
 * Turns the program's arguments into a CommandLine by matching them against a table of options.
 * ParseArguments runs one ArgumentParser: Parse separates file names from options, LongOption and
 * ShortOptions look an option up, and Value finds its text. An option takes effect through its
 * apply function, which writes to the CommandLine. Parsing stops at the first error, and what was
 * applied before it stays in the CommandLine.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace tamrix {
namespace {

// The handlers capture nothing, so they convert to the plain function pointers that Option holds.
// The charset name is stored unchecked, and a repeated --charset replaces the earlier one.
constexpr std::array kProgramOptions = {
    Option{'h', "help", "", "show this help and exit",
           [](CommandLine& line, std::string_view) { line.request = CommandLine::Request::Help; }},
    Option{0, "version", "", "show the version and exit",
           [](CommandLine& line, std::string_view) {
             // Help wins over version in either order: "--help --version" leaves Help alone here,
             // and "--version --help" overwrites Version.
             if (line.request == CommandLine::Request::Run) {
               line.request = CommandLine::Request::Version;
             }
           }},
    Option{0, "charset", "NAME", "the dump's code page: CP866, CP1251, KOI8-R or UTF-8",
           [](CommandLine& line, std::string_view name) { line.charset = std::string(name); }},
};

// Walks the arguments once, keeping the position of the next one, so that
// an option's value may be taken from the argument after it.
class ArgumentParser {
 public:
  ArgumentParser(std::span<const std::string_view> args, std::span<const Option> options,
                 CommandLine& line)
      : args_(args), options_(options), line_(line) {}

  bool Parse(std::string& error);

 private:
  bool LongOption(std::string_view text, std::string& error);
  bool ShortOptions(std::string_view letters, std::string& error);
  // The value of option from inline text (after '=' or the letter), else
  // the next argument; false when there is none.
  bool Value(const Option& option, std::string_view shown, std::string_view inlineText,
             bool hasInline, std::string& error);
  void FileName(std::string_view name) {
    if (!line_.fileName) line_.fileName = std::string(name);
  }

  std::span<const std::string_view> args_;
  std::span<const Option> options_;
  CommandLine& line_;
  size_t next_ = 0;
};

bool ArgumentParser::Parse(std::string& error) {
  bool optionsEnded = false;
  while (next_ < args_.size()) {
    // next_ moves on before the argument is handled, so that Value finds the following argument
    // there and Parse does not see a consumed value again.
    const std::string_view arg = args_[next_++];
    // The size test sends "-" and "" to the file names and also guards the reads of arg[0] and
    // arg[1].
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      FileName(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg[1] == '-') {
      if (!LongOption(arg.substr(2), error)) return false;
    } else if (!ShortOptions(arg.substr(1), error)) {
      return false;
    }
  }
  return true;
}

bool ArgumentParser::LongOption(std::string_view text, std::string& error) {
  const size_t equals = text.find('=');
  // Without '=' the position is npos and substr takes the whole text; "charset=CP866" gives the
  // name "charset".
  const std::string_view name = text.substr(0, equals);
  const std::string shown = "--" + std::string(name);
  const auto option = std::find_if(options_.begin(), options_.end(),
                                   [&](const Option& o) { return o.longName == name; });
  if (option == options_.end()) {
    error = "unknown option '" + shown + "'";
    return false;
  }
  const bool hasInline = equals != std::string_view::npos;
  // hasInline is passed apart from the text because "--charset=" applies an empty value, while
  // "--charset" takes the next argument.
  return Value(*option, shown, hasInline ? text.substr(equals + 1) : "", hasInline, error);
}

bool ArgumentParser::ShortOptions(std::string_view letters, std::string& error) {
  for (size_t i = 0; i < letters.size(); ++i) {
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const Option& o) { return o.shortName == letters[i]; });
    const std::string shown = "-" + std::string(1, letters[i]);
    if (option == options_.end()) {
      error = "unknown option '" + shown + "'";
      return false;
    }
    // An option with a value ends the group: if x takes one, "-hxab" applies h and then x with
    // "ab".
    if (!option->valueName.empty()) {
      const std::string_view rest = letters.substr(i + 1);
      return Value(*option, shown, rest, !rest.empty(), error);
    }
    option->apply(line_, {});
  }
  return true;
}

bool ArgumentParser::Value(const Option& option, std::string_view shown,
                           std::string_view inlineText, bool hasInline, std::string& error) {
  if (option.valueName.empty()) {
    if (hasInline) {
      error = "option '" + std::string(shown) + "' takes no value";
      return false;
    }
    option.apply(line_, {});
    return true;
  }
  if (hasInline) {
    option.apply(line_, inlineText);
    return true;
  }
  if (next_ == args_.size()) {
    error = "option '" + std::string(shown) + "' needs a value";
    return false;
  }
  // The next argument is taken whatever it looks like: "--charset --help" makes "--help" the
  // charset name.
  option.apply(line_, args_[next_++]);
  return true;
}

}  // namespace

std::span<const Option> ProgramOptions() { return kProgramOptions; }

bool ParseArguments(std::span<const std::string_view> args, std::span<const Option> options,
                    CommandLine& line, std::string& error) {
  return ArgumentParser(args, options, line).Parse(error);
}

}  // namespace tamrix
