/*
 * Turns the arguments into a CommandLine in one walk from left to right. Parse takes each argument
 * as a file name, a long option or a group of short ones; the two option methods look names up in
 * the table and leave values to Value, which may use up the next argument by advancing next_. An
 * option's apply writes straight into line_, so a value given twice keeps the later one. The first
 * usage error ends the walk, and the line gathered so far is not returned.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace tamrix {
namespace {

constexpr std::array kProgramOptions = {
    Option{'h', "help", "", "show this help and exit",
           [](CommandLine& line, std::string_view) { line.request = CommandLine::Request::Help; }},
    Option{0, "version", "", "show the version and exit",
           [](CommandLine& line, std::string_view) {
             // Version replaces only Run, while help replaces whatever is set, so "--help
             // --version" and "--version --help" both ask for help.
             if (line.request == CommandLine::Request::Run) {
               line.request = CommandLine::Request::Version;
             }
           }},
    Option{0, "charset", "NAME", "the dump's code page: CP866, CP1251, KOI8-R or UTF-8",
           [](CommandLine& line, std::string_view name) { line.charset = std::string(name); }},
    Option{0, "max-copy", "SIZE",
           "the most a temporary copy of the input may hold (20G)",
           [](CommandLine& line, std::string_view size) { line.maxCopy = std::string(size); }},
    Option{0, "no-state", "", "neither restore nor keep where each dump was left",
           [](CommandLine& line, std::string_view) { line.noState = true; }},
};

// Walks the arguments once, keeping the position of the next one, so that
// an option's value may be taken from the argument after it.
class ArgumentParser {
 public:
  ArgumentParser(std::span<const std::string_view> args, std::span<const Option> options)
      : args_(args), options_(options) {}

  Result<CommandLine> Parse();

 private:
  Result<void> LongOption(std::string_view text);
  Result<void> ShortOptions(std::string_view letters);
  // The value of option from inline text (after '=' or the letter), else
  // the next argument; an error when there is none.
  Result<void> Value(const Option& option, std::string_view shown, std::string_view inlineText,
                     bool hasInline);
  void FileName(std::string_view name) {
    line_.fileNames.emplace_back(name);
  }

  std::span<const std::string_view> args_;
  std::span<const Option> options_;
  CommandLine line_;
  size_t next_ = 0;
};

Result<CommandLine> ArgumentParser::Parse() {
  bool optionsEnded = false;
  while (next_ < args_.size()) {
    // next_ moves on before the argument is handled, so that Value finds the one after the option
    // there.
    const std::string_view arg = args_[next_++];
    // The size test makes an empty argument and a lone "-" file names, and guarantees that arg[1]
    // exists below.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      FileName(arg);
      continue;
    }
    // Tested before the long options, where "--" would be looked up as an option with an empty
    // name.
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const Result<void> taken = arg[1] == '-' ? LongOption(arg.substr(2)) : ShortOptions(arg.substr(1));
    if (!taken) return taken.error();
  }
  return line_;
}

Result<void> ArgumentParser::LongOption(std::string_view text) {
  const size_t equals = text.find('=');
  const std::string_view name = text.substr(0, equals);
  const std::string shown = "--" + std::string(name);
  const auto option = std::find_if(options_.begin(), options_.end(),
                                   [&](const Option& o) { return o.longName == name; });
  if (option == options_.end()) return Error{"unknown option '" + shown + "'"};
  // "--charset=" has an inline value that is empty, while "--charset" has none and takes the next
  // argument; the text alone could not tell them apart. Only the first '=' splits, so a value may
  // hold others.
  const bool hasInline = equals != std::string_view::npos;
  return Value(*option, shown, hasInline ? text.substr(equals + 1) : "", hasInline);
}

Result<void> ArgumentParser::ShortOptions(std::string_view letters) {
  for (size_t i = 0; i < letters.size(); ++i) {
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const Option& o) { return o.shortName == letters[i]; });
    const std::string shown = "-" + std::string(1, letters[i]);
    if (option == options_.end()) return Error{"unknown option '" + shown + "'"};
    if (!option->valueName.empty()) {
      const std::string_view rest = letters.substr(i + 1);
      // An option with a value ends the group, since the letters left are its value. When none are
      // left, the value is the next argument.
      return Value(*option, shown, rest, !rest.empty());
    }
    option->apply(line_, {});
  }
  return {};
}

Result<void> ArgumentParser::Value(const Option& option, std::string_view shown,
                                   std::string_view inlineText, bool hasInline) {
  if (option.valueName.empty()) {
    if (hasInline) return Error{"option '" + std::string(shown) + "' takes no value"};
    option.apply(line_, {});
    return {};
  }
  if (hasInline) {
    option.apply(line_, inlineText);
    return {};
  }
  // By now next_ is past the option itself, so reaching the end means that nothing follows it.
  // Otherwise the next argument is taken as it stands, even one that begins with '-'.
  if (next_ == args_.size()) return Error{"option '" + std::string(shown) + "' needs a value"};
  option.apply(line_, args_[next_++]);
  return {};
}

}  // namespace

std::span<const Option> ProgramOptions() { return kProgramOptions; }

Result<CommandLine> ParseArguments(std::span<const std::string_view> args,
                                   std::span<const Option> options) {
  // The parser only views args and options, but the file names it gathers are copies, so they do
  // not depend on args afterwards.
  return ArgumentParser(args, options).Parse();
}

}  // namespace tamrix
