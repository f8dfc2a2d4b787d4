/*
 * Recognises an archive by the bytes at its start, then walks its members through libarchive and
 * renders those that are packets. Each regular member is read into memory before it is tested,
 * because the packet reader works on a StoreFile made from its bytes. A failure before the first
 * member comes back as an error, while a later one is noted as damage and keeps what was already
 * rendered.
 */
#include "input/stores/bundle_reader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "input/archive_library.h"
#include "input/stores/packet_reader.h"
#include "input/stores/store_file.h"

namespace tamrix {
namespace {

struct Signature {
  size_t offset;
  std::string_view bytes;
};

// The farthest signature ends at 257 + 5 = 262, which is kArchiveHeadBytes; an entry reaching
// further needs that constant raised too.
constexpr std::array<Signature, 6> kSignatures{{
    {0, std::string_view("PK\x03\x04", 4)},          // ZIP
    {0, std::string_view("PK\x05\x06", 4)},          // an empty ZIP
    {0, std::string_view("7z\xBC\xAF\x27\x1C", 6)},  // 7z
    {0, std::string_view("Rar!\x1A\x07", 6)},        // RAR (4 and 5)
    {0, std::string_view("MSCF", 4)},                // CAB
    {257, std::string_view("ustar", 5)},             // tar
}};

// Serves both as the block size for libarchive's reads of the file and as the step by which a
// member's buffer grows.
constexpr size_t kMemberPiece = 64 * 1024;

struct Member {
  std::string name;
  std::string bytes;
  bool whole = true;
  std::string error;  // why it is not whole
};

class BundleWalk {
 public:
  BundleWalk(const ArchiveLibrary& api, StoreRendering& out, StoreDamage& damage)
      : api_(api), out_(out), damage_(damage) {}

  Result<uint64_t> Run(int fd) {
    const auto release = [this](struct archive* a) { api_.readFree(a); };
    const std::unique_ptr<struct archive, decltype(release)> archive(api_.readNew(), release);
    struct archive* a = archive.get();
    if (a == nullptr) return Error{"cannot read the archive"};
    // The formats have to be enabled before the open, as libarchive chooses among the enabled
    // readers by the content.
    for (const auto support : {api_.supportZip, api_.support7zip, api_.supportRar, api_.supportRar5,
                               api_.supportLha, api_.supportCab, api_.supportTar}) {
      support(a);
    }
    if (api_.readOpenFd(a, fd, kMemberPiece) != ARCHIVE_OK) {
      return Error{"cannot read the archive (" + api_.ErrorOf(a) + ")"};
    }
    uint64_t packets = 0;
    uint64_t members = 0;
    while (!out_.Stopped()) {
      struct archive_entry* entry = nullptr;
      const int status = api_.nextHeader(a, &entry);
      if (status == ARCHIVE_EOF) break;
      // libarchive's failures lie below ARCHIVE_WARN, so an entry that comes with a mere warning
      // is still read.
      if (status < ARCHIVE_WARN) {
        if (members == 0) return Error{"cannot read the archive (" + api_.ErrorOf(a) + ")"};
        damage_.Note("the archive breaks off after member " + std::to_string(members) + " (" +
                     api_.ErrorOf(a) + "); the rest is not read");
        break;
      }
      ++members;
      // Directories and links are passed over but already counted, so the number in the note above
      // is that of headers read.
      if (api_.entryFiletype(entry) != AE_IFREG) continue;
      const Member member = Read(a, entry);
      if (!member.whole) {
        damage_.Note("member " + member.name + " of the archive cannot be read to its end (" +
                     member.error + ")");
      }
      if (!IsPacket(member.bytes)) continue;
      ++packets;
      StoreFile packet(member.bytes);
      ReadPacket(packet, member.name, out_, damage_);
      // A packet cut short is rendered as far as it goes and ends the walk; after a damaged member
      // that is no packet the next header is still tried.
      if (!member.whole) break;
    }
    return packets;
  }

 private:
  Member Read(struct archive* a, struct archive_entry* entry) {
    Member member;
    const char* name = api_.entryPathname(entry);
    member.name = name != nullptr ? name : "?";
    for (;;) {
      const size_t filled = member.bytes.size();
      member.bytes.resize(filled + kMemberPiece);
      const la_ssize_t n = api_.readData(a, member.bytes.data() + filled, kMemberPiece);
      // A negative n counts as 0 here, so a failed read drops the unused piece and keeps the bytes
      // of the reads before it.
      member.bytes.resize(filled + static_cast<size_t>(std::max<la_ssize_t>(n, 0)));
      if (n == 0) break;
      if (n < 0) {
        member.whole = false;
        member.error = api_.ErrorOf(a);
        break;
      }
    }
    return member;
  }

  const ArchiveLibrary& api_;
  StoreRendering& out_;
  StoreDamage& damage_;
};

// LHA's method name at offset 2: "-lh0-" to "-lh7-", or "-lz?-".
bool IsLhaHead(std::string_view head) {
  // substr throws when its start is past the end, so the start is clamped: a one-byte head gives
  // an empty method and no match.
  const std::string_view method = head.substr(std::min<size_t>(2, head.size()), 5);
  return method.size() == 5 && (method.substr(0, 3) == "-lh" || method.substr(0, 3) == "-lz") &&
         method[4] == '-';
}

}  // namespace

bool IsArchive(std::string_view head) {
  if (IsLhaHead(head)) return true;
  for (const Signature& signature : kSignatures) {
    if (head.substr(std::min(signature.offset, head.size()), signature.bytes.size()) ==
        signature.bytes) {
      return true;
    }
  }
  return false;
}

Result<uint64_t> ReadBundle(int fd, StoreRendering& out, StoreDamage& damage) {
  const ArchiveLibrary& api = Libarchive();
  if (!api.failure.empty())
    return Error{"cannot read archives without libarchive (" + api.failure + ")"};
  return BundleWalk(api, out, damage).Run(fd);
}

}  // namespace tamrix
