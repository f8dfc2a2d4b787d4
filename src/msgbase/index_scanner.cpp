#include "msgbase/index_scanner.h"

#include <algorithm>
#include <bit>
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

// The place of a field line in the header block, or -1 beyond it.
int HeaderBlockLine(FieldKind kind, const Settings& settings) {
  const int line = FieldLineIndex(kind, settings);
  return line <= settings.headerLines ? line : -1;
}

// The line-end bits of the steps of a chunk, found a few steps at a time:
// one call for the steps a header block takes.
class StepBits {
 public:
  // Each step that starts before end must be readable whole.
  explicit StepBits(const char* end) : end_(end) {}
  // The bits of the step at step, which starts before end, at or after the
  // one asked for before (a whole number of steps from it).
  uint64_t At(const char* step) {
    ptrdiff_t index = (step - first_) / kLineStep;
    if (first_ == nullptr || index >= count_) {
      first_ = step;
      index = 0;
      count_ = std::min<ptrdiff_t>(kSteps, (end_ - step + kLineStep - 1) / kLineStep);
      LineEndBitsOfSteps(step, static_cast<int>(count_), bits_.data());
    }
    return bits_[static_cast<size_t>(index)];
  }

 private:
  static constexpr ptrdiff_t kSteps = 4;
  const char* end_;
  const char* first_ = nullptr;
  ptrdiff_t count_ = 0;
  std::array<uint64_t, kSteps> bits_;
};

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
      separatorCanMatch_(settings.separatorCanMatchALine()),
      fieldLine_{HeaderBlockLine(FieldKind::From, settings),
                 HeaderBlockLine(FieldKind::To, settings),
                 HeaderBlockLine(FieldKind::Subj, settings)},
      dumpPage_(file.codePage()) {
  fieldOfLine_.fill(-1);
  for (size_t field = 0; field < fieldLine_.size(); ++field) {
    if (fieldLine_[field] >= 0)
      fieldOfLine_[static_cast<size_t>(fieldLine_[field])] = static_cast<int8_t>(field);
  }
}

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

