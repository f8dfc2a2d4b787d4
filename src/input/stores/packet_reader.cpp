/*
 * Walks one packet: the header gives default zones and points, then messages are taken one after
 * another until the end mark, damage or a stop from the rendering. No length is stored with a
 * message, so its end is known only from the NULs of its strings and text, and the walk cannot
 * pick up again after a broken one. A view from StoreFile holds only until the next read, which
 * fixes the order of the steps in Message.
 */
#include "input/stores/packet_reader.h"

#include <string>

#include "input/stores/fido_address.h"
#include "input/stores/store_fields.h"

namespace tamrix {
namespace {

constexpr size_t kHeaderBytes = 58;
constexpr uint16_t kPacketType = 2;
constexpr uint16_t kMessageType = 2;
constexpr size_t kDateOffset = 14;  // in a packed message
constexpr size_t kDateBytes = 20;
constexpr size_t kNamesOffset = kDateOffset + kDateBytes;
// The most each NUL-ended string may take, its NUL included.
constexpr size_t kToBytes = 36;
constexpr size_t kFromBytes = 36;
constexpr size_t kSubjectBytes = 72;
// 34 + 36 + 36 + 72 = 178 bytes, the most a message can take before its text; with shorter strings
// this stretch also holds the start of the text.
constexpr size_t kMessageHeadBytes = kNamesOffset + kToBytes + kFromBytes + kSubjectBytes;

// What the packet header gives every message: zones and points where the
// message does not give them.
struct PacketDefaults {
  uint16_t originZone = 0;
  uint16_t destinationZone = 0;
  uint16_t originPoint = 0;
  uint16_t destinationPoint = 0;
};

PacketDefaults DefaultsOf(std::string_view header) {
  // Le16 gives 0 past the end, so a header cut short leaves zeros here.
  PacketDefaults defaults{Le16(header, 34), Le16(header, 36), 0, 0};
  const uint16_t capability = Le16(header, 44);
  const uint16_t swappedCopy = Le16(header, 40);
  // The capability word counts only when the word at 40 holds the same two bytes swapped: 0x0001
  // at 44 needs 0x0100 at 40. The cast drops the bits shifted above 16, without which a capability
  // with a high byte could not match.
  const bool twoPlus = (capability & 1) != 0 &&
                       swappedCopy == static_cast<uint16_t>(capability >> 8 | capability << 8);
  if (twoPlus) {
    if (defaults.originZone == 0) defaults.originZone = Le16(header, 46);
    if (defaults.destinationZone == 0) defaults.destinationZone = Le16(header, 48);
    defaults.originPoint = Le16(header, 50);
    defaults.destinationPoint = Le16(header, 52);
  } else if (Le16(header, 16) == 2) {  // 2.2: the subversion where 2 has the baud rate
    defaults.originPoint = Le16(header, 4);
    defaults.destinationPoint = Le16(header, 6);
  }
  return defaults;
}

// The NUL-ended string at offset of bytes, at most limit bytes with its
// NUL; false when no NUL ends it in time. offset moves past its NUL.
bool TakeString(std::string_view bytes, size_t& offset, size_t limit, std::string_view& value) {
  // The min keeps substr from throwing when offset lies past the end.
  const std::string_view field = bytes.substr(std::min(offset, bytes.size()), limit);
  const size_t nul = field.find('\0');
  if (nul == std::string_view::npos) return false;
  value = field.substr(0, nul);
  offset += nul + 1;
  return true;
}

class PacketWalk {
 public:
  PacketWalk(StoreFile& packet, std::string_view name, StoreRendering& out, StoreDamage& damage)
      : packet_(packet), name_(name), out_(out), damage_(damage) {}

  void Run() {
    defaults_ = DefaultsOf(packet_.Read(0, kHeaderBytes));
    uint64_t offset = kHeaderBytes;
    while (!out_.Stopped() && Message(offset)) {
    }
  }

