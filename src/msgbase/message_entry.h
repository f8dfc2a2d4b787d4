// The index record of one message: where its lines are and its flags, in
// 32 bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tamrix {

// The flags of a message, three kinds in groups of bits. A message is a
// hit (of the selection shown), marked or bookmarked when any bit of that
// kind's group is set; setting one sets the group's lowest bit (the Flag
// constant), clearing one clears the whole group.
inline constexpr uint16_t kHitFlag = 0x0001;
inline constexpr uint16_t kHitGroup = 0x00FF;  // bits 0-7
inline constexpr uint16_t kMarkFlag = 0x0100;
inline constexpr uint16_t kMarkGroup = 0x0F00;  // bits 8-11
inline constexpr uint16_t kBookmarkFlag = 0x1000;
inline constexpr uint16_t kBookmarkGroup = 0xF000;  // bits 12-15

// A file offset in six bytes: 0 to 2^48 - 1 (256 TiB), beyond any file a
// file system holds. The index reads no file beyond kMaxOffset.
class Offset48 {
 public:
  static constexpr int64_t kMaxOffset = (int64_t{1} << 48) - 1;

  Offset48(int64_t offset = 0) {  // NOLINT: stands for an int64_t offset
    const auto value = static_cast<uint64_t>(std::clamp<int64_t>(offset, 0, kMaxOffset));
    for (int k = 0; k < 3; ++k) parts_[k] = static_cast<uint16_t>(value >> (16 * k));
  }
  operator int64_t() const {  // NOLINT
    return static_cast<int64_t>(parts_[0] | uint64_t{parts_[1]} << 16 | uint64_t{parts_[2]} << 32);
  }

 private:
  uint16_t parts_[3];
};

struct MessageEntry {
  int32_t bodyLines = 0;      // lines shown from bodyPos; below 1: empty body
  // Message numbers, -1 for none. Until threads are linked, prevInThread
  // may hold the message's subject number instead (see MessageList).
  int32_t prevInThread = -1;
  int32_t nextInThread = -1;
  Offset48 headerPos;  // first line after the separator line
  Offset48 bodyPos;    // first line after the header block
  Offset48 startPos;   // the separator line
  uint16_t flags = 0;

  // The file lines of the message from startPos: the separator line, the
  // header block of headerLines + 1 lines, the body lines and the two
  // lines after them that are not shown (the last one, of a message at the
  // end of the file, the file's last line, which is not counted).
  int32_t TotalLines(uint8_t headerLines) const {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{bodyLines} + headerLines + 3,
                                                  std::numeric_limits<int32_t>::max()));
  }
  bool IsHit() const { return (flags & kHitGroup) != 0; }
  bool IsMarked() const { return (flags & kMarkGroup) != 0; }
  bool HasBookmark() const { return (flags & kBookmarkGroup) != 0; }
};

static_assert(sizeof(MessageEntry) == 32);

}  // namespace tamrix
