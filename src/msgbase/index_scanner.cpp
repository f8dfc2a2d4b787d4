#include "msgbase/index_scanner.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "msgbase/field_value.h"
#include "msgbase/line_ends.h"

namespace tamrix {
namespace {

// Counts are made in 64 bits and stored saturated, so that no file (not
// even one of billions of empty lines) overflows them.
int32_t Saturated(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// No line holds a line-end byte or a 0x1A, so a separator with one of
// them matches no line.
bool CanMatchALine(const std::string& separator) {
  return separator.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string::npos;
}

// The place of a field line in the header block, or -1 beyond it.
int HeaderBlockLine(FieldKind kind, const Settings& settings) {
  const int line = FieldLineIndex(kind, settings);
  return line <= settings.headerLines ? line : -1;
}

}  // namespace

IndexScanner::IndexScanner(const MessageFile& file, const Settings& settings, int64_t from)
    : settings_(settings),
      from_(from),
      // From the chunk that holds the byte before from: every scan reads the
      // same chunks, so a read that fails ends the data at the same place
      // in all of them.
      reader_(file,
              from == 0 ? 0
                        : (from - 1) / static_cast<int64_t>(ChunkReader::kChunk) *
                              static_cast<int64_t>(ChunkReader::kChunk),
              Offset48::kMaxOffset),
      p_(reader_.Begin()),
      separatorCanMatch_(CanMatchALine(settings.separator)),
      subjectLine_(HeaderBlockLine(FieldKind::Subj, settings)),
      fromLine_(HeaderBlockLine(FieldKind::From, settings)),
      toLine_(HeaderBlockLine(FieldKind::To, settings)) {}

bool IndexScanner::Refill() {
  const int64_t position = Tell();
  const bool added = reader_.Refill(p_ > reader_.Begin() ? p_ - 1 : p_);
  p_ = reader_.At(position);
  if (added && started_ && *poll_ && (*poll_)()) {
    aborted_ = true;
    ended_ = true;
  }
  started_ = true;
  return added && !aborted_;
}

void IndexScanner::Ensure(size_t count) {
  while (static_cast<size_t>(reader_.End() - p_) < count && !aborted_ && Refill()) {
  }
}

bool IndexScanner::AtEnd() {
  if (ended_) return true;
  Ensure(1);
  if (p_ == reader_.End() || *p_ == kEndOfFileMark) ended_ = true;
  return ended_;
}

void IndexScanner::SkipLine(std::string* line) {
  if (line != nullptr) line->clear();
  while (!ended_) {
    if (p_ == reader_.End() && !Refill()) {
      ended_ = true;
      return;
    }
    const char* end = reader_.End();
    const char* stop = FindLineEnd(p_, end);
    if (line != nullptr && line->size() < MessageFile::kMaxLine) {
      line->append(p_, std::min<size_t>(static_cast<size_t>(stop - p_),
                                        MessageFile::kMaxLine - line->size()));
    }
    p_ = stop;
    if (stop == end) continue;
    const char c = *stop;
    if (c == kEndOfFileMark) {
      ended_ = true;
      return;
    }
    ++p_;
    if (c == '\r') {
      Ensure(1);
      if (p_ < reader_.End() && *p_ == '\n') ++p_;
    }
    return;
  }
}

bool IndexScanner::SeparatorHere() {
  const std::string& separator = settings_.separator;
  Ensure(separator.size());
  return static_cast<size_t>(reader_.End() - p_) >= separator.size() &&
         std::memcmp(p_, separator.data(), separator.size()) == 0;
}

int64_t IndexScanner::CountBodyLines() {
  if (AtEnd()) return 0;
  if (settings_.separator.empty()) return 1;  // its first line is the next separator
  // A separator that matches no line is looked for as the 0x1A, which the
  // scan stops at anyway.
  const char first = separatorCanMatch_ ? settings_.separator[0] : kEndOfFileMark;
  int64_t ends = 0;
  // At the end of the data: its last line counts when no line end closes it.
  const auto lines = [&] { return ends + (IsLineEnd(p_[-1]) ? 0 : 1); };
  for (;;) {
    bool stopped = false;
    ends += CountLineEndsToStop(p_, reader_.End(), first, stopped);
    if (stopped) {
      if (*p_ == kEndOfFileMark) {
        ended_ = true;
        return lines();
      }
      if (SeparatorHere()) return ends + 1;
      ++p_;  // the separator's first byte, but no separator: no line end either
      continue;
    }
    // Less than a step is left: one at a time, reading on at the end.
    if (p_ == reader_.End()) {
      if (Refill()) continue;
      ended_ = true;
      return lines();
    }
    const char c = *p_;
    const char before = p_[-1];
    if (c == kEndOfFileMark) {
      ended_ = true;
      return lines();
    }
    if (IsLineEnd(before) && c == first && SeparatorHere()) return ends + 1;
    if (c == '\r' || (c == '\n' && before != '\r')) ++ends;
    ++p_;
  }
}

std::string* IndexScanner::HeaderLineText(int k) {
  if (k == subjectLine_) return &line_;
  if (k == fromLine_) return &fromText_;
  if (k == toLine_) return &toText_;
  return nullptr;
}

bool IndexScanner::Scan(MessageList& messages, const AbortPoll& poll) {
  ScanPart(true, std::numeric_limits<int64_t>::max(), messages, poll);
  return aborted_;
}

int64_t IndexScanner::ScanPart(bool atStart, int64_t until, MessageList& messages,
                               const AbortPoll& poll) {
  poll_ = &poll;
  if (from_ == 0) {  // the whole file's first part
    for (int k = 0; k < settings_.leadLines; ++k) SkipLine(nullptr);
    return ScanMessages(messages, until, true);
  }
  // To the offset the scan was made for; the byte before it is kept.
  while (reader_.Offset(reader_.End()) <= from_) {
    p_ = reader_.End();  // of the bytes before from only the last is kept
    if (aborted_ || !Refill()) break;
  }
  p_ = reader_.At(std::min(from_, reader_.Offset(reader_.End())));
  if (!atStart) {
    // To the first line start, then to the first separator line.
    const bool lineStart = p_ == reader_.End() || p_[-1] == '\n' || (p_[-1] == '\r' && *p_ != '\n');
    if (!lineStart && p_[-1] == '\r') {
      ++p_;  // the LF of a CR LF
    } else if (!lineStart) {
      SkipLine(nullptr);
    }
    CountBodyLines();
  }
  return ScanMessages(messages, until, false);
}

int64_t IndexScanner::ScanMessages(MessageList& messages, int64_t until, bool atLeastOne) {
  for (bool first = true;; first = false) {
    if (aborted_) return -1;
    if (!(first && atLeastOne)) {
      if (AtEnd()) return -1;
      if (Tell() >= until) return Tell();
    }
    MessageEntry entry;
    entry.startPos = Tell();
    SkipLine(nullptr);
    entry.headerPos = Tell();
    for (int k = 0; k <= settings_.headerLines; ++k) SkipLine(HeaderLineText(k));
    entry.bodyPos = Tell();
    const int64_t n = CountBodyLines();
    if (aborted_) return -1;
    entry.bodyLines = Saturated(n - 2);
    messages.Append(entry);
    const uint8_t column = settings_.fieldColumn;
    FieldBuffer value;
    if (subjectLine_ >= 0) {
      messages.AppendSubjectNumber(
          subjects_.NumberOf(NormalisedField(FieldKind::Subj, column, line_, value)));
    }
    if (fromLine_ >= 0 && toLine_ >= 0) {
      FieldKeys& keys = messages.FieldKeyTable();
      const uint32_t from = keys.KeyOf(NormalisedField(FieldKind::From, column, fromText_, value));
      const uint32_t to = keys.KeyOf(NormalisedField(FieldKind::To, column, toText_, value));
      messages.AppendFieldKeys(from, to);
    }
    if (*poll_ && (*poll_)()) {
      aborted_ = true;
      return -1;
    }
  }
}

}  // namespace tamrix