 private:
  void Damaged(const std::string& what) {
    damage_.Note("packet " + std::string(name_) + " " + what);
  }

  // Renders the message at offset and moves offset past it; false at the
  // end mark or where the packet cannot be read on.
  bool Message(uint64_t& offset) {
    const std::string_view type = packet_.Read(offset, 2);
    if (type.size() < 2) {
      Damaged("ends without its end mark");
      return false;
    }
    if (Le16(type, 0) == 0) return false;
    if (Le16(type, 0) != kMessageType) {
      Damaged("has no message at offset " + std::to_string(offset) + "; the rest is not read");
      return false;
    }
    const uint64_t number = out_.Messages() + 1;
    // Copied, because to, from and subject point into it and must outlive the Find and Read of the
    // text, which may refill the window.
    std::string head(packet_.Read(offset, kMessageHeadBytes));
    std::string_view to, from, subject;
    // For the strings "Bob", "Ann" and "Hi", at goes 34, 38, 42, 45, so the text starts 45 bytes
    // into the message.
    size_t at = kNamesOffset;
    if (!TakeString(head, at, kToBytes, to) || !TakeString(head, at, kFromBytes, from) ||
        !TakeString(head, at, kSubjectBytes, subject)) {
      Damaged(head.size() < kMessageHeadBytes
                  ? "ends inside the header of message " + std::to_string(number)
                  : "has a broken header at message " + std::to_string(number) +
                        "; the rest is not read");
      return false;
    }
    const uint64_t textStart = offset + at;
    // Find reads through the same window, so it has to come before the Read whose view Render
    // uses. It gives the file's size when there is no NUL; a NUL in the last byte is at size - 1,
    // so a whole message is not taken for a cut one.
    const uint64_t textEnd = packet_.Find(textStart, '\0');
    const bool cut = textEnd == packet_.Size();
    const std::string_view text = packet_.Read(textStart, textEnd - textStart);
    Render(head, from, to, subject, text, number);
    if (cut) {
      Damaged("ends inside message " + std::to_string(number) +
              "; its text is shown as far as it goes");
      return false;
    }
    offset = textEnd + 1;
    return true;
  }

  void Render(std::string_view head, std::string_view from, std::string_view to,
              std::string_view subject, std::string_view text, uint64_t number) {
    FidoAddress origin{defaults_.originZone, Le16(head, 6), Le16(head, 2), defaults_.originPoint};
    FidoAddress destination{defaults_.destinationZone, Le16(head, 8), Le16(head, 4),
                            defaults_.destinationPoint};
    ApplyAddressKludges(text, origin, destination);
    const std::string originText = origin.Text();
    const std::string destinationText = destination.Text();
    MessageHeading heading;
    heading.area = EchoArea(text);
    heading.number = number;
    heading.from = from;
    heading.origin = originText;
    heading.to = to;
    heading.destination = destinationText;
    heading.subject = subject;
    heading.date = FixedString(head, kDateOffset, kDateBytes);
    out_.Begin(heading);
    out_.Text(text);
    out_.End();
  }

  StoreFile& packet_;
  std::string_view name_;
  StoreRendering& out_;
  StoreDamage& damage_;
  PacketDefaults defaults_;
};

}  // namespace

bool IsPacket(std::string_view head) {
  if (head.size() < kHeaderBytes + 2 || Le16(head, 18) != kPacketType) return false;
  const uint16_t firstType = Le16(head, kHeaderBytes);
  // A packet without messages: the end mark follows the header directly, 60 bytes in all.
  if (firstType == 0) return true;
  return firstType == kMessageType &&
         head.substr(kHeaderBytes + kDateOffset, kDateBytes).find('\0') != std::string_view::npos;
}

void ReadPacket(StoreFile& packet, std::string_view name, StoreRendering& out,
                StoreDamage& damage) {
  PacketWalk(packet, name, out, damage).Run();
}

}  // namespace tamrix
