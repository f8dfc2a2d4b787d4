// The program's settings and the control file "TAMRIX.CTL" they come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_separators.h"
#include "platform/result.h"

namespace tamrix {

struct Settings {
  uint8_t barColour = 0x1F;
  uint8_t bodyColour = 0x07;
  uint8_t headerColour = 0x07;
  uint8_t ruleColour = 0x09;
  uint8_t quoteColour = 0x0E;
  uint8_t matchColour = 0x8F;
  uint8_t helpColour = 0x07;
  uint8_t contentsColour = 0x07;
  uint8_t cursorBarColour = 0x1F;
  std::string separator{kDefaultSeparator};  // separatorLength is separator.size()
  uint8_t headerLines = 3;
  uint8_t leadLines = 1;
  uint8_t fieldOffset = 0;
  uint8_t fieldColumn = 9;

  // From the [tamrix] section. Each colour of a FidoNet line that is not
  // set is the colour such a line has as text.
  bool kludgesHidden = false;
  std::optional<uint8_t> tearlineColour;  // the body colour when not set
  std::optional<uint8_t> originColour;    // the body colour when not set
  std::optional<uint8_t> seenbyColour;    // the body colour when not set
  std::optional<uint8_t> kludgeColour;    // the body colour when not set
  std::optional<uint8_t> quote2Colour;    // the quote colour when not set
  std::optional<uint64_t> maxCopy;        // bytes a temporary copy may hold; no limit when not set

  uint8_t separatorLength() const { return static_cast<uint8_t>(separator.size()); }
  // No line holds a line-end byte or a 0x1A, so a separator with one of
  // them matches no line.
  bool separatorCanMatchALine() const {
    return separator.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string::npos;
  }
};

// The settings with the default layout (separator, header lines, lead
// lines, field offset and column) in place of their own, everything else
// kept: how a dump Tamrix renders itself (a message store) is read.
Settings WithDefaultLayout(Settings settings);

inline constexpr std::string_view kControlFileName = "TAMRIX.CTL";

// Where the control file is looked for, in this order; the first regular
// file found wins, and anything else (missing, a directory, a FIFO) is
// passed over.
struct ControlFilePlaces {
  std::string namedFile;                 // a path given outright; empty for none
  std::vector<std::string> directories;  // each with a trailing '/'; "" is the current one
};

// The places of this run: the file named by $TAMRIX_CTL; the current
// directory; the tamrix folder of the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config); the program's own directory;
// /etc/tamrix. Directories that are not known are left out.
ControlFilePlaces DefaultControlFilePlaces();

// Looks through places for the control file: the named file, then in each
// directory kControlFileName in any letter case. Returns whether one was
// found and its path.
bool FindControlFile(const ControlFilePlaces& places, std::string& path);

// Overwrites settings from the control file of DefaultControlFilePlaces
// when one is found and opens; the defaults stay otherwise. Only the
// file's first mebibyte is read (what lies beyond counts as missing), as
// ParseSettings reads bytes. An error names the file, the line and why.
Result<void> ReadSettings(Settings& settings);

// Overwrites settings from the bytes of a control file: DOS text (a line
// ends at CR, CR LF or a lone LF; a 0x1A byte ends the file) of fourteen
// value lines in the order of the fields, each of which may follow any
// number of comment lines (first character ';'). An empty line is a value
// line: a colour keeps its value, the separator becomes empty, a number 0.
// Value lines that the file lacks count as empty lines. Every line counts
// cut to its first 255 characters; the separator line is kept byte for
// byte, trailing blanks included.
//
// Lines after the fourteenth value line are not read, unless one of them
// is "[tamrix]" (blanks around it and letter case aside): each line after
// that marker is a setting "name = value" (names in any letter case,
// blanks around the '=' ignored, ';' starting a comment, empty lines
// passed over). A setting not known or a value that does not parse is an
// error naming the line ("line 17: ..."); the settings before it stay.
//   kludges = shown | hidden
//   tearlineColour, originColour, seenbyColour, kludgeColour, quote2Colour
//       = a colour written as on a colour line ($1F)
//   maxCopy = a size in bytes, with K, M, G or T for binary multiples (20G)
Result<void> ParseSettings(std::string_view contents, Settings& settings);

// A number line: leading blanks, an optional sign, decimal digits or '$'
// and hex digits, nothing after; the low 8 bits. Anything else gives 0.
uint8_t ParseNumberLine(std::string_view line);

// A colour line: its second and third characters as two upper-case hex
// digits. A line that has no such digits keeps the fallback.
uint8_t ParseColourLine(std::string_view line, uint8_t fallback);

}  // namespace tamrix
