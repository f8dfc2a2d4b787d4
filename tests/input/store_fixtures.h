// Small message stores for the tests, written from the byte layouts: a
// packet, a stored-message (N.MSG) file, a Squish base, a JAM base and an
// archive of members.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamrix::fixtures {

struct Address {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
};

// One message as a test gives it, for any kind of store.
struct StoreMessage {
  std::string from = "Sergey Petrov";
  std::string to = "All";
  std::string subject = "Modem";
  std::string date = "05 Mar 96  14:03:00";  // packets, N.MSG, Squish's string
  uint32_t dosDate = 0;                      // Squish's binary date (used when date is empty)
  uint32_t seconds = 0;                      // JAM's date written
  Address origin{2, 5020, 1, 0};
  Address destination{2, 5020, 2, 0};
  std::string text = "Hello, All!\r";
  std::string control;  // Squish: the control information ("\x01MSGID: ...")
  // JAM: subfields besides the names, addresses and subject, in order.
  // A JAM base writes the addresses as these texts (none when empty).
  std::vector<std::pair<uint16_t, std::string>> subfields;
  std::string jamOrigin = "2:5020/1";
  std::string jamDestination = "2:5020/2";
  uint32_t number = 0;   // JAM's message number (0: its place, from 1)
  bool deleted = false;  // JAM
};

// Writes the little-endian value at offset (which must lie in bytes).
void PutLe16(std::string& bytes, size_t offset, uint16_t value);
void PutLe32(std::string& bytes, size_t offset, uint32_t value);

// A packet of type 2+ from 2:5020/1.0 to 2:5020/2.0, with its end mark.
std::string PacketOf(const std::vector<StoreMessage>& messages);
inline constexpr size_t kPacketHeaderBytes = 58;

// One N.MSG file.
std::string StoredMessageOf(const StoreMessage& message);

// A Squish base: the frames one after another from offset 256, chained in
// order; frame k (from 0) starts at frames[k].
struct SquishBase {
  std::string sqd;
  std::string sqi;
  std::vector<uint32_t> frames;
};
SquishBase SquishOf(const std::vector<StoreMessage>& messages);
inline constexpr size_t kSquishFrameHeaderBytes = 28;

// A JAM base; headers[k] is the offset of message k's header in .jhr.
struct JamBase {
  std::string jhr;
  std::string jdt;
  std::string jdx;
  std::vector<uint32_t> headers;
};
JamBase JamOf(const std::vector<StoreMessage>& messages);
inline constexpr size_t kJamFixedBytes = 76;

// A ZIP archive of the members (name, bytes), in order.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace tamrix::fixtures
