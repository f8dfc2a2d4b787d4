// Which messages' header field holds a typed text, each distinct value
// read and searched once where the index allows: From and To by the keys
// the loader took (messages with one number share their value; a message
// with a hash key is read on its own), the subject by the thread links
// once every thread is linked (a thread shares its value). Otherwise
// every message's field is read and searched. The values that must be
// read can be read first on several threads. The same messages either
// way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"
#include "platform/worker_group.h"
#include "search/find_folded.h"

namespace tamrix {

class FieldTextSelector {
 public:
  // pattern is folded, as a field value is, and skipTable is its table;
  // they, file, settings and messages must outlive the selector.
  FieldTextSelector(FieldKind kind, std::string_view pattern, const SkipTable& skipTable,
                    const MessageList& messages, MessageFile& file, const Settings& settings);

  // Reads and searches now, on threads threads (each with a file of its
  // own over the same bytes), every value that Matches would read on its
  // own; with fewer threads than asked for, those that start (or the
  // calling thread) read them all. poll is asked about every millisecond;
  // false once it returned true (what was read so far is kept).
  bool ReadAhead(int threads, const AbortPoll& poll, const ThreadStarter& starter = StartThread);
  // Whether the field value of message index holds the pattern. Fewest
  // reads when the indexes come in file order. Moves the read position of
  // file.
  bool Matches(int index);

 private:
  enum class Basis { Keys, Thread, Headers };
  enum class Known : uint8_t { Not, Holds, Lacks };

  // Whether Matches reads the value of message index whatever came before.
  bool ReadOnItsOwn(int index) const;
  // The answer for message index, its value read from file into value.
  Known Read(int index, MessageFile& file, std::string& value) const;
  // The read-ahead answer of message index, else a read now.
  bool Holds(int index);

  FieldKind kind_;
  std::string_view pattern_;
  const SkipTable& skipTable_;
  const MessageList& messages_;
  MessageFile& file_;
  const Settings& settings_;
  Basis basis_;
  std::string value_;
  // Keys: what is known of each number's value. Thread: of each message
  // passed, whether its value holds the pattern.
  std::vector<Known> known_;
  // Of each message, its answer when ReadAhead read it.
  std::vector<Known> readAhead_;
};

}  // namespace tamrix
