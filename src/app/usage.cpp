/*
 * Builds the usage and help texts. Both take their option list from OptionsText, so a change to
 * the options passed in or to their layout shows in either.
 */
#include "app/usage.h"

#include <algorithm>

#include "ui/title_bar.h"

namespace tamrix {
namespace {

constexpr size_t kHelpColumn = 22;

std::string OptionLine(std::string names, std::string_view help) {
  // Pads to column 22 but leaves at least one blank: 12 characters get 10 blanks, while 25 become
  // 26 and push the help text right.
  names.resize(std::max(names.size() + 1, kHelpColumn), ' ');
  return names + std::string(help) + "\n";
}

// The part before the long name is eight characters with or without a short one, "  -x, --" or six
// blanks and two dashes, so the long names line up.
std::string OptionNames(const Option& option) {
  std::string names = option.shortName != 0 ? std::string("  -") + option.shortName : "    ";
  names += option.shortName != 0 ? ", --" : "  --";
  names += option.longName;
  if (!option.valueName.empty()) names += "=" + std::string(option.valueName);
  return names;
}

// "Options:" and one line for each option and one for "--".
std::string OptionsText(std::span<const Option> options) {
  std::string text = "Options:\n";
  for (const Option& option : options) text += OptionLine(OptionNames(option), option.help);
  text += OptionLine("  --", "end of the options: the arguments after it are file names");
  return text;
}

}  // namespace

std::string UsageText(std::span<const Option> options) {
  return std::string(kBanner) + "\n" +
         "Usage: TAMRIX.EXE <filename>\n"
         "       filemask not supported now\n"
         "\n" +
         OptionsText(options);
}

std::string HelpText(std::span<const Option> options) {
  return "Usage: tamrix [OPTION]... [--] FILE...\n"
         "Show the messages of the dump FILE full screen ('-' reads standard input).\n"
         "Several files, or a folder of dumps, open a list of them, one area each.\n"
         "\n" +
         OptionsText(options) +
         "\n"
         "Esc or Alt-X quits, F1 lists the keys; 'man tamrix' tells the rest.\n";
}

}  // namespace tamrix
