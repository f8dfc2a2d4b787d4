// The code pages a dump may be written in. The viewer works in CP866; a
// dump in another page is converted to it for viewing, and saved messages
// are converted back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// The last three are read only where a message names its page.
enum class CodePage { Cp866, Cp1251, Koi8r, Utf8, Cp437, Cp850, Latin1 };
inline constexpr size_t kCodePageCount = 7;

// The page's name as iconv knows it, also the one shown to the user:
// "CP866", "CP1251", "KOI8-R", "UTF-8", "CP437", "CP850", "ISO-8859-1".
std::string_view CodePageName(CodePage page);

// The page a user's name stands for, in any case and with or without its
// dashes ("cp866", "866", "IBM866", "windows-1251", "koi8r", "utf8"); none
// for an unknown name.
std::optional<CodePage> ParseCodePage(std::string_view name);

// The names ParseCodePage knows, for a usage message.
inline constexpr std::string_view kCodePageNames = "CP866, CP1251, KOI8-R, UTF-8";

}  // namespace tamrix
