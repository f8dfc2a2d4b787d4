// The normalised value of a header field: the one definition of the same
// sender, recipient or subject.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/message_page.h"
#include "msgbase/settings.h"

namespace tamrix {

enum class FieldKind { From = 1, To = 2, Subj = 3 };

// 25 characters for From and To, 50 for Subj.
int FieldWidth(FieldKind kind);

// The field line's text from fieldColumn, at most the field's width,
// upper-cased, "RE:" prefixes removed (Subj only), leading characters up
// to 0x20 removed, blanks filled in to the width. Moves the read position.
// The line is read through text when it is given (MessageText::For the
// entry: a message in a page of its own).
std::string FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                       const Settings& settings, MessageText* text = nullptr);
// The same into a caller's string (its capacity is reused).
void FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                const Settings& settings, std::string& value, MessageText* text = nullptr);

// How many lines after headerPos the field line of kind lies.
int FieldLineIndex(FieldKind kind, const Settings& settings);

// A 32-bit hash of a field value, behind FieldKeys' hash keys: equal
// values have equal ones (different ones almost never do, so a filter
// compares the texts only where they are equal).
uint32_t FieldKey(std::string_view value);

// Turns a field line (as ReadLine returns it) into its field value in place.
void NormaliseField(FieldKind kind, uint8_t fieldColumn, std::string& line);

// Room for the widest field value and the bytes after it that the code
// making values writes.
using FieldBuffer = std::array<char, 64>;
// The field value of a field line made in value, without a string (the
// indexer makes three for every message); the view is of value.
std::string_view NormalisedField(FieldKind kind, uint8_t fieldColumn, std::string_view line,
                                 FieldBuffer& value);

// The part of a field line that its value is made from: at most the
// field's width from fieldColumn (empty at the line's end when the line
// ends before fieldColumn). Equal windows make equal values.
std::string_view ValueWindow(FieldKind kind, uint8_t fieldColumn, std::string_view line);

// How many readable bytes must follow a line given to MadeField (their
// values do not matter).
inline constexpr size_t kFieldLineSlack = 64;

// A field value made in a caller's FieldBuffer.
struct FieldText {
  std::string_view value;  // blank-filled to the field's width
  size_t size = 0;         // of the value without its trailing blanks
  std::string_view Text() const { return value.substr(0, size); }
  // HashValue of Text(), read from the buffer in whole words.
  uint64_t Hash() const;
};
// NormalisedField's value of a line followed by kFieldLineSlack readable
// bytes, made in one pass without a copy (for the indexer, which makes
// three for every message).
FieldText MadeField(FieldKind kind, uint8_t fieldColumn, std::string_view line, FieldBuffer& value);

}  // namespace tamrix
