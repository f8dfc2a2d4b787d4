#include "select/body_search.h"

#include <bit>
#include <string>

#include "platform/byte_block.h"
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

constexpr size_t kBlock = kBlockBytes;
constexpr uint64_t kLaneBits = 0x8080808080808080ull;  // one bit of each lane

// Four byte values, each in every lane.
struct ByteSet {
  explicit ByteSet(const std::array<uint8_t, 4>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k) {
      for (size_t lane = 0; lane < kBlock; ++lane) values[k][lane] = bytes[k];
    }
  }
  // The lanes that hold one of the values.
  Lanes Among(Block block) const {
    return (block == values[0]) | (block == values[1]) | (block == values[2]) |
           (block == values[3]);
  }
  Block values[4];
};

bool SetHit(MessageEntry& entry) {
  entry.flags |= kHitFlag;
  return true;
}

}  // namespace

BodySearch::BodySearch(std::string_view pattern, const SkipTable& skipTable)
    : pattern_(pattern), skipTable_(skipTable), byRuns_(!MayMatchLineEnd(pattern)) {
  if (pattern.empty()) return;
  // A folded byte has at most four preimages (H, h and both Cyrillic EN).
  auto fill = [](uint8_t folded, Preimage& bytes) {
    size_t count = 0;
    for (int byte = 0; byte < 256; ++byte) {
      if (FoldCase(static_cast<uint8_t>(byte)) != folded) continue;
      if (count == bytes.size()) return false;
      bytes[count++] = static_cast<uint8_t>(byte);
    }
    for (size_t k = count; k < bytes.size(); ++k) bytes[k] = bytes[0];
    return count > 0;
  };
  filtered_ = fill(static_cast<uint8_t>(pattern.front()), first_) &&
              fill(static_cast<uint8_t>(pattern.back()), last_);
}

size_t BodySearch::FindFrom(std::string_view run, size_t from) const {
  const size_t length = pattern_.size();
  size_t at = from;
  // Sixteen starts at a time are kept when their first and last bytes fold
  // right; FindFolded decides each kept one, and the tail of the run.
  if (filtered_) {
    const ByteSet first(first_);
    const ByteSet last(last_);
    for (; at + length - 1 + kBlock <= run.size(); at += kBlock) {
      const Lanes kept = first.Among(LoadBlock(run.data() + at)) &
                         last.Among(LoadBlock(run.data() + at + length - 1));
      const Halves halves = AsHalves(kept);
      if ((halves[0] | halves[1]) == 0) continue;
      for (size_t h = 0; h < 2; ++h) {
        for (uint64_t bits = halves[h] & kLaneBits; bits != 0; bits &= bits - 1) {
          const size_t start = at + 8 * h + static_cast<size_t>(std::countr_zero(bits)) / 8;
          if (FindFolded(run.substr(start, length), skipTable_, pattern_) == 0) return start;
        }
      }
    }
  }
  const int found = FindFolded(run.substr(at), skipTable_, pattern_);
  return found < 0 ? std::string_view::npos : at + static_cast<size_t>(found);
}

// Whether a run of whole lines holds the pattern within the first kMaxLine
// characters of one line. A match lies inside one line, for the pattern
// holds no byte a line end folds to.
bool BodySearch::RunHolds(std::string_view run) const {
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

bool BodySearch::Scan(MessageEntry& entry, MessageFile& file) const {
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

bool ScanBody(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable) {
  return BodySearch(pattern, skipTable).Scan(entry, file);
}

}  // namespace tamrix
