/*
 * Converts names between the locale's character set and CP866 with a TextConverter opened afresh
 * in each call. A name of ASCII bytes alone comes back unchanged before the locale is looked up,
 * and so does a name for which the converter cannot be opened.
 */
#include "platform/locale_name.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>

#include "platform/text_converter.h"

namespace tamrix {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Read from the environment without changing the program's own locale.
std::string LocaleCharset() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  // newlocale fails when the environment names a locale that is not installed; the C locale's
  // character set then stands in.
  if (locale == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return charset;
}

std::string LocaleNameToCp866(std::string_view name) {
  if (IsAscii(name)) return std::string(name);
  TextConverter converter;
  if (!converter.Open(LocaleCharset(), "CP866")) return std::string(name);
  return converter.ConvertWhole(name);
}

std::string Cp866NameToLocale(std::string_view name) {
  if (IsAscii(name)) return std::string(name);
  TextConverter converter;
  if (!converter.Open("CP866", LocaleCharset())) return std::string(name);
  const std::string converted = converter.ConvertWhole(name);
  // A replacement character that the typed name did not have itself marks a letter the locale
  // cannot write.
  if (converted.find(TextConverter::kReplacement) != std::string::npos &&
      name.find(TextConverter::kReplacement) == std::string_view::npos) {
    return std::string(name);
  }
  return converted;
}

}  // namespace tamrix
