/*
 * Works out which code page a message names, remembers it by the message's offset and turns the
 * message's text into CP866. CharsetKludges picks the values out of the opening lines and
 * PageOfCharset maps them to a page, while MessagePages keeps its entries sorted for binary
 * search. MessageText::For must come before Convert or ReadLine, because it sets the two pages
 * they work from.
 */
#include "msgbase/message_page.h"

#include <algorithm>


namespace tamrix {
namespace {

struct PageName {
  std::string_view name;  // upper case
  CodePage page;
};

constexpr std::array<PageName, 15> kPageNames{{
    {"CP866", CodePage::Cp866},
    {"+7_FIDO", CodePage::Cp866},
    {"+7", CodePage::Cp866},
    {"FIDO7", CodePage::Cp866},
    {"CP1251", CodePage::Cp1251},
    {"WINDOWS-1251", CodePage::Cp1251},
    {"KOI8-R", CodePage::Koi8r},
    {"KOI8-U", CodePage::Koi8r},
    {"KOI8", CodePage::Koi8r},
    {"UTF-8", CodePage::Utf8},
    {"CP437", CodePage::Cp437},
    {"CP850", CodePage::Cp850},
    {"LATIN-1", CodePage::Latin1},
    {"ISO-8859-1", CodePage::Latin1},
    {"ISO8859-1", CodePage::Latin1},
}};

// The IBM numbers a CODEPAGE kludge gives.
constexpr std::array<PageName, 3> kIbmPages{{
    {"437", CodePage::Cp437},
    {"850", CodePage::Cp850},
    {"866", CodePage::Cp866},
}};

std::string_view FirstWord(std::string_view text) {
  // Empty or all-blank text gives npos, which min turns into the size, so the word is empty; "
  // CP1251 2" gives "CP1251".
  const size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(" \t"));
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only text is folded, so upper must already be in upper case.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() &&
         std::equal(text.begin(), text.end(), upper.begin(),
                    [](char a, char b) { return AsciiUpper(a) == b; });
}

template <size_t N>
std::optional<CodePage> Lookup(const std::array<PageName, N>& names, std::string_view word) {
  for (const PageName& name : names) {
    if (EqualsIgnoringCase(word, name.name)) return name.page;
  }
  return std::nullopt;
}

// The value after a kludge's name ("\x01CHRS:", in any case), or none.
std::optional<std::string_view> ValueAfter(std::string_view line, std::string_view name) {
  if (line.size() < name.size() || !EqualsIgnoringCase(line.substr(0, name.size()), name)) {
    return std::nullopt;
  }
  // The value may be empty and still count: a bare CHRS: line shuts out a later one.
  return line.substr(name.size());
}

}  // namespace

std::optional<CodePage> PageOfCharset(std::string_view chrs, std::string_view codepage) {
  const std::string_view name = FirstWord(chrs);
  if (EqualsIgnoringCase(name, "IBMPC")) return Lookup(kIbmPages, FirstWord(codepage));
  return Lookup(kPageNames, name);
}

void CharsetKludges::TakeC(std::string_view line) {
  if (!chrs_) {
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \x01 escape.
    chrs_ = ValueAfter(line, "\x01""CHRS:");
    if (!chrs_) chrs_ = ValueAfter(line, "\x01""CHARSET:");
    // Stays false for IBMPC, as the CODEPAGE line that settles its page may still come.
    decided_ = chrs_ && !EqualsIgnoringCase(FirstWord(*chrs_), "IBMPC");
  }
  if (codepage_.empty()) codepage_ = ValueAfter(line, "\x01""CODEPAGE:").value_or("");
}

std::optional<CodePage> MessagePages::Of(const MessageEntry& entry) const {
  if (tagged_.empty()) return std::nullopt;
  const int64_t start = entry.startPos;
  const auto found = std::lower_bound(tagged_.begin(), tagged_.end(), start,
                                      [](const Tagged& t, int64_t s) { return t.startPos < s; });
  // lower_bound gives the nearest entry at or after start, so only an exact match belongs to this
  // message.
  if (found == tagged_.end() || found->startPos != start) return std::nullopt;
  return found->page;
}

// Entries before from are dropped, not kept in other: with 100, 500, 900 and from 500, the last
// two move. They must lie after those held here, or the search in Of breaks.
void MessagePages::MoveFrom(MessagePages& other, int64_t from) {
  const auto first = std::lower_bound(other.tagged_.begin(), other.tagged_.end(), from,
                                      [](const Tagged& t, int64_t s) { return t.startPos < s; });
  tagged_.insert(tagged_.end(), first, other.tagged_.end());
  other.tagged_.clear();
  other.tagged_.shrink_to_fit();
}

// The result is this same object, so another call that sets it up changes the pages for earlier
// holders too.
MessageText* MessageText::For(CodePage dumpPage, std::optional<CodePage> page) {
  if (!page || *page == dumpPage) return nullptr;
  dumpPage_ = dumpPage;
  page_ = *page;
  return this;
}

TextConverter& MessageText::FromImage() {
  if (imageOpened_ != dumpPage_) {
    fromImage_.Open("CP866", std::string(CodePageName(dumpPage_)));
    // Noted even if Open failed, so a failed page is not tried again until the dump page changes.
    imageOpened_ = dumpPage_;
  }
  return fromImage_;
}

TextConverter& MessageText::ToCp866() {
  TextConverter& converter = toCp866_[static_cast<size_t>(page_)];
  if (!converter.IsOpen()) converter.Open(std::string(CodePageName(page_)), "CP866");
  return converter;
}

void MessageText::Convert(std::string& text) {
  // For a KOI8-R message in a CP1251 dump, CP866 to CP1251 restores the original bytes, which are
  // then read as KOI8-R.
  if (dumpPage_ != CodePage::Cp866) {
    TextConverter& fromImage = FromImage();
    if (!fromImage.IsOpen()) return;
    text = fromImage.ConvertWhole(text);
  }
  TextConverter& toCp866 = ToCp866();
  // A page iconv lacks is shown as the bytes stand.
  if (toCp866.IsOpen()) text = toCp866.ConvertWhole(text);
}

void MessageText::ReadLine(MessageFile& file, std::string& line) {
  // Enough bytes for kMaxLine characters of any page (UTF-8 takes up to
  // four a character).
  constexpr size_t kRawBytes = 4 * MessageFile::kMaxLine;
  if (file.ReadLinePiece(line, kRawBytes) == MessageFile::PieceEnd::More) file.SkipLine();
  Convert(line);
  // Cut only after converting, when a character takes one byte: 255 bytes of raw UTF-8 could hold
  // far fewer characters.
  if (line.size() > MessageFile::kMaxLine) line.resize(MessageFile::kMaxLine);
}

}  // namespace tamrix
