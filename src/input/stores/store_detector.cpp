/*
 * Decides what a name stands for and fills in a FoundStore. A folder is judged by its N.MSG files
 * and a regular file by its first bytes; only when those tell nothing does the extension count,
 * and it leads to the main file of the base beside it. A name that does not exist is tried as a
 * base without its extension. Both detours go through FindBase, which checks the content of the
 * file it finds before Found describes it.
 */
#include "input/stores/store_detector.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "input/stores/bundle_reader.h"
#include "input/stores/jam_reader.h"
#include "input/stores/msg_folder_reader.h"
#include "input/stores/packet_reader.h"
#include "input/stores/squish_reader.h"
#include "platform/system_services.h"

namespace tamrix {
namespace {

// The longest head that one of the four tests asks for, so a single read serves them all.
constexpr size_t kHeadBytes =
    std::max({kJamHeadBytes, kSquishHeadBytes, kPacketHeadBytes, kArchiveHeadBytes});

// The folder part of a path with its trailing '/' ("" for none) and the rest.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The name without its last extension.
std::string WithoutExtension(const std::string& name) {
  // A dot in first place starts no extension: ".sqd" stays whole, while "a.b.sqd" gives "a.b".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The kind of base a file other than its main one belongs to: a Squish
// index (.sqi), a JAM base's texts, index or last-read records (.jdt,
// .jdx, .jlr); none for any other name.
std::optional<StoreKind> CompanionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() - dot != 4) return std::nullopt;
  std::string extension = name.substr(dot + 1);
  // Setting bit 0x20 lowers ASCII letters; only "S" and "s" give "s", so no other byte can pass
  // for a letter of these extensions.
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  if (extension == "sqi") return StoreKind::Squish;
  if (extension == "jdt" || extension == "jdx" || extension == "jlr") return StoreKind::Jam;
  return std::nullopt;
}

std::optional<StoreKind> KindOfFile(const std::string& path) {
  std::string head;
  if (!ReadFileStart(path, kHeadBytes, head)) return std::nullopt;
  if (IsJamBase(head)) return StoreKind::Jam;
  if (IsSquishBase(head)) return StoreKind::Squish;
  if (IsPacket(head)) return StoreKind::Packet;
  if (IsArchive(head)) return StoreKind::Bundle;
  return std::nullopt;
}

FoundStore Found(StoreKind kind, const std::string& path) {
  FoundStore store;
  store.kind = kind;
  store.path = path;
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) store.identity = {status.st_dev, status.st_ino};
  const auto [folder, name] = SplitPath(path);
  store.fileName = name;
  if (kind == StoreKind::Squish || kind == StoreKind::Jam) store.area = WithoutExtension(name);
  // area has to be set by now, as the text file's name is built from it.
  if (kind == StoreKind::Jam) store.textPath = FindRegularFileAnyCase(folder, store.area + ".jdt");
  return store;
}

struct MainFile {
  std::string_view extension;
  StoreKind kind;
};
constexpr std::array<MainFile, 2> kMainFiles{
    {{".jhr", StoreKind::Jam}, {".sqd", StoreKind::Squish}}};

// A base named without its extension: NAME.jhr or NAME.sqd in any case,
// the one of kind first.
std::optional<FoundStore> FindBase(const std::string& name, StoreKind kind = StoreKind::Jam) {
  const auto [folder, base] = SplitPath(name);
  if (base.empty()) return std::nullopt;
  std::array<MainFile, 2> order = kMainFiles;
  if (order[0].kind != kind) std::swap(order[0], order[1]);
  for (const MainFile& main : order) {
    const std::string path = FindRegularFileAnyCase(folder, base + std::string(main.extension));
    // A file with the right name but other content is passed over, so a false NAME.jhr does not
    // hide a real NAME.sqd.
    if (!path.empty() && KindOfFile(path) == main.kind) return Found(main.kind, path);
  }
  return std::nullopt;
}

}  // namespace

std::string_view StoreKindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Packet:
      return "packet";
    case StoreKind::Bundle:
      return "mail bundle";
    case StoreKind::MessageFolder:
      return "message folder";
    case StoreKind::Squish:
      return "Squish base";
    case StoreKind::Jam:
      return "JAM base";
  }
  return "";
}

std::optional<FoundStore> FindStore(const std::string& name) {
  struct stat status {};
  if (name.empty() || name == "-") return std::nullopt;
  // Only a missing name is tried as a base; another failure, such as a denied folder, gives none.
  if (stat(name.c_str(), &status) != 0) return errno == ENOENT ? FindBase(name) : std::nullopt;
  if (S_ISDIR(status.st_mode)) {
    if (MessageFilesIn(name).empty()) return std::nullopt;
    FoundStore store = Found(StoreKind::MessageFolder, name);
    if (store.fileName.empty()) store.fileName = name;  // "folder/" names its folder
    return store;
  }
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  if (const std::optional<StoreKind> kind = KindOfFile(name)) return Found(*kind, name);
  const std::optional<StoreKind> companion = CompanionOf(name);
  // For "mail/area.sqi" this looks for area.sqd in mail/, then area.jhr. The whole path can be cut
  // because CompanionOf has matched the extension at its end, so the last dot is the file name's.
  return companion ? FindBase(WithoutExtension(name), *companion) : std::nullopt;
}

}  // namespace tamrix
