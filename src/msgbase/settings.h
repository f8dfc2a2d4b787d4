// The program's settings and the control file "TAMRIX.CTL" they come from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_separators.h"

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

  uint8_t separatorLength() const { return static_cast<uint8_t>(separator.size()); }
};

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
// ParseSettings reads bytes.
void ReadSettings(Settings& settings);

// Overwrites settings from the bytes of a control file: DOS text (a line
// ends at CR, CR LF or a lone LF; a 0x1A byte ends the file) of fourteen
// value lines in the order of the fields, each of which may follow any
// number of comment lines (first character ';'). An empty line is a value
// line: a colour keeps its value, the separator becomes empty, a number 0.
// Value lines that the file lacks count as empty lines; lines after the
// fourteenth are not read. Every line counts cut to its first 255
// characters; the separator line is kept byte for byte, trailing blanks
// included.
void ParseSettings(std::string_view contents, Settings& settings);

// A number line: leading blanks, an optional sign, decimal digits or '$'
// and hex digits, nothing after; the low 8 bits. Anything else gives 0.
uint8_t ParseNumberLine(std::string_view line);

// A colour line: its second and third characters as two upper-case hex
// digits. A line that has no such digits keeps the fallback.
uint8_t ParseColourLine(std::string_view line, uint8_t fallback);

}  // namespace tamrix
