#include "search/message_search.h"

#include <string>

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

// Whether the match at offset at of a run of whole lines starts at most
// latest characters into its line.
bool StartsByColumn(std::string_view run, size_t at, size_t latest) {
  for (size_t column = 0; column <= latest; ++column) {
    if (column == at) return true;  // the run begins with this line
    const char before = run[at - 1 - column];
    if (before == '\r' || before == '\n') return true;
  }
  return false;
}

bool SetHit(MessageEntry& entry) {
  entry.flags |= kHitFlag;
  return true;
}

}  // namespace

MessageSearch::MessageSearch(std::string_view pattern, const SkipTable& skipTable)
    : pattern_(pattern), skipTable_(skipTable), byRuns_(!MayMatchLineEnd(pattern)),
      filter_(pattern) {}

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

// Whether a run of whole lines holds the pattern within the first kMaxLine
// characters of one line. A match lies inside one line, for the pattern
// holds no byte a line end folds to.
bool MessageSearch::RunHolds(std::string_view run) const {
  const size_t latest = MessageFile::kMaxLine - pattern_.size();
  size_t from = 0;
  for (;;) {
    const size_t at = FindFrom(run, from);
    if (at == std::string_view::npos) return false;
    if (StartsByColumn(run, at, latest)) return true;
    // Any later match in this line starts later still: go on after it.
    from = run.find_first_of("\r\n", at);
    if (from == std::string_view::npos) return false;
  }
}

bool MessageSearch::Scan(MessageEntry& entry, MessageFile& file) const {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  // No line ReadLine returns holds an empty or a longer pattern.
  if (entry.bodyLines < 1 || pattern_.empty() || pattern_.size() > MessageFile::kMaxLine) {
    return false;
  }
  file.Seek(entry.bodyPos);
  std::string line;
  // Past the end of the file every line is empty and holds no pattern.
  for (int32_t left = entry.bodyLines; left > 0 && !file.AtEnd();) {
    int32_t lines = 0;
    if (byRuns_ && RunHolds(file.ReadBufferedLines(left, lines))) return SetHit(entry);
    // A line that reaches the buffer's end is read on its own.
    if (lines == 0) {
      file.ReadLine(line);
      if (FindFolded(line, skipTable_, pattern_) != -1) return SetHit(entry);
      lines = 1;
    }
    left -= lines;
  }
  return false;
}

bool ScanMessage(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable) {
  return MessageSearch(pattern, skipTable).Scan(entry, file);
}

}  // namespace tamrix
