/*
 * Names code pages and finds them by a user's spelling. The lookup squeezes its input and compares
 * it exactly with the alias table, so a new alias must be stored squeezed or it will not match.
 */
#include "platform/code_page.h"

#include <array>
#include <cctype>

namespace tamrix {
namespace {

struct Alias {
  std::string_view name;  // upper case, no dashes, underscores or blanks
  CodePage page;
};

constexpr std::array<Alias, 9> kAliases{{
    {"CP866", CodePage::Cp866},
    {"866", CodePage::Cp866},
    {"IBM866", CodePage::Cp866},
    {"CP1251", CodePage::Cp1251},
    {"1251", CodePage::Cp1251},
    {"WINDOWS1251", CodePage::Cp1251},
    {"KOI8R", CodePage::Koi8r},
    {"KOI8", CodePage::Koi8r},
    {"UTF8", CodePage::Utf8},
}};

std::string Squeezed(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // toupper needs a value in unsigned char's range, and a plain char above 0x7F may be negative.
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::string_view CodePageName(CodePage page) {
  switch (page) {
    case CodePage::Cp1251:
      return "CP1251";
    case CodePage::Koi8r:
      return "KOI8-R";
    case CodePage::Utf8:
      return "UTF-8";
    case CodePage::Cp437:
      return "CP437";
    case CodePage::Cp850:
      return "CP850";
    case CodePage::Latin1:
      return "ISO-8859-1";
    case CodePage::Cp866:
      break;
  }
  // Reached for Cp866 and for a value outside the enumeration.
  return "CP866";
}

std::optional<CodePage> ParseCodePage(std::string_view name) {
  // "koi8-r" becomes "KOI8R" and matches; "latin1" becomes "LATIN1", which has no alias.
  const std::string key = Squeezed(name);
  for (const Alias& alias : kAliases) {
    if (alias.name == key) return alias.page;
  }
  return std::nullopt;
}

}  // namespace tamrix
