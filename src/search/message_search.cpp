#include "search/message_search.h"

#include <algorithm>

#include <string>

#include "msgbase/shown_lines.h"
#include "platform/cp866.h"

namespace tamrix {
namespace {

// True when a match could take in a line-end byte: such a pattern is
// searched line by line, since no line ReadLine returns holds one.
bool MayMatchLineEnd(std::string_view pattern) {
  for (const uint8_t end : {uint8_t{'\r'}, uint8_t{'\n'}, uint8_t{0x1A}}) {
    if (pattern.find(static_cast<char>(FoldCase(end))) != std::string_view::npos) return true;
  }
  return false;
}

// Where the line of the match at offset at of a run of whole lines starts,
// when the match starts at most latest characters into it; npos otherwise.
size_t LineStartByColumn(std::string_view run, size_t at, size_t latest) {
  for (size_t column = 0; column <= latest; ++column) {
    if (column == at) return 0;  // the run begins with this line
    const char before = run[at - 1 - column];
    if (before == '\r' || before == '\n') return at - column;
  }
  return std::string_view::npos;
}

// The lines that end in a run of whole lines: a CR, or an LF that no CR
// comes right before.
int32_t LinesBefore(std::string_view run) {
  int32_t ends = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    if (run[i] == '\r' || (run[i] == '\n' && (i == 0 || run[i - 1] != '\r'))) ++ends;
  }
  return ends;
}

bool SetHit(MessageEntry& entry) {
  entry.flags |= kHitFlag;
  return true;
}

}  // namespace

MessageSearch::MessageSearch(std::string_view pattern, const SkipTable& skipTable,
                             KludgeLines kludges, size_t columns)
    : pattern_(pattern), skipTable_(skipTable), byRuns_(!MayMatchLineEnd(pattern)),
      skipsKludges_(kludges == KludgeLines::Skipped),
      columns_(std::min(columns, MessageFile::kMaxLine)), filter_(pattern) {}

bool MessageSearch::Searched(std::string_view line) const {
  return !(skipsKludges_ && HiddenWithKludges(line));
}

// The filter keeps the places where a match may start; FindFolded decides
// each kept one.
size_t MessageSearch::FindFrom(std::string_view run, size_t from) const {
  const size_t length = pattern_.size();
  if (run.size() < from + length) return std::string_view::npos;
  const char* const end = run.data() + run.size() - length + 1;  // after the last start
  for (const char* c = filter_.Next(run.data() + from, end); c < end;
       c = filter_.Next(c + 1, end)) {
    if (FindFolded(std::string_view(c, length), skipTable_, pattern_) == 0) {
      return static_cast<size_t>(c - run.data());
    }
  }
  return std::string_view::npos;
}

// The offset in a run of whole lines of the first match that lies within
// the first columns_ characters of a line searched, or npos. A match lies
// inside one line, for the pattern holds no byte a line end folds to.
size_t MessageSearch::FirstShownMatch(std::string_view run) const {
  const size_t latest = columns_ - pattern_.size();
  size_t from = 0;
  for (;;) {
    const size_t at = FindFrom(run, from);
    if (at == std::string_view::npos) return at;
    const size_t lineStart = LineStartByColumn(run, at, latest);
    if (lineStart != std::string_view::npos && Searched(run.substr(lineStart))) return at;
    // Any later match in this line starts later still: go on after it.
    from = run.find_first_of("\r\n", at);
    if (from == std::string_view::npos) return from;
  }
}

int32_t MessageSearch::FindLine(MessageFile& file, int32_t lineCount, MessageText* text) const {
  // No line ReadLine returns holds an empty or a longer pattern.
  if (pattern_.empty() || pattern_.size() > columns_) return -1;
  std::string line;
  // Past the end of the file every line is empty and holds no pattern.
  for (int32_t passed = 0; passed < lineCount && !file.AtEnd();) {
    int32_t lines = 0;
    if (byRuns_ && text == nullptr) {
      const std::string_view run = file.ReadBufferedLines(lineCount - passed, lines);
      const size_t at = FirstShownMatch(run);
      if (at != std::string_view::npos) return passed + LinesBefore(run.substr(0, at));
    }
    // A line that reaches the buffer's end is read on its own.
    if (lines == 0) {
      if (text != nullptr) {
        text->ReadLine(file, line);
      } else {
        file.ReadLine(line);
      }
      const std::string_view shown = std::string_view(line).substr(0, columns_);
      if (Searched(line) && FindFolded(shown, skipTable_, pattern_) != -1) return passed;
      lines = 1;
    }
    passed += lines;
  }
  return -1;
}

bool MessageSearch::HoldsInLines(std::string_view run) const {
  if (pattern_.empty() || pattern_.size() > columns_) return false;
  return FirstShownMatch(run) != std::string_view::npos;
}

bool MessageSearch::Scan(MessageEntry& entry, MessageFile& file, MessageText* text) const {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  if (entry.bodyLines < 1) return false;
  file.Seek(entry.bodyPos);
  return FindLine(file, entry.bodyLines, text) >= 0 && SetHit(entry);
}

bool ScanMessage(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable, KludgeLines kludges) {
  return MessageSearch(pattern, skipTable, kludges).Scan(entry, file);
}

}  // namespace tamrix
