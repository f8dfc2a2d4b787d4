/*
 * Builds message stores in memory, byte by byte, so that tests need no sample files. The small
 * append helpers write little-endian numbers, padded fields and subfields, and the builders string
 * them together in layout order, so the order of the calls is the format itself. Squish and JAM
 * builders also return the offsets of their frames or headers, which lets a test damage a chosen
 * field with PutLe16 or PutLe32. Archives are the exception: libarchive writes those into a buffer
 * sized beforehand.
 */
#include "input/store_fixtures.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <cstdlib>

namespace tamrix::fixtures {
namespace {

// Low byte first whatever the host's byte order: 5020 is 0x139C and becomes 9C 13.
void AppendLe16(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

// The first cast keeps the low 16 bits, the shift brings down the high ones: 0xAFAE4453 becomes 53
// 44 AE AF.
void AppendLe32(std::string& bytes, uint32_t value) {
  AppendLe16(bytes, static_cast<uint16_t>(value));
  AppendLe16(bytes, static_cast<uint16_t>(value >> 16));
}

// text NUL-padded (or cut) to size bytes.
std::string Padded(const std::string& text, size_t size) {
  // Text of size characters or more fills the field and leaves no closing NUL. The default date
  // has 19 characters, so its field of 20 ends in one NUL.
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  return field;
}

// Eight bytes in the order Squish wants. Packets and N.MSG files scatter the parts of an address,
// so their builders write each part themselves.
void AppendAddress(std::string& bytes, const Address& address) {
  AppendLe16(bytes, address.zone);
  AppendLe16(bytes, address.net);
  AppendLe16(bytes, address.node);
  AppendLe16(bytes, address.point);
}

// An 8-byte head (id, a zero word, the data's length) and then the data, without padding or a
// closing NUL: "Modem" takes 13 bytes.
void AppendSubfield(std::string& bytes, uint16_t id, const std::string& data) {
  AppendLe16(bytes, id);
  AppendLe16(bytes, 0);
  AppendLe32(bytes, static_cast<uint32_t>(data.size()));
  bytes += data;
}

// Ends the whole test program, since the builders have no way to return an error. Its argument is
// evaluated in every build, unlike that of assert, so calls with side effects can stand inside it.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "cannot write a fixture archive: %s\n", what);
  std::abort();
}

}  // namespace

// Overwrites two bytes in place and never grows the string, so offset + 1 must lie in it too.
void PutLe16(std::string& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

// Overwrites four bytes, so offset + 3 must still lie in the string.
void PutLe32(std::string& bytes, size_t offset, uint32_t value) {
  PutLe16(bytes, offset, static_cast<uint16_t>(value));
  PutLe16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

// Of each address only net and node go into a message; zones and points stand in the packet header
// alone, as fixed values. A test that changes a message's zone or point sees no difference here.
std::string PacketOf(const std::vector<StoreMessage>& messages) {
  std::string bytes;
  AppendLe16(bytes, 1);                                                        // origNode
  AppendLe16(bytes, 2);                                                        // destNode
  // Months count from 0, so 2 is March. The rest is the day and the time 14:03:00, the same moment
  // as the default message date.
  for (const uint16_t part : {1996, 2, 5, 14, 3, 0}) AppendLe16(bytes, part);  // 5 Mar 1996
  AppendLe16(bytes, 0);                                                        // baud
  AppendLe16(bytes, 2);                                                        // packet type
  AppendLe16(bytes, 5020);                                                     // origNet
  AppendLe16(bytes, 5020);                                                     // destNet
  bytes += '\xFE';                                                             // product code
  bytes += '\x01';                                                             // revision
  bytes += Padded("", 8);                                                      // password
  AppendLe16(bytes, 2);                                                        // origZone
  AppendLe16(bytes, 2);                                                        // destZone
  AppendLe16(bytes, 0);                                                        // auxNet
  // The same capability value as the word further down, with its bytes exchanged: this one is
  // stored as 00 01, the other as 01 00. Change both together.
  AppendLe16(bytes, 0x0100);  // capability word, byte-swapped
  bytes += '\0';              // product code, high
  bytes += '\0';              // revision, minor
  AppendLe16(bytes, 0x0001);  // capability word: 2+
  AppendLe16(bytes, 2);       // origZone
  AppendLe16(bytes, 2);       // destZone
  AppendLe16(bytes, 0);       // origPoint
  AppendLe16(bytes, 0);       // destPoint
  AppendLe32(bytes, 0);       // product data
  for (const StoreMessage& m : messages) {
    // Each message opens with the word 2. A reader meets either this or the zero word after the
    // last message, which ends the packet.
    AppendLe16(bytes, 2);
    AppendLe16(bytes, m.origin.node);
    AppendLe16(bytes, m.destination.node);
    AppendLe16(bytes, m.origin.net);
    AppendLe16(bytes, m.destination.net);
    AppendLe16(bytes, 0);  // attribute
    AppendLe16(bytes, 0);  // cost
    bytes += Padded(m.date, 20);
    // The recipient comes before the sender here, the reverse of the other formats, and each
    // string runs to its NUL instead of filling a fixed field.
    bytes += m.to + '\0' + m.from + '\0' + m.subject + '\0' + m.text + '\0';
  }
  AppendLe16(bytes, 0);
  return bytes;
}

// The four text fields take 164 bytes and the 13 words after them 26, so the text starts at offset
// 190 and runs to its NUL. Destination and origin swap places between the node, net, zone and
// point words, so keep the order as it is.
std::string StoredMessageOf(const StoreMessage& m) {
  std::string bytes =
      Padded(m.from, 36) + Padded(m.to, 36) + Padded(m.subject, 72) + Padded(m.date, 20);
  AppendLe16(bytes, 0);  // timesRead
  AppendLe16(bytes, m.destination.node);
  AppendLe16(bytes, m.origin.node);
  AppendLe16(bytes, 0);  // cost
  AppendLe16(bytes, m.origin.net);
  AppendLe16(bytes, m.destination.net);
  AppendLe16(bytes, m.destination.zone);
  AppendLe16(bytes, m.origin.zone);
  AppendLe16(bytes, m.destination.point);
  AppendLe16(bytes, m.origin.point);
  AppendLe16(bytes, 0);  // replyTo
  AppendLe16(bytes, 0);  // attribute
  AppendLe16(bytes, 0);  // nextReply
  return bytes + m.text + '\0';
}

SquishBase SquishOf(const std::vector<StoreMessage>& messages) {
  SquishBase base;
  std::string frames;
  // The first frame follows the base header, which is filled up to 256 bytes below. Both numbers
  // must stay equal or every stored offset is wrong.
  uint32_t offset = 256;
  for (size_t k = 0; k < messages.size(); ++k) {
    const StoreMessage& m = messages[k];
    // The message is built before its frame header, which has to state the length.
    std::string message;
    AppendLe32(message, 0);  // attribute
    message += Padded(m.from, 36) + Padded(m.to, 36) + Padded(m.subject, 72);
    AppendAddress(message, m.origin);
    AppendAddress(message, m.destination);
    AppendLe32(message, m.dosDate);  // written
    AppendLe32(message, m.dosDate);  // arrived
    AppendLe16(message, 0);          // UTC offset
    AppendLe32(message, 0);          // replyTo
    for (int reply = 0; reply < 9; ++reply) AppendLe32(message, 0);
    AppendLe32(message, static_cast<uint32_t>(k + 1));  // unique id
    message += Padded(m.date, 20);
    // Neither part gets a closing NUL; the lengths in the frame header tell them apart. They
    // follow 238 bytes of fixed fields, so the default message with its 12 bytes of text is 250
    // long.
    message += m.control + m.text;
    const auto length = static_cast<uint32_t>(message.size());
    // Where the next frame will start, or 0 to end the chain. With default messages the second
    // frame starts at 256 + 28 + 250 = 534.
    const uint32_t next = k + 1 < messages.size() ? offset + kSquishFrameHeaderBytes + length : 0;
    base.frames.push_back(offset);
    AppendLe32(frames, 0xAFAE4453);
    AppendLe32(frames, next);
    AppendLe32(frames, k == 0 ? 0 : base.frames[k - 1]);
    AppendLe32(frames, length);  // frame length
    AppendLe32(frames, length);  // message length
    AppendLe32(frames, static_cast<uint32_t>(m.control.size()));
    AppendLe16(frames, 0);  // a message frame
    AppendLe16(frames, 0);
    frames += message;
    // One 12-byte index record per message: the frame's offset, the unique id and a zero.
    AppendLe32(base.sqi, offset);
    AppendLe32(base.sqi, static_cast<uint32_t>(k + 1));
    AppendLe32(base.sqi, 0);
    offset = next;
  }
  std::string& h = base.sqd;
  AppendLe16(h, 256);
  AppendLe16(h, 0);
  AppendLe32(h, static_cast<uint32_t>(messages.size()));      // messages
  AppendLe32(h, static_cast<uint32_t>(messages.size()));      // highest number
  AppendLe32(h, 0);                                           // skip_msg
  AppendLe32(h, 0);                                           // high-water mark
  AppendLe32(h, static_cast<uint32_t>(messages.size() + 1));  // next unique id
  h += Padded("AREA", 80);
  // An empty base has no first or last frame, and both links are 0.
  AppendLe32(h, base.frames.empty() ? 0 : base.frames.front());
  AppendLe32(h, base.frames.empty() ? 0 : base.frames.back());
  AppendLe32(h, 0);                                           // first free frame
  AppendLe32(h, 0);                                           // last free frame
  AppendLe32(h, static_cast<uint32_t>(256 + frames.size()));  // end of the file
  AppendLe32(h, 0);                                           // max_msg
  AppendLe16(h, 0);                                           // keep_days
  AppendLe16(h, 28);                                          // frame header size
  // Zeros fill the rest of the header, since the fields above take only 132 bytes.
  h.resize(256, '\0');
  h += frames;
  return base;
}

JamBase JamOf(const std::vector<StoreMessage>& messages) {
  JamBase base;
  std::string& h = base.jhr;
  // The explicit length keeps the NUL, which is the signature's fourth byte; a plain literal would
  // stop before it.
  h = std::string("JAM\0", 4);
  AppendLe32(h, 0);  // created
  AppendLe32(h, 0);  // modification counter
  AppendLe32(h, static_cast<uint32_t>(messages.size()));
  AppendLe32(h, 0);  // password CRC
  AppendLe32(h, 1);  // base message number
  // The first message header starts at 1024, behind the zero-filled base header.
  h.resize(1024, '\0');
  for (size_t k = 0; k < messages.size(); ++k) {
    const StoreMessage& m = messages[k];
    // Collected first, because the fixed part of the header states their total length before they
    // appear.
    std::string subfields;
    if (!m.jamOrigin.empty()) AppendSubfield(subfields, 0, m.jamOrigin);
    if (!m.jamDestination.empty()) AppendSubfield(subfields, 1, m.jamDestination);
    AppendSubfield(subfields, 2, m.from);
    AppendSubfield(subfields, 3, m.to);
    AppendSubfield(subfields, 6, m.subject);
    for (const auto& [id, data] : m.subfields) AppendSubfield(subfields, id, data);
    // Taken before anything is appended, so it is this header's own start. A header is 76 bytes
    // plus its subfields; a default message has 77 bytes of those, which puts the second header at
    // 1024 + 153 = 1177.
    base.headers.push_back(static_cast<uint32_t>(h.size()));
    AppendLe32(base.jdx, 0);
    AppendLe32(base.jdx, static_cast<uint32_t>(h.size()));
    h += std::string("JAM\0", 4);
    AppendLe16(h, 1);  // revision
    AppendLe16(h, 0);
    AppendLe32(h, static_cast<uint32_t>(subfields.size()));
    for (int field = 0; field < 6; ++field) AppendLe32(h, 0);  // times read .. replyNext
    AppendLe32(h, m.seconds);                                  // written
    AppendLe32(h, m.seconds);                                  // received
    AppendLe32(h, m.seconds);                                  // processed
    AppendLe32(h, m.number != 0 ? m.number : static_cast<uint32_t>(k + 1));
    // Deletion only sets the top attribute bit. The message keeps its header, text and index
    // record and still counts in the base header.
    AppendLe32(h, m.deleted ? 0x80000000 : 0);
    AppendLe32(h, 0);  // attribute 2
    // The text is appended to .jdt only at the end of the loop, so the size now is where it will
    // start: 0 for the first message, 12 for the second after a default one.
    AppendLe32(h, static_cast<uint32_t>(base.jdt.size()));
    AppendLe32(h, static_cast<uint32_t>(m.text.size()));
    AppendLe32(h, 0);  // password CRC
    AppendLe32(h, 0);  // cost
    h += subfields;
    base.jdt += m.text;
  }
  return base;
}

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members) {
  // libarchive writes into this buffer and can't enlarge it, so there must be room for the data
  // plus each member's headers and directory entry. If it runs out, Require aborts.
  size_t size = 65536;
  for (const auto& member : members) size += member.second.size() + 512;
  std::string out(size, '\0');
  size_t used = 0;
  struct archive* a = archive_write_new();
  Require(archive_write_set_format_zip(a) == ARCHIVE_OK, "zip format");
  Require(archive_write_open_memory(a, out.data(), out.size(), &used) == ARCHIVE_OK, "open");
  for (const auto& [name, bytes] : members) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_pathname(entry, name.c_str());
    // The size must be set before the header is written, as libarchive takes the member's length
    // from the entry.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    Require(archive_write_header(a, entry) == ARCHIVE_OK, "header");
    Require(
        archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size()),
        "data");
    archive_entry_free(entry);
  }
  // Closing writes the ZIP's central directory. Only then is used final, and the buffer may be cut
  // to it; resizing earlier could move memory libarchive still writes to.
  Require(archive_write_close(a) == ARCHIVE_OK, "close");
  archive_write_free(a);
  out.resize(used);
  return out;
}

}  // namespace tamrix::fixtures
