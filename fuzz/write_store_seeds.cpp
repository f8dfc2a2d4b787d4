// Writes the seeds of the store readers' fuzz targets: small stores of
// each kind, whole and damaged, made by the tests' own store writer.
//
//   write_store_seeds CORPUS-DIR   (fuzz/corpus; each kind into its target's folder)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "input/store_fixtures.h"
#include "robustness/store_check.h"

namespace {

using tamrix::fixtures::StoreMessage;

// The order matters: main picks messages by index, and the patched frame and header offsets are
// indexed the same way.
std::vector<StoreMessage> EchoMessages() {
  StoreMessage first;
  first.text =
      "AREA:RU.MODEM\r\x01MSGID: 2:5020/1 3a2b1c00\rHello, All!\r--- GoldED\r"
      " * Origin: Somewhere (2:5020/1)\rSEEN-BY: 5020/1 2\r\x01PATH: 5020/1\r";
  // The length of 39 takes in the written NUL and the literal's own terminator; without it the
  // string would end before the first NUL.
  first.control = std::string("\x01MSGID: 2:5020/1 3a2b1c00\x01PID: GoldED\0", 39);
  first.seconds = 826034580;
  first.subfields = {{4, "2:5020/1 3a2b1c00"},
                     {7, "GoldED"},
                     {2000, "CHRS: CP866 2"},
                     {2001, "5020/1 2"},
                     {2002, "5020/1"}};
  StoreMessage second;
  second.from = "\x80\xAD\xA4\xE0\xA5\xA9";
  second.to = "Sergey Petrov";
  second.subject = "Re: Modem";
  // The literal is split after \x01 because F is a hex digit: joined up, \x01F would be read as
  // the single byte 0x1F.
  second.text =
      "AREA:RU.MODEM\r\x01INTL 2:5020/1 2:5020/7\r\x01"
      "FMPT 3\r> Hello\r\rAnswer\r";
  second.deleted = true;
  StoreMessage third;
  // Seven bytes of text and four NULs make 11; the explicit length keeps the padding.
  third.text = std::string("Padded\r\0\0\0\0", 11);
  return {first, second, third};
}

// Binary mode and the explicit size keep carriage returns and NULs as they are. The stream is a
// temporary, so the file is closed when the statement ends.
void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_store_seeds CORPUS-DIR\n");
    return 2;
  }
  namespace fx = tamrix::fixtures;
  const std::filesystem::path corpus = argv[1];
  const std::vector<StoreMessage> messages = EchoMessages();

  const std::string packet = fx::PacketOf(messages);
  Write(corpus / "packet_reader", "echo_packet", packet);
  Write(corpus / "packet_reader", "empty_packet", fx::PacketOf({}));
  Write(corpus / "packet_reader", "cut_packet", packet.substr(0, packet.size() / 2));

  Write(corpus / "stored_message", "echo_message", fx::StoredMessageOf(messages[1]));
  Write(corpus / "stored_message", "cut_message", fx::StoredMessageOf(messages[0]).substr(0, 200));

  const fx::SquishBase squish = fx::SquishOf(messages);
  Write(corpus / "squish_reader", "three_frames", squish.sqd);
  // Each damaged store starts from a copy, so the whole one stays usable for the next seed.
  std::string loop = squish.sqd;
  // Bytes 4 to 7 of a Squish frame hold the offset of the next frame, so the third frame now leads
  // back to the first.
  fx::PutLe32(loop, squish.frames[2] + 4, squish.frames[0]);
  Write(corpus / "squish_reader", "frame_loop", loop);
  std::string free = squish.sqd;
  // The 16-bit frame type lies at byte 24, and 1 marks a free frame. The links still lead through
  // it.
  fx::PutLe16(free, squish.frames[1] + 24, 1);
  Write(corpus / "squish_reader", "free_frame", free);

  const fx::JamBase jam = fx::JamOf(messages);
  Write(corpus / "jam_reader", "three_headers", tamrix::robustness::JamInput(jam.jhr, jam.jdt));
  std::string lying = jam.jhr;
  // Byte 8 of a JAM message header starts its subfield length, which now claims 4000 bytes.
  fx::PutLe32(lying, jam.headers[0] + 8, 4000);
  Write(corpus / "jam_reader", "lying_length", tamrix::robustness::JamInput(lying, jam.jdt));
  // The headers stay whole while half the text bytes go, so text offsets can point past the end.
  Write(corpus / "jam_reader", "cut_texts",
        tamrix::robustness::JamInput(jam.jhr, jam.jdt.substr(0, jam.jdt.size() / 2)));

  const std::string bundle = fx::ZipOf({{"0001.PKT", packet},
                                        {"FILE_ID.DIZ", "not a packet"},
                                        {"0002.PKT", fx::PacketOf({messages[2]})}});
  Write(corpus / "bundle_reader", "two_packets", bundle);
  // A ZIP's central directory stands at its end, so keeping only the first two thirds loses its
  // end record.
  Write(corpus / "bundle_reader", "cut_bundle", bundle.substr(0, bundle.size() * 2 / 3));
  return 0;
}
