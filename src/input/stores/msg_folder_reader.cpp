/*
 * Lists the numbered message files of a folder in numeric order, then opens each and renders its
 * fixed-width header and the text behind it. The addresses come from binary fields and are
 * corrected by the text's kludges before the heading is begun. A file that cannot be opened, is
 * not regular or is too short is noted as damage, and the next one is tried.
 */
#include "input/stores/msg_folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "input/stores/fido_address.h"
#include "input/stores/store_fields.h"
#include "platform/unique_fd.h"

namespace tamrix {
namespace {

constexpr size_t kHeaderBytes = 190;

// N of a name "N.MSG" in any letter case; false for any other name.
bool MessageNumberOf(std::string_view name, uint64_t& number) {
  constexpr std::string_view kExtension = ".msg";
  // Refuses a bare ".msg", which has no number, and keeps the subtraction below from wrapping.
  if (name.size() <= kExtension.size()) return false;
  const std::string_view digits = name.substr(0, name.size() - kExtension.size());
  const std::string_view extension = name.substr(digits.size());
  for (size_t k = 0; k < kExtension.size(); ++k) {
    // Setting bit 0x20 makes an ASCII capital small, and the dot has that bit already, so ".MSG"
    // and ".Msg" both match.
    if ((extension[k] | 0x20) != kExtension[k]) return false;
  }
  number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    // Too large a number stays at the maximum instead of wrapping. After 1844674407370955161 a
    // digit 5 gives exactly that maximum, while a 6 would pass it and is caught before the
    // multiplication.
    number = number > (kMost - digit) / 10 ? kMost : number * 10 + digit;
  }
  return true;
}

}  // namespace

std::vector<NumberedMessageFile> MessageFilesIn(const std::string& folder) {
  std::vector<NumberedMessageFile> files;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return files;
  while (const dirent* entry = readdir(listing)) {
    NumberedMessageFile file;
    if (MessageNumberOf(entry->d_name, file.number)) {
      file.name = entry->d_name;
      files.push_back(std::move(file));
    }
  }
  closedir(listing);
  std::sort(files.begin(), files.end(),
            [](const NumberedMessageFile& a, const NumberedMessageFile& b) {
              // Names such as "1.msg" and "01.msg" share a number; comparing the names then keeps
              // the order independent of readdir's.
              return a.number != b.number ? a.number < b.number : a.name < b.name;
            });
  return files;
}

void ReadStoredMessage(StoreFile& file, uint64_t number, std::string_view name, StoreRendering& out,
                       StoreDamage& damage) {
  const std::string_view bytes = file.Read(0, file.Size());
  // This one check covers the fixed offsets below, the last of which ends at 182 + 2 = 184.
  if (bytes.size() < kHeaderBytes) {
    damage.Note(std::string(name) + " is shorter than a message header");
    return;
  }
  const std::string_view text = bytes.substr(kHeaderBytes);
  // The parts of the two addresses are interleaved in the header, so the offsets do not ascend;
  // each list follows the member order zone, net, node, point.
  FidoAddress origin{Le16(bytes, 178), Le16(bytes, 172), Le16(bytes, 168), Le16(bytes, 182)};
  FidoAddress destination{Le16(bytes, 176), Le16(bytes, 174), Le16(bytes, 166), Le16(bytes, 180)};
  ApplyAddressKludges(UpToNul(text), origin, destination);
  const std::string originText = origin.Text();
  const std::string destinationText = destination.Text();
  MessageHeading heading;
  heading.area = EchoArea(text);
  heading.number = number;
  heading.from = FixedString(bytes, 0, 36);
  heading.origin = originText;
  heading.to = FixedString(bytes, 36, 36);
  heading.destination = destinationText;
  heading.subject = FixedString(bytes, 72, 72);
  heading.date = FixedString(bytes, 144, 20);
  out.Begin(heading);
  out.Text(text);
  out.End();
}

void ReadMessageFolder(const std::string& folder, const std::vector<NumberedMessageFile>& files,
                       StoreRendering& out, StoreDamage& damage) {
  for (const NumberedMessageFile& entry : files) {
    if (out.Stopped()) return;
    // Without waiting: a FIFO of that name is no message.
    const UniqueFd fd(open((folder + "/" + entry.name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      damage.Note("cannot read " + entry.name +
                  (fd ? ": not a regular file" : ": " + std::string(std::strerror(errno))));
      continue;
    }
    StoreFile file(fd.get(), static_cast<uint64_t>(status.st_size));
    ReadStoredMessage(file, entry.number, entry.name, out, damage);
    // ReadStoredMessage does not look at the file's error itself, so a failed read is noted here,
    // after whatever was read has been rendered.
    if (file.error()) damage.Note(entry.name + ": " + file.error()->Message());
  }
}

}  // namespace tamrix
