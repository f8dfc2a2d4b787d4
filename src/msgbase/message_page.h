// The code page each message is read in. Mail mixes pages message by
// message, each naming its own in a CHRS (or CHARSET) kludge among the
// lines that open its body; such a message is shown, searched and matched
// in the page it names, header lines included: its bytes, as the CP866
// image holds them, are taken back to the dump's page and converted from
// the named one into CP866. The index keeps the page of those messages
// only, by the offset of their separator line, so that a dump whose
// messages are all in its own page costs nothing more.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "platform/code_page.h"
#include "platform/text_converter.h"

namespace tamrix {

// The page a CHRS kludge's value names ("CP1251 2": the level after the
// name is ignored; names in any case), codepage the value of the
// message's CODEPAGE kludge, which IBMPC stands for ("437", "866"); none
// for the dump's page: ASCII, a name not known, IBMPC without a known
// CODEPAGE.
std::optional<CodePage> PageOfCharset(std::string_view chrs, std::string_view codepage);

// The CHRS, CHARSET and CODEPAGE kludges among the lines that open a
// body, taken a line at a time (the first CHRS or CHARSET counts).
class CharsetKludges {
 public:
  // Takes line when it is one of the three kludge lines; the view must
  // stay valid while this is used.
  void Take(std::string_view line) {
    // The three kludges begin with C; most others do not.
    if (line.size() >= 2 && (line[1] | 0x20) == 'c') TakeC(line);
  }
  // True once no line taken after could change Page(): a CHRS or CHARSET
  // came that does not name IBMPC (which needs the CODEPAGE line).
  bool Decided() const { return decided_; }
  // The page the lines taken name (see PageOfCharset).
  std::optional<CodePage> Page() const {
    return chrs_ ? PageOfCharset(*chrs_, codepage_) : std::nullopt;
  }

 private:
  void TakeC(std::string_view line);

  std::optional<std::string_view> chrs_;
  std::string_view codepage_;
  bool decided_ = false;
};

// The messages whose page is not the dump's, by ascending startPos.
class MessagePages {
 public:
  CodePage DumpPage() const { return dumpPage_; }
  void SetDumpPage(CodePage page) { dumpPage_ = page; }
  // startPos must lie after every one appended before.
  void Append(int64_t startPos, CodePage page) { tagged_.push_back({startPos, page}); }
  // The page of the message, none when it is the dump's.
  std::optional<CodePage> Of(const MessageEntry& entry) const;
  bool Empty() const { return tagged_.empty(); }
  // Appends other's pages of the messages from startPos from on.
  void MoveFrom(MessagePages& other, int64_t from);

 private:
  struct Tagged {
    int64_t startPos;
    CodePage page;
  };
  CodePage dumpPage_ = CodePage::Cp866;
  std::vector<Tagged> tagged_;
};

// Reads the text of a message in its own page into CP866. Not for several
// threads at once: each keeps its own.
class MessageText {
 public:
  // This, set up for a message of page in a dump of dumpPage; nullptr
  // when the message is read as the image holds it (no page of its own).
  MessageText* For(CodePage dumpPage, std::optional<CodePage> page);
  MessageText* For(const MessagePages& pages, const MessageEntry& entry) {
    return For(pages.DumpPage(), pages.Of(entry));
  }

  // A text of the message, as the image holds it, converted in place.
  void Convert(std::string& text);
  // The next line of file converted, cut to MessageFile::kMaxLine
  // characters; its line end consumed.
  void ReadLine(MessageFile& file, std::string& line);

 private:
  // Into the dump's page, from the image (for a dump not in CP866).
  TextConverter& FromImage();
  TextConverter& ToCp866();

  CodePage dumpPage_ = CodePage::Cp866;
  CodePage page_ = CodePage::Cp866;
  std::optional<CodePage> imageOpened_;  // the dump page fromImage_ was opened for
  TextConverter fromImage_;
  std::array<TextConverter, kCodePageCount> toCp866_;  // by page, opened when first needed
};

}  // namespace tamrix
