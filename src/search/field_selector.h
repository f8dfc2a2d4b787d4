// Which messages share a header field's value with one message, decided
// without reading every header again where the index allows: From and To
// by the keys the loader took (a number decides alone; a hash key only
// where the texts, read, are equal too), the subject by the
// thread links once every thread is linked. Otherwise every message's
// field is read and compared (FieldMatches). The same messages either way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "msgbase/field_keys.h"
#include "msgbase/field_value.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "search/find_folded.h"

namespace tamrix {

class FieldSelector {
 public:
  // Compares with message `of`; file, settings and messages must outlive
  // the selector.
  FieldSelector(FieldKind kind, const MessageList& messages, int of, MessageFile& file,
                const Settings& settings);

  // The field value of message `of`.
  const std::string& Value() const { return value_; }
  // Whether message index has the same value. Indexes must come in
  // ascending order. Moves the read position of file.
  bool Matches(int index);

 private:
  enum class Basis { Keys, Thread, Headers };
  FieldKind kind_;
  const MessageList& messages_;
  MessageFile& file_;
  const Settings& settings_;
  MessageText messageText_;  // declared before value_, which it makes
  std::string value_;
  Basis basis_;
  // The keys a message with the value may have: its number (kNoKey when
  // it has none), whose messages are selected as they are, and its hash
  // key, whose messages are read to compare the texts.
  uint32_t numberKey_ = FieldKeys::kNoKey;
  uint32_t hashKey_ = FieldKeys::kNoKey;
  std::string text_;
  std::vector<int> thread_;  // the thread's messages in file order
  size_t nextInThread_ = 0;
  SkipTable skipTable_{};
};

}  // namespace tamrix
