/*
 * Walks the .jhr from header to header, rendering each message that is not deleted with the text
 * its fixed part points to in the .jdt. Run expects a header at its offset and searches forward
 * when there is none; Header measures the subfields and returns the offset where they end, which
 * Run takes as the next one. Lengths from the file are checked against the bytes really read, so a
 * wrong one leads to a note and, if need be, a new search.
 */
#include "input/stores/jam_reader.h"

#include <string>

#include "input/stores/message_date.h"
#include "input/stores/store_fields.h"

namespace tamrix {
namespace {

constexpr uint64_t kBaseHeaderBytes = 1024;
constexpr uint64_t kFixedBytes = 76;  // of a message header, before its subfields
constexpr size_t kSubfieldHeadBytes = 8;
constexpr std::string_view kSignature("JAM\0", 4);
// The top bit of the attribute. The subfields of such a message are still checked, since they lead
// to the next header, but nothing is rendered.
constexpr uint32_t kDeleted = 0x80000000;

// Where a header begins: the signature, then revision 1.
constexpr std::string_view kHeaderStart("JAM\0\x01\x00", 6);

enum Subfield : uint16_t {
  kOriginAddress = 0,
  kDestinationAddress = 1,
  kSenderName = 2,
  kReceiverName = 3,
  kMsgId = 4,
  kReplyId = 5,
  kSubject = 6,
  kPid = 7,
  kTrace = 8,
  kEmbeddedBinary = 1000,
  kKludge = 2000,
  kSeenBy = 2001,
  kPath = 2002,
  kFlags = 2003,
  kTimeZone = 2004,
};

struct FixedPart {
  uint32_t subfieldLength;
  uint32_t dateWritten;
  uint32_t number;
  uint32_t attribute;
  uint32_t textOffset;
  uint32_t textLength;
};

// The last field taken ends at 64 + 4 = 68, within the 76 bytes Header has made sure of. The
// values are copied, so they do not depend on the view after further reads.
FixedPart FixedPartOf(std::string_view header) {
  return {Le32(header, 8),  Le32(header, 36), Le32(header, 48),
          Le32(header, 52), Le32(header, 60), Le32(header, 64)};
}

// The kludge name a subfield is written under; none for a subfield that is
// no kludge.
bool KludgeName(uint16_t id, std::string_view& name) {
  switch (id) {
    case kMsgId:
      name = "MSGID: ";
      return true;
    case kReplyId:
      name = "REPLY: ";
      return true;
    case kPid:
      name = "PID: ";
      return true;
    case kTrace:
      name = "Via ";
      return true;
    case kKludge:
      name = "";
      return true;
    case kFlags:
      name = "FLAGS ";
      return true;
    case kTimeZone:
      name = "TZUTC: ";
      return true;
    // Names, addresses and the subject belong to the heading, and SEEN-BY and PATH follow the
    // text, so the kludge pass in Render has to skip them.
    default:
      return false;
  }
}

// data points into the bytes given to Subfields and copies nothing, so it must not outlive them.
struct SubfieldView {
  uint16_t id;
  std::string_view data;
};

// The subfields of one header, walked in their order.
class Subfields {
 public:
  explicit Subfields(std::string_view bytes) : bytes_(bytes) {}

  // The next subfield; false at the end, or where the bytes do not hold a
  // whole one (then broken() is true and at() is where it would begin).
  bool Next(SubfieldView& field) {
    if (at_ == bytes_.size()) return false;
    // A header start in this place means that the stated length took in the next message; without
    // the test its signature would be read as a subfield's id and length.
    if (bytes_.size() - at_ < kSubfieldHeadBytes ||
        bytes_.substr(at_, kHeaderStart.size()) == kHeaderStart) {
      broken_ = true;
      return false;
    }
    const uint32_t length = Le32(bytes_, at_ + 4);
    // At least 8 bytes remain here, so the subtraction cannot wrap: with 20 bytes left, a length
    // of 12 still fits and 13 is broken.
    if (length > bytes_.size() - at_ - kSubfieldHeadBytes) {
      broken_ = true;
      return false;
    }
    field = {Le16(bytes_, at_), bytes_.substr(at_ + kSubfieldHeadBytes, length)};
    // at_ moves only past whole subfields, so after a break it still marks where the bad one
    // begins.
    at_ += kSubfieldHeadBytes + length;
    return true;
  }

  bool broken() const { return broken_; }
  size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool broken_ = false;
};

class JamWalk {
 public:
  JamWalk(StoreFile& jhr, StoreFile* jdt, std::string_view area, StoreRendering& out,
          StoreDamage& damage)
      : jhr_(jhr), jdt_(jdt), area_(area), out_(out), damage_(damage) {}

  void Run() {
    if (jdt_ == nullptr) damage_.Note("the base has no text file (.jdt); the texts are not shown");
    uint64_t offset = kBaseHeaderBytes;
    while (offset < jhr_.Size() && !out_.Stopped()) {
      if (jhr_.Read(offset, kHeaderStart.size()) != kHeaderStart) {
        const uint64_t found = FindHeader(offset);
        damage_.Note("no message header at offset " + std::to_string(offset) + " of the .jhr; " +
                     (found < jhr_.Size() ? std::to_string(found - offset) + " bytes passed over"
                                          : "the rest is not read"));
        // No header begins at offset itself, so found is always greater and the loop moves on,
        // either to a header or to the end of the file.
        offset = found;
        continue;
      }
      offset = Header(offset);
    }
  }

