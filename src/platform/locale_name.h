// File names between the locale's character set (what the system and the
// user's shell use, as set by LC_ALL, LC_CTYPE or LANG) and CP866 (what the
// screen shows and the prompts edit).
#pragma once

#include <string>
#include <string_view>

namespace tamrix {

// The locale's character set as iconv names it ("UTF-8", "KOI8-R", ...);
// "ANSI_X3.4-1968" in the C locale.
std::string LocaleCharset();

// A name as the system gave it, for the screen: each character without a
// CP866 form, and each byte that is no character, becomes '?'.
std::string LocaleNameToCp866(std::string_view name);

// A name typed at a prompt, for the system. In a locale that cannot write
// it (a Cyrillic name in the C locale), the CP866 bytes are used as they are.
std::string Cp866NameToLocale(std::string_view name);

}  // namespace tamrix
