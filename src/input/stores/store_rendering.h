// Messages of a store written as the dump the viewer reads, in its default
// layout: one lead line naming the store, then for each message
//
//   the separator line: the default separator, the area's name and the
//     message's number ("\f\xC4 AREA #12");
//   "From:   sender", with the origin address from column 41;
//   "To:     recipient", with the destination address there;
//   "Subj:   subject";
//   "Date:   date", the line that ends the header block (counted, not shown);
//   the kludges, each a line that begins with 0x01;
//   the text, each CR (or LF) ending a line, a missing last line end added;
//   lines the store keeps apart from the text (SEEN-BY, PATH);
//   one empty line, the line before the next separator (counted, not shown);
//
// and at the end one more empty line, so that the last message keeps all
// its lines. The store's bytes are copied as they are, in the store's own
// page, except where they would break this layout: a string ends at its
// first NUL, CR and LF in a header line or kludge become blanks, 0x1A
// (which ends a dump) is left out, and a text line that begins with the
// separator gets a blank before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/byte_sink.h"
#include "platform/abort_poll.h"
#include "platform/result.h"

namespace tamrix {

struct MessageHeading {
  std::string_view area;  // the area's name; empty when the store has none
  uint64_t number = 0;    // the message's number in the store
  std::string_view from;
  std::string_view origin;  // the sender's address as text; empty for none
  std::string_view to;
  std::string_view destination;  // the recipient's address; empty for none
  std::string_view subject;
  std::string_view date;
};

class StoreRendering {
 public:
  // The rendered bytes go to sink; an error it gives stops the rendering.
  // poll is called once every kPollEvery messages; true stops it too.
  StoreRendering(ByteSink sink, AbortPoll poll);
  StoreRendering(const StoreRendering&) = delete;
  StoreRendering& operator=(const StoreRendering&) = delete;

  static constexpr uint64_t kPollEvery = 256;

  // The lead line, first of all.
  void Lead(std::string_view line);

  // Each message: Begin, any kludges, its text, any trailing lines, End.
  void Begin(const MessageHeading& heading);
  // "^A" name value: Kludge("MSGID: ", "2:5020/1 1a2b3c4d").
  void Kludge(std::string_view name, std::string_view value);
  // A block of kludges each introduced by 0x01 (Squish's control
  // information), one line each; a NUL ends the block.
  void Kludges(std::string_view block);
  // The text, up to its first NUL.
  void Text(std::string_view text);
  // A line after the text: Line("SEEN-BY: ", "5020/1 2").
  void Line(std::string_view name, std::string_view value);
  void End();

  // Writes the last line and all that is still buffered; the sink's error
  // when it refused a piece.
  Result<void> Finish();

  // True once the poll asked to stop or the sink failed: readers stop.
  bool Stopped() const { return aborted_ || failure_; }
  bool Aborted() const { return aborted_; }
  // The messages ended so far.
  uint64_t Messages() const { return messages_; }

 private:
  void Append(std::string_view bytes);
  // Appends a header field or kludge: up to its first NUL, CR and LF as
  // blanks, 0x1A left out.
  void AppendField(std::string_view field);
  void EndLine();
  void Flush();

  // Hands a piece to the sink, keeping its first error.
  void Hand(std::string_view piece);

  ByteSink sink_;
  AbortPoll poll_;
  std::string buffer_;  // rendered bytes not yet handed to the sink
  char last_ = '\n';    // the last byte rendered
  uint64_t messages_ = 0;
  bool aborted_ = false;
  std::optional<Error> failure_;  // the sink's; nothing more is handed on
};

}  // namespace tamrix
