/*
 * Feeds arbitrary bytes to the message-store readers and checks that whatever they render can be
 * loaded again as a dump. Each Check function wraps one reader in a callback, and CheckRendering
 * runs it, collects the rendered text and counts the messages the loader finds in it. Damage noted
 * by a reader is no failure; a mismatch between rendering and loader is.
 */
#include "robustness/store_check.h"

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "input/stores/bundle_reader.h"
#include "input/stores/jam_reader.h"
#include "input/stores/msg_folder_reader.h"
#include "input/stores/packet_reader.h"
#include "input/stores/squish_reader.h"
#include "msgbase/loader.h"
#include "msgbase/message_file.h"
#include "platform/unique_fd.h"
#include "support/memory_source.h"

namespace tamrix::robustness {
namespace {

using Read = std::function<void(StoreRendering&, StoreDamage&)>;

std::string CheckRendering(const Read& read) {
  std::string dump;
  // This sink accepts every piece, so a failing Finish below cannot be blamed on the output.
  StoreRendering out(
      [&dump](std::string_view piece) -> Result<void> {
        dump += piece;
        return {};
      },
      {});
  StoreDamage damage;
  out.Lead("fuzzed store");
  read(out, damage);
  if (!out.Finish()) return "the rendering failed without a failing sink";
  MessageFile file;
  file.Open(std::make_unique<testing::MemorySource>(dump));
  MessageList messages;
  LoadMessages(file, Settings{}, messages, {});
  const uint64_t rendered = out.Messages();
  // The loader makes one entry even from a dump without messages, so 0 rendered messages must give
  // a count of 1.
  if (static_cast<uint64_t>(messages.Count()) != std::max<uint64_t>(rendered, 1)) {
    return "the viewer finds " + std::to_string(messages.Count()) + " messages in " +
           std::to_string(rendered) + " rendered";
  }
  // With nothing rendered, the single entry stands for no message and has no fields to check.
  for (int i = 0; rendered > 0 && i < messages.Count(); ++i) {
    file.Seek(messages.At(i).headerPos);
    // The fields are read one after another from headerPos, so their order matters as well as
    // their presence.
    for (const std::string_view field : {"From:   ", "To:     ", "Subj:   "}) {
      if (file.ReadLine().substr(0, field.size()) != field) {
        return "message " + std::to_string(i + 1) + " has no " + std::string(field) + "line";
      }
    }
  }
  return "";
}

}  // namespace

// Packs two files into one input: the size of jhr in four bytes, lowest first, then both contents.
// A jhr of 300 bytes starts the input with 0x2C, 0x01, 0, 0. CheckJamInput takes this apart again.
std::string JamInput(std::string_view jhr, std::string_view jdt) {
  std::string input(4, '\0');
  for (int k = 0; k < 4; ++k) input[k] = static_cast<char>(jhr.size() >> (8 * k));
  return input + std::string(jhr) + std::string(jdt);
}

std::string CheckPacketInput(std::string_view input, const testing::TempDir&) {
  return CheckRendering([input](StoreRendering& out, StoreDamage& damage) {
    StoreFile packet(input);
    ReadPacket(packet, "FUZZ.PKT", out, damage);
  });
}

std::string CheckStoredMessageInput(std::string_view input, const testing::TempDir&) {
  return CheckRendering([input](StoreRendering& out, StoreDamage& damage) {
    StoreFile message(input);
    ReadStoredMessage(message, 1, "1.MSG", out, damage);
  });
}

std::string CheckSquishInput(std::string_view input, const testing::TempDir&) {
  return CheckRendering([input](StoreRendering& out, StoreDamage& damage) {
    StoreFile sqd(input);
    ReadSquishBase(sqd, "FUZZ", out, damage);
  });
}

std::string CheckJamInput(std::string_view input, const testing::TempDir&) {
  if (input.size() < 4) return "";
  const std::string_view files = input.substr(4);
  uint32_t length = 0;
  // The cast to uint8_t comes first, as a negative char would otherwise set all the higher bits.
  for (int k = 0; k < 4; ++k) length |= uint32_t{static_cast<uint8_t>(input[k])} << (8 * k);
  // A length beyond the remaining bytes gives everything to jhr and leaves jdt empty, so arbitrary
  // length bytes still make a valid split.
  const size_t cut = std::min<size_t>(length, files.size());
  return CheckRendering([&](StoreRendering& out, StoreDamage& damage) {
    StoreFile jhr(files.substr(0, cut));
    StoreFile jdt(files.substr(cut));
    ReadJamBase(jhr, &jdt, "FUZZ", out, damage);
  });
}

// Goes through a real file because ReadBundle takes a descriptor. The descriptor is held outside
// the callback, so it stays open for the whole of CheckRendering.
std::string CheckBundleInput(std::string_view input, const testing::TempDir& scratch) {
  const UniqueFd fd(open(scratch.Write("bundle", input).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return "the bundle could not be written";
  return CheckRendering([&fd](StoreRendering& out, StoreDamage& damage) {
    const Result<uint64_t> packets = ReadBundle(fd.get(), out, damage);
    static_cast<void>(packets);  // an archive libarchive cannot read is an outcome too
  });
}

}  // namespace tamrix::robustness