 private:
  // The offset of the first header start from offset on; the file's size
  // for none.
  uint64_t FindHeader(uint64_t offset) {
    for (;;) {
      // Goes from one "J" to the next and compares the full six bytes only there.
      offset = jhr_.Find(offset, kSignature[0]);
      if (offset >= jhr_.Size() || jhr_.Read(offset, kHeaderStart.size()) == kHeaderStart) {
        return offset;
      }
      ++offset;
    }
  }

  // Renders the message whose header is at offset (unless it is deleted)
  // and returns where the next header is expected.
  uint64_t Header(uint64_t offset) {
    const std::string_view fixedBytes = jhr_.Read(offset, kFixedBytes);
    if (fixedBytes.size() < kFixedBytes) {
      damage_.Note("the .jhr ends inside the message header at offset " + std::to_string(offset));
      return jhr_.Size();
    }
    const FixedPart fixed = FixedPartOf(fixedBytes);
    const uint64_t start = offset + kFixedBytes;
    const std::string_view bytes = jhr_.Read(start, fixed.subfieldLength);
    const auto message = [&] { return "message " + std::to_string(fixed.number); };
    // At least kFixedBytes past offset in every case, even when the first subfield is broken, so
    // Run cannot meet the same header twice.
    uint64_t next = start + bytes.size();
    if (bytes.size() < fixed.subfieldLength) {
      damage_.Note(message() + "'s header runs past the end of the .jhr");
    }
    // A first walk that renders nothing finds how far the subfields hold together. Render then
    // gets only that part, and its own walks cannot break.
    Subfields check(bytes);
    SubfieldView field{};
    while (check.Next(field)) {
    }
    if (check.broken()) {
      // The length lies: its subfields end before, or it takes in the next header.
      damage_.Note(message() + "'s header has a subfield length that does not fit");
      // For a header at 1024 that claims 100 subfield bytes of which only the first 60 hold whole
      // subfields, the next is expected at 1024 + 76 + 60 = 1160.
      next = start + check.at();
    }
    if ((fixed.attribute & kDeleted) == 0) Render(fixed, bytes.substr(0, check.at()));
    return next;
  }

  // Walks the subfields three times because the output has a fixed order whatever theirs is: the
  // heading complete at Begin, then the kludges, the text, and the SEEN-BY and PATH lines. Where a
  // heading subfield is repeated, the last one is shown; repeated kludges are all written.
  void Render(const FixedPart& fixed, std::string_view subfields) {
    MessageHeading heading;
    heading.area = area_;
    heading.number = fixed.number;
    SubfieldView field{};
    for (Subfields walk(subfields); walk.Next(field);) {
      switch (field.id) {
        case kOriginAddress:
          heading.origin = field.data;
          break;
        case kDestinationAddress:
          heading.destination = field.data;
          break;
        case kSenderName:
          heading.from = field.data;
          break;
        case kReceiverName:
          heading.to = field.data;
          break;
        case kSubject:
          heading.subject = field.data;
          break;
        default:
          break;
      }
    }
    const std::string date = DateFromSeconds(fixed.dateWritten);
    heading.date = date;
    out_.Begin(heading);
    std::string_view name;
    for (Subfields walk(subfields); walk.Next(field);) {
      if (KludgeName(field.id, name)) out_.Kludge(name, field.data);
    }
    out_.Text(Text(fixed));
    for (Subfields walk(subfields); walk.Next(field);) {
      if (field.id == kSeenBy) out_.Line("SEEN-BY: ", field.data);
      if (field.id == kPath) out_.Line("\x01PATH: ", field.data);
    }
    out_.End();
  }

  // A text cut off by the end of the .jdt is noted and its readable part returned; a length of 0
  // is an empty message and gets no note.
  std::string_view Text(const FixedPart& fixed) {
    if (jdt_ == nullptr || fixed.textLength == 0) return {};
    const std::string_view text = jdt_->Read(fixed.textOffset, fixed.textLength);
    if (text.size() < fixed.textLength) {
      damage_.Note("message " + std::to_string(fixed.number) +
                   (fixed.textOffset >= jdt_->Size() ? "'s text lies beyond the end of the .jdt"
                                                     : "'s text runs past the end of the .jdt"));
    }
    return text;
  }

  StoreFile& jhr_;
  // Null when the base has no text file: Run notes that once, and Text then returns nothing for
  // each message.
  StoreFile* jdt_;
  std::string_view area_;
  StoreRendering& out_;
  StoreDamage& damage_;
};

}  // namespace

// Four bytes suffice for the base header, whereas a message header must show the revision as well.
bool IsJamBase(std::string_view head) { return head.substr(0, kSignature.size()) == kSignature; }

void ReadJamBase(StoreFile& jhr, StoreFile* jdt, std::string_view area, StoreRendering& out,
                 StoreDamage& damage) {
  JamWalk(jhr, jdt, area, out, damage).Run();
}

}  // namespace tamrix