void IndexScanner::SkipLine(LineCopy* line) {
  if (line != nullptr) line->size = 0;
  while (!ended_) {
    if (p_ == reader_.End() && !Refill()) {
      ended_ = true;
      return;
    }
    const char* end = reader_.End();
    const char* stop = FindLineEnd(p_, end);
    if (line != nullptr && line->size < MessageFile::kMaxLine) {
      const size_t count =
          std::min<size_t>(static_cast<size_t>(stop - p_), MessageFile::kMaxLine - line->size);
      std::copy(p_, p_ + count, line->bytes.begin() + static_cast<ptrdiff_t>(line->size));
      line->size += count;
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

int64_t IndexScanner::BodyCount::Lines() const {
  switch (stop) {
    case Stop::Separator:
      return ends + 1;
    case Stop::DataEnd:
      return ends + (lastLineEnded ? 0 : 1);
    case Stop::Limit:
      break;
  }
  return ends;
}

int32_t IndexScanner::BodyCount::BodyLines() const { return Saturated(Lines() - 2); }

IndexScanner::BodyCount IndexScanner::CountBody(int64_t limit) {
  BodyCount count;
  const auto stopped = [&](BodyCount::Stop stop) {
    count.stop = stop;
    count.at = Tell();
    if (stop == BodyCount::Stop::DataEnd) {
      ended_ = true;
      count.lastLineEnded = IsLineEnd(p_[-1]);
    }
    return count;
  };
  if (AtEnd()) return stopped(BodyCount::Stop::DataEnd);
  // Every line is a separator: the first one is the next.
  if (settings_.separator.empty()) return stopped(BodyCount::Stop::Separator);
  // A separator that matches no line is looked for as the 0x1A, which the
  // scan stops at anyway.
  const char first = separatorCanMatch_ ? settings_.separator[0] : kEndOfFileMark;
  for (;;) {
    // The count goes no further than limit.
    const int64_t endOffset = std::max(std::min(limit, reader_.Offset(reader_.End())), Tell());
    const char* end = reader_.At(endOffset);
    bool atMark = false;
    count.ends += CountLineEndsToStop(p_, end, first, atMark);
    if (atMark) {
      if (*p_ == kEndOfFileMark) return stopped(BodyCount::Stop::DataEnd);
      if (SeparatorHere()) return stopped(BodyCount::Stop::Separator);
      ++p_;  // the separator's first byte, but no separator: no line end either
      continue;
    }
    // Less than a step is left: one at a time, reading on at the end.
    if (p_ == end) {
      if (Tell() >= limit) return stopped(BodyCount::Stop::Limit);
      if (Refill()) continue;
      return stopped(BodyCount::Stop::DataEnd);
    }
    const char c = *p_;
    const char before = p_[-1];
    if (c == kEndOfFileMark) return stopped(BodyCount::Stop::DataEnd);
    if (IsLineEnd(before) && c == first && SeparatorHere()) {
      return stopped(BodyCount::Stop::Separator);
    }
    if (c == '\r' || (c == '\n' && before != '\r')) ++count.ends;
    ++p_;
  }
}

bool IndexScanner::HeaderInChunk(MessageEntry& entry) {
  const char* end = reader_.End() - kFieldLineSlack;
  if (p_ >= end) return false;
  // The line ends are taken from the bits of a step at a time: those of
  // the step at step, from p on.
  const char* step = p_;
  StepBits bits(end);
  uint64_t ends = bits.At(step);
  const char* p = p_;
  const char* headerStart = nullptr;
  std::array<std::string_view, 3> texts;
  for (int k = -1; k <= settings_.headerLines; ++k) {  // -1: the separator line
    while (ends == 0) {
      step += kLineStep;
      if (step >= end) return false;
      ends = bits.At(step);
    }
    const char* stop = step + std::countr_zero(ends);
    if (stop >= end || *stop == kEndOfFileMark) return false;
    if (const int field = k < 0 ? -1 : FieldOfLine(k); field >= 0) {
      texts[static_cast<size_t>(field)] = std::string_view(
          p, std::min<size_t>(static_cast<size_t>(stop - p), MessageFile::kMaxLine));
    }
    p = stop + 1;  // stop lies before end, so that p and the byte at it are in the chunk
    if (*stop == '\r' && *p == '\n') ++p;
    if (k == -1) headerStart = p;
    // The bits before p dropped, from the next step's when p lies in it.
    auto passed = p - step;
    if (passed >= kLineStep) {
      step += kLineStep;
      passed -= kLineStep;
      ends = step < end ? bits.At(step) : 0;
    }
    ends &= ~uint64_t{0} << passed;
  }
  entry.headerPos = reader_.Offset(headerStart);
  p_ = p;
  fieldText_ = texts;
  return true;
}

void IndexScanner::ReadHeader(MessageEntry& entry) {
  if (HeaderInChunk(entry)) return;
  SkipLine(nullptr);
  entry.headerPos = Tell();
  for (int k = 0; k <= settings_.headerLines; ++k) {
    const int field = FieldOfLine(k);
    LineCopy* copy = field >= 0 ? &copies_[static_cast<size_t>(field)] : nullptr;
    SkipLine(copy);
    if (copy != nullptr)
      fieldText_[static_cast<size_t>(field)] = std::string_view(copy->bytes.data(), copy->size);
  }
}

void IndexScanner::KeepFieldTexts() {
  for (size_t field = 0; field < fieldText_.size(); ++field) {
    LineCopy& copy = copies_[field];
    const std::string_view text = fieldText_[field];
    if (fieldLine_[field] < 0 || text.data() == copy.bytes.data()) continue;
    std::copy(text.begin(), text.end(), copy.bytes.begin());
    copy.size = text.size();
    fieldText_[field] = std::string_view(copy.bytes.data(), copy.size);
  }
}

void IndexScanner::ConvertFieldTexts(CodePage page) {
  MessageText* text = text_.For(dumpPage_, page);
  for (size_t field = 0; field < fieldText_.size(); ++field) {
    if (fieldLine_[field] < 0) continue;
    converted_.assign(fieldText_[field]);
    text->Convert(converted_);
    LineCopy& copy = copies_[field];
    copy.size = std::min(converted_.size(), MessageFile::kMaxLine);
    std::copy_n(converted_.begin(), copy.size, copy.bytes.begin());
    fieldText_[field] = std::string_view(copy.bytes.data(), copy.size);
  }
}

void IndexScanner::ReadOpeningKludges() {
  opening_.keys = ReplyKeys{};
  opening_.page.reset();
  // Most bodies open with neither a kludge nor an AREA line: no read.
  if (p_ < reader_.End() && *p_ != '\x01' && *p_ != 'A') return;
  if (static_cast<size_t>(reader_.End() - p_) < kOpeningKludgeWindow) {
    KeepFieldTexts();
    Ensure(kOpeningKludgeWindow);
  }
  if (AtEnd()) return;
  const char* end = p_ + std::min<ptrdiff_t>(reader_.End() - p_, kOpeningKludgeWindow);
  tamrix::ReadOpeningKludges(p_, end, settings_.separator, opening_);
  if (opening_.page == dumpPage_) opening_.page.reset();
}

bool IndexScanner::Scan(MessageList& messages, const AbortPoll& poll) {
  ScanPart(true, std::numeric_limits<int64_t>::max(), messages, poll);
  return aborted_;
}

int64_t IndexScanner::ScanPart(bool atStart, int64_t until, MessageList& messages,
                               const AbortPoll& poll) {
  poll_ = &poll;
  messages.Pages().SetDumpPage(dumpPage_);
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
    if (settings_.separator.empty()) {
      // Every line is a separator: the first one that starts in the part.
      const bool lineStart =
          p_ == reader_.End() || p_[-1] == '\n' || (p_[-1] == '\r' && *p_ != '\n');
      if (!lineStart && p_[-1] == '\r') {
        ++p_;  // the LF of a CR LF
      } else if (!lineStart) {
        SkipLine(nullptr);
      }
    } else {
      // The line ends up to the first separator line; past until that
      // starts no message of this part, and the count is the part's share
      // of the body it began in.
      lead_ = CountBody(until);
    }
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
    ReadHeader(entry);
    entry.bodyPos = Tell();
    ReadOpeningKludges();
    const std::optional<CodePage>& page = opening_.page;
    if (page) ConvertFieldTexts(*page);
    // The values are made while their lines are in the chunk, which the
    // count may read past.
    FieldBuffer subjectValue;
    FieldText subject;
    if (fieldLine_[2] >= 0) {
      subject = MadeField(FieldKind::Subj, settings_.fieldColumn, fieldText_[2], subjectValue);
    }
    const uint64_t subjectHash = fieldLine_[2] >= 0 ? subject.Hash() : 0;
    subjects_.Prefetch(subjectHash);
    const bool fieldKeys = fieldLine_[0] >= 0 && fieldLine_[1] >= 0;
    std::array<uint32_t, 2> keys{};
    if (fieldKeys) {
      FieldKeys& table = messages.FieldKeyTable();
      keys = {table.KeyOfLine(settings_.fieldColumn, fieldText_[0]),
              table.KeyOfLine(settings_.fieldColumn, fieldText_[1])};
    }
    // A body that starts before until is counted up to it at most: the
    // parts after count the rest of it.
    const BodyCount body =
        AtEnd() ? BodyCount{}
                : CountBody(Tell() < until ? until : std::numeric_limits<int64_t>::max());
    if (aborted_) return -1;
    entry.bodyLines = body.BodyLines();
    if (body.stop == BodyCount::Stop::Limit) openEnds_ = body.ends;
    messages.Append(entry);
    if (page) messages.Pages().Append(entry.startPos, *page);
    if (fieldLine_[2] >= 0) {
      messages.AppendSubjectNumber(subjects_.NumberOfHashed(subject.Text(), subjectHash));
    }
    messages.AppendReplyKeys(opening_.keys);
    if (fieldKeys) messages.AppendFieldKeys(keys[0], keys[1]);
    if (*poll_ && (*poll_)()) {
      aborted_ = true;
      return -1;
    }
  }
}

}  // namespace tamrix
