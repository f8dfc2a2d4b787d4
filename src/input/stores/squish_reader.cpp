#include "input/stores/squish_reader.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "input/stores/fido_address.h"
#include "input/stores/message_date.h"
#include "input/stores/store_fields.h"

namespace tamrix {
namespace {

constexpr uint16_t kBaseHeaderBytes = 256;
constexpr uint16_t kFrameHeaderBytes = 28;
constexpr uint32_t kFrameId = 0xAFAE4453;
constexpr uint16_t kMessageFrame = 0;
constexpr size_t kFirstFrameField = 104;
constexpr size_t kMessageHeaderBytes = 238;

struct Frame {
  uint32_t id;
  uint32_t next;
  uint32_t previous;
  uint32_t length;         // the bytes after the frame header that are the frame's
  uint32_t messageLength;  // of them the message's: its header, control and text
  uint32_t controlLength;
  uint16_t type;
};

Frame FrameAt(std::string_view header) {
  return {Le32(header, 0),  Le32(header, 4),  Le32(header, 8), Le32(header, 12),
          Le32(header, 16), Le32(header, 20), Le16(header, 24)};
}

// Tells whether a frame of the chain was read before, at little cost while
// the chain is whole. As long as each frame's back link names the frame
// read before it, no frame can come twice: the first frame to come again
// would have to name the frame read just before as its back link, and its
// back link named another when it came first. So only the offsets of the
// frames read so far are kept, and looked up only after a back link that
// does not match.
class ChainGuard {
 public:
  // True when the frame at offset, reached from previous, was read before.
  bool Repeats(uint32_t offset, uint32_t backLink, uint32_t previous) {
    if (linksHeld_ && backLink == previous) {
      whole_.push_back(offset);
      return false;
    }
    if (linksHeld_) {
      linksHeld_ = false;
      std::sort(whole_.begin(), whole_.end());
    }
    return std::binary_search(whole_.begin(), whole_.end(), offset) ||
           !later_.insert(offset).second;
  }

 private:
  bool linksHeld_ = true;
  std::vector<uint32_t> whole_;  // frames read while the back links held
  std::unordered_set<uint32_t> later_;
};

class SquishWalk {
 public:
  SquishWalk(StoreFile& sqd, std::string_view area, StoreRendering& out, StoreDamage& damage)
      : sqd_(sqd), area_(area), out_(out), damage_(damage) {}

  void Run() {
    uint32_t offset = Le32(sqd_.Read(0, kBaseHeaderBytes), kFirstFrameField);
    uint32_t previous = 0;
    uint64_t frames = 0;
    while (offset != 0 && !out_.Stopped()) {
      ++frames;
      const auto where = [&] {
        return "frame " + std::to_string(frames) + " (at offset " + std::to_string(offset) + ")";
      };
      if (offset < kBaseHeaderBytes || uint64_t{offset} + kFrameHeaderBytes > sqd_.Size()) {
        damage_.Note("the frame chain leaves the file at " + where());
        return;
      }
      const Frame frame = FrameAt(sqd_.Read(offset, kFrameHeaderBytes));
      if (frame.id != kFrameId) {
        damage_.Note("the frame chain leads to no frame at " + where());
        return;
      }
      if (guard_.Repeats(offset, frame.previous, previous)) {
        damage_.Note("the frame chain comes back to an earlier frame at " + where());
        return;
      }
      if (frame.type == kMessageFrame) Message(offset, frame);
      previous = offset;
      offset = frame.next;
    }
  }

 private:
  void Message(uint32_t offset, const Frame& frame) {
    const uint64_t number = ++messages_;
    const auto message = [number] { return "message " + std::to_string(number); };
    uint64_t length = frame.messageLength;
    if (length > frame.length) {
      damage_.Note(message() + " runs past the end of its frame");
      length = frame.length;
    }
    const std::string_view bytes = sqd_.Read(uint64_t{offset} + kFrameHeaderBytes, length);
    if (bytes.size() < length) damage_.Note(message() + " runs past the end of the file");
    if (bytes.size() < kMessageHeaderBytes) {
      damage_.Note(message() + " has no whole message header");
      return;
    }
    const std::string_view header = bytes.substr(0, kMessageHeaderBytes);
    std::string_view rest = bytes.substr(kMessageHeaderBytes);
    if (frame.controlLength > rest.size())
      damage_.Note(message() + "'s control information runs past its end");
    const std::string_view control = rest.substr(0, frame.controlLength);
    rest.remove_prefix(control.size());

    const std::string origin = AddressAt(header, 148).Text();
    const std::string destination = AddressAt(header, 156).Text();
    std::string date(FixedString(header, 218, 20));
    if (date.empty()) date = DateFromDos(Le32(header, 164));
    MessageHeading heading;
    heading.area = area_;
    heading.number = number;
    heading.from = FixedString(header, 4, 36);
    heading.origin = origin;
    heading.to = FixedString(header, 40, 36);
    heading.destination = destination;
    heading.subject = FixedString(header, 76, 72);
    heading.date = date;
    out_.Begin(heading);
    out_.Kludges(control);
    out_.Text(rest);
    out_.End();
  }

  StoreFile& sqd_;
  std::string_view area_;
  StoreRendering& out_;
  StoreDamage& damage_;
  ChainGuard guard_;
  uint64_t messages_ = 0;
};

}  // namespace

bool IsSquishBase(std::string_view head) {
  return head.size() >= kBaseHeaderBytes && Le16(head, 0) == kBaseHeaderBytes &&
         Le16(head, 130) == kFrameHeaderBytes;
}

void ReadSquishBase(StoreFile& sqd, std::string_view area, StoreRendering& out,
                    StoreDamage& damage) {
  SquishWalk(sqd, area, out, damage).Run();
}

}  // namespace tamrix
