// The kludge lines that open a message's body, read once by the loader
// for all the index keeps of them: the keys of the MSGID and REPLY lines
// and the page a CHRS (or CHARSET) line names.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "msgbase/reply_keys.h"
#include "platform/code_page.h"

namespace tamrix {

// How many bytes of a body's start ReadOpeningKludges looks at, at most.
// Real mail holds its opening kludges in a few hundred bytes; the bound
// keeps a body that opens with a flood of 0x01 lines from being walked.
inline constexpr size_t kOpeningKludgeWindow = 4096;

// The line that may come before the kludges: echomail as it travels names
// its area first ("AREA:R50.SYSOP").
inline constexpr std::string_view kAreaLinePrefix = "AREA:";

struct OpeningKludges {
  ReplyKeys keys;
  std::optional<CodePage> page;  // see PageOfCharset; none for the dump's
};

// The lines from begin on while each begins with 0x01, ends before end
// and is not a separator line; a first "AREA:" line (echomail as it
// travels) is passed over. The first MSGID, the first REPLY
// and the first CHRS or CHARSET among them count. The walk ends as soon
// as the lines after could change nothing. found is filled in field by
// field (the loader keeps one for every message: a copy of a returned
// whole, just written in parts, would stall the processor's stores).
void ReadOpeningKludges(const char* begin, const char* end, std::string_view separator,
                        OpeningKludges& found);

}  // namespace tamrix
