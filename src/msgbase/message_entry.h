// The index record of one message: where its lines are and its flags.
#pragma once

#include <cstdint>

namespace tamrix {

inline constexpr uint16_t kHitFlag = 0x0001;  // set as; group is bits 0-7
inline constexpr uint16_t kHitGroup = 0x00FF;
inline constexpr uint16_t kMarkFlag = 0x0100;  // group is bits 8-11
inline constexpr uint16_t kMarkGroup = 0x0F00;
inline constexpr uint16_t kBookmarkFlag = 0x1000;  // group is bits 12-15
inline constexpr uint16_t kBookmarkGroup = 0xF000;

struct MessageEntry {
  int64_t headerPos = 0;      // first line after the separator line
  int64_t bodyPos = 0;        // first line after the header block
  int32_t bodyLines = 0;      // lines shown from bodyPos; below 1: empty body
  int64_t startPos = 0;       // the separator line
  int32_t totalLines = 0;     // file lines of the message, separator included
  int32_t prevInThread = -1;  // message numbers, -1 for none
  int32_t nextInThread = -1;
  uint16_t flags = 0;

  bool IsHit() const { return (flags & kHitGroup) != 0; }
  bool IsMarked() const { return (flags & kMarkGroup) != 0; }
  bool HasBookmark() const { return (flags & kBookmarkGroup) != 0; }
};

}  // namespace tamrix
