#include "msgbase/field_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "msgbase/field_value.h"

namespace tamrix {
namespace {

// A From or To field value: 25 characters, blank-filled.
std::string Value(const std::string& text) { return text + std::string(25 - text.size(), ' '); }

// Sends all values to one hash, so that only a comparison of their text can tell them apart.
uint64_t SameHash(std::string_view) { return 7; }

TEST(FieldKeysTest, EveryValueGetsItsOwnNumberEvenWhenAllHashesCollide) {
  for (const SubjectNumbers::Hash hash : {SubjectNumbers::Hash{HashValue}, &SameHash}) {
    FieldKeys keys(FieldKeys::kMaxNumbers, hash);
    // The last two agree in all but their last character.
    const std::vector<std::string> values = {Value("SYSOP"),
                                             Value("ALL"),
                                             Value(""),
                                             Value("SYSOP ALL"),
                                             Value("\x8D\x88\x8A"),
                                             Value("ALEXANDER ALEXANDROVICH P"),
                                             Value("ALEXANDER ALEXANDROVICH X")};
    std::vector<uint32_t> first;
    for (const std::string& value : values) first.push_back(keys.KeyOf(value));
    for (size_t k = 0; k < values.size(); ++k) {
      EXPECT_TRUE(FieldKeys::IsNumber(first[k])) << values[k];
      EXPECT_EQ(keys.KeyOf(values[k]), first[k]) << values[k];
      EXPECT_EQ(keys.NumberOf(values[k]), first[k]) << values[k];
    }
    EXPECT_EQ(std::set<uint32_t>(first.begin(), first.end()).size(), values.size());
    EXPECT_EQ(keys.NumberOf(Value("IVAN")), FieldKeys::kNoKey);
    // Numbers run from 0 in order of arrival: the seven values hold 0 to 6, so the next one gets
    // 7. A lookup that added its value would have used that number up already.
    EXPECT_EQ(keys.KeyOf(Value("IVAN")), values.size());  // NumberOf added nothing
  }
}

TEST(FieldKeysTest, AFullTableKeepsItsNumbersAndGivesNewValuesHashKeys) {
  FieldKeys keys(2);
  const uint32_t sysop = keys.KeyOf(Value("SYSOP"));
  const uint32_t all = keys.KeyOf(Value("ALL"));
  EXPECT_EQ(keys.KeyOf(Value("IVAN")), FieldKeys::HashKey(Value("IVAN")));
  // Hash keys lie outside the range of numbers, so a key alone tells which of the two it is.
  EXPECT_FALSE(FieldKeys::IsNumber(keys.KeyOf(Value("IVAN"))));
  EXPECT_EQ(keys.NumberOf(Value("IVAN")), FieldKeys::kNoKey);
  EXPECT_EQ(keys.KeyOf(Value("ALL")), all);
  EXPECT_EQ(keys.KeyOf(Value("SYSOP")), sysop);
  EXPECT_NE(sysop, all);
}

// Values met part by part, each part keyed by its own table and rekeyed in
// order into one: with room enough the keys are one table's; with full
// tables every value keeps one number in the joined table or its hash key,
// and no two values share a number.
TEST(FieldKeysTest, RekeyingPartsInOrderGivesKeysOneTableCanTrust) {
  std::vector<std::vector<std::string>> parts;
  for (int part = 0; part < 3; ++part) {
    std::vector<std::string>& values = parts.emplace_back();
    for (int k = 0; k < 12; ++k) {
      // Each part has seven distinct values, some shared with the other parts: part 0 has "ALL"
      // and posters 1, 2, 4, 5, 7 and 8, part 1 "ALL" and 8, 0, 2, 3, 5 and 6.
      values.push_back(Value(k % 3 == 0 ? "ALL" : "POSTER " + std::to_string((part * 7 + k) % 9)));
    }
  }
  // Room for everything, room that runs out within each part, and none at all.
  for (const uint32_t room : {FieldKeys::kMaxNumbers, 4u, 0u}) {
    SCOPED_TRACE(room);
    FieldKeys whole(room);
    FieldKeys joined(room);
    std::vector<uint32_t> wholeKeys;
    std::vector<uint32_t> joinedKeys;
    std::map<std::string, std::set<uint32_t>> keysOfValue;
    for (const std::vector<std::string>& values : parts) {
      FieldKeys local(room);
      std::vector<uint32_t> localKeys;
      for (const std::string& value : values) localKeys.push_back(local.KeyOf(value));
      FieldKeys::Rekeying rekey(local, joined);
      for (size_t k = 0; k < values.size(); ++k) {
        wholeKeys.push_back(whole.KeyOf(values[k]));
        // Rekeyed in the order of the values, so joined meets new ones in the same order as whole
        // and numbers them alike.
        joinedKeys.push_back(rekey(localKeys[k]));
        // A set, since a value may have its number from one part and its hash key from another
        // whose table was full.
        keysOfValue[values[k]].insert(joinedKeys.back());
      }
    }
    if (room == FieldKeys::kMaxNumbers) {
      EXPECT_EQ(joinedKeys, wholeKeys);
    }
    std::set<uint32_t> numbers;
    for (const auto& [value, keys] : keysOfValue) {
      for (const uint32_t key : keys) {
        if (FieldKeys::IsNumber(key)) {
          EXPECT_EQ(key, joined.NumberOf(value)) << value;
          // Fails when another value has already claimed the number.
          EXPECT_TRUE(numbers.insert(key).second) << value;
        } else {
          EXPECT_EQ(key, FieldKeys::HashKey(value)) << value;
        }
      }
    }
    EXPECT_EQ(numbers.empty(), room == 0);
  }
}

// A line's key, taken from its window without making its value when the
// window came lately, is the key of its value, on a table with room and on
// a full one; the bytes after a window never count.
TEST(FieldKeysTest, TheKeyOfALineIsTheKeyOfItsValue) {
  const std::vector<std::string> lines = {
      "From:   Ivan Petrov",      "From:   IVAN PETROV",     "From:     ivan petrov",
      "From:   Ivan Petrov",      "From:",                  "From:  ",
      "From:   Ivan Petrov, Moscow and all of the Moscow region",
      "From:   Ivan Petrov, Moscow and all of Russia",       "From:   Sysop",
      "From:   Ivan Petrov",      "From:   Ivan Petro",      "From:   \x8D\xA8\xAD\xA0",
      "From:   Sysop",            "From:   Ivan Petrov",     "From:   \x8D\x88\x8D\x80",
      std::string("From:   Sysop\0", 14),  // a window of a NUL more than the one before
      "From:   Sysop"};
  for (const uint32_t maxNumbers : {FieldKeys::kMaxNumbers, 2u}) {
    SCOPED_TRACE(maxNumbers);
    FieldKeys byLine(maxNumbers);
    FieldKeys byValue(maxNumbers);
    for (uint8_t column : {uint8_t{9}, uint8_t{0}}) {
      for (size_t k = 0; k < lines.size(); ++k) {
        // Bytes after the line that differ from one time to the next.
        const std::string padded = lines[k] + std::string(kFieldLineSlack, static_cast<char>('a' + k));
        const std::string_view line(padded.data(), lines[k].size());
        FieldBuffer value;
        const uint32_t expected =
            byValue.KeyOf(NormalisedField(FieldKind::From, column, line, value));
        EXPECT_EQ(byLine.KeyOfLine(column, line), expected) << lines[k] << " from " << int{column};
      }
    }
  }
}

}  // namespace
}  // namespace tamrix
