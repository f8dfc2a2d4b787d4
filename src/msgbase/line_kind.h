// What a body line is to a reader of FidoNet mail: text, a quote (and
// how deep), or one of the lines that structure a message: a kludge
// (control information, first byte 0x01), a "SEEN-BY:" line, the tearline
// ("---" alone or followed by a blank) and the origin line (" * Origin:").
#pragma once

#include <string_view>

namespace tamrix {

enum class LineKind { Text, Quote, DeepQuote, Tearline, Origin, SeenBy, Kludge };

// A line is quoted when it starts with '>' or its first word (the first run
// of non-blanks after leading blanks) ends with '>'.
bool IsQuoted(std::string_view line);

// The kind of a line as the file has it (a line cut to its first 255
// characters has the kind of the whole line). A quote whose first word
// holds two '>' or more is a deep one.
LineKind KindOfLine(std::string_view line);

}  // namespace tamrix
