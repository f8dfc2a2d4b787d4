// Keys for From and To values that a filter can trust without reading the
// file. While the table has room, a value's key is its number among the
// values seen (SubjectNumbers: the stored text decides, so two messages
// with the same number have the same value). Once the table is full, a
// value it has not numbered gets a hash key instead, and a filter checks
// the text of each message whose hash key is equal. The table so holds at
// most kMaxNumbers values, whatever the file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/subject_numbers.h"

namespace tamrix {

class FieldKeys {
 public:
  // The values numbered at most. Each costs at most about 70 bytes (up to
  // 25 characters with room to grow, its hash, offset and slots), so a
  // full table takes about 280 KiB, and 13 KiB more of recent keys and
  // the bits below.
  static constexpr uint32_t kMaxNumbers = 4096;
  // Set in every hash key, in no number.
  static constexpr uint32_t kHashBit = 0x80000000u;
  // A key no value gets: numbers stay below kMaxNumbers, hash keys have
  // kHashBit.
  static constexpr uint32_t kNoKey = kHashBit - 1;

  // hash is replaced only by tests, to force collisions.
  explicit FieldKeys(uint32_t maxNumbers = kMaxNumbers, SubjectNumbers::Hash hash = HashValue);

  // The key of a From or To field value (25 characters, blank-filled):
  // its number when it has one or there is room for one, else its hash
  // key. Equal values seen by one table get equal keys.
  uint32_t KeyOf(std::string_view value);
  // KeyOf the value of a From or To field line (followed by
  // kFieldLineSlack readable bytes, as MadeField asks), the value made only
  // when the line's window (the bytes it is made from) did not come lately:
  // equal windows make equal values.
  uint32_t KeyOfLine(uint8_t fieldColumn, std::string_view line);
  // The number of value when the table holds it, else kNoKey; nothing is
  // added.
  uint32_t NumberOf(std::string_view value) const;
  // The key of a value that has no number.
  static uint32_t HashKey(std::string_view value);
  static bool IsNumber(uint32_t key) { return key < kHashBit; }

  // Keys of one table turned into the keys that another gives the same
  // values, numbering them there in the order they are asked for (so that
  // keys taken part by part and rekeyed in file order are the keys of one
  // table that saw the whole file, unless a table ran full). Hash keys
  // stay as they are.
  class Rekeying {
   public:
    // Both tables must outlive this; from must not change meanwhile.
    Rekeying(const FieldKeys& from, FieldKeys& to);
    uint32_t operator()(uint32_t key);

   private:
    const FieldKeys& from_;
    FieldKeys& to_;
    std::vector<uint32_t> keys_;  // in to_, of each number of from_; kNoKey: not asked yet
  };

 private:
  static constexpr size_t kWidth = 25;  // of a From or To value
  // A value's key as the table gives it, kept for the next time the value
  // comes: most messages are from a few senders to a few recipients.
  struct Recent {
    std::array<char, kWidth> value{};
    uint32_t key = kNoKey;
  };

  // Bits of numbered_, one per hash key's low bits.
  static constexpr uint32_t kNumberedBits = 1 << 16;

  uint32_t KeyFromTable(std::string_view value);
  // Where value's key is kept in recent_: a quick hash of its first bytes.
  static size_t RecentSlot(std::string_view value);
  // Fills numbered_ from the values numbered, once the table is full.
  void MarkNumbered();
  // False when no value with the hash key is numbered (true may be wrong).
  bool MayBeNumbered(uint32_t hashKey) const;
  // The value a number stands for, made in value.
  std::string_view ValueOf(uint32_t number, FieldBuffer& value) const;

  uint32_t maxNumbers_;
  SubjectNumbers numbers_;
  std::array<Recent, 64> recent_;
  // A window's key as KeyOfLine gave it, kept for the next time the same
  // window comes: its bytes (those past its size zero) and its size in the
  // last byte.
  using Window = std::array<uint64_t, 4>;
  struct RecentWindow {
    Window window{};
    uint32_t key = kNoKey;
  };
  std::array<RecentWindow, 64> recentWindows_;
  // Once the table is full, the bits of the hash keys its values would
  // have, so that most values it lacks are told from one bit, without a
  // probe of the table.
  std::vector<uint64_t> numbered_;
};

}  // namespace tamrix
