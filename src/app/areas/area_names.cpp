/*
 * Makes the list of areas from the names given: a folder is opened up one level deep into the
 * files and stores it holds, and any other name becomes one area as it stands. What cannot be
 * opened is listed all the same, with the system's reason in refusal. Names keep the order given,
 * while the entries of a folder are sorted.
 */
#include "app/areas/area_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "input/stores/store_detector.h"
#include "platform/unique_fd.h"

namespace tamrix {
namespace {

bool IsFolder(const std::string& name) {
  // stat follows links, so a link to a folder counts as one. A name that does not exist is no
  // folder and goes on to Probe, which records why.
  struct stat st{};
  return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size of a file that can be opened for reading, or why it cannot.
AreaName Probe(std::string path, std::string shown, bool inFolder) {
  AreaName area{std::move(path), std::move(shown), 0, inFolder, {}};
  if (area.path == "-") return area;
  // Without O_NONBLOCK, opening a named pipe would wait until something writes to it.
  const UniqueFd fd(open(area.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st{};
  if (!fd || fstat(fd.get(), &st) != 0) {
    area.refusal = std::strerror(errno);
  } else {
    area.bytes = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  }
  return area;
}

// The entries of a folder, in name order, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& folder, std::string& refusal) {
  std::vector<std::string> entries;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    refusal = std::strerror(errno);
    return entries;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  closedir(dir);
  // readdir promises no order. The sort is by bytes, so "B" comes before "a".
  std::sort(entries.begin(), entries.end());
  return entries;
}

void AddFolder(const std::string& folder, std::vector<AreaName>& areas) {
  std::string refusal;
  const std::vector<std::string> entries = FolderEntries(folder, refusal);
  // An empty folder has no refusal and adds nothing; one that cannot be read adds a single line
  // with the reason.
  if (!refusal.empty()) {
    areas.push_back({folder, folder, 0, false, refusal});
    return;
  }
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  std::set<std::string> stores;  // the main file of each store listed
  for (const std::string& entry : entries) {
    const std::string path = prefix + entry;
    if (const std::optional<FoundStore> store = FindStore(path)) {
      // Several files of one store lead to the same main file, so the first in name order gives
      // the area its shown name and the others are passed over.
      if (!stores.insert(store->path).second) continue;
      AreaName area = Probe(store->path, entry, false);
      if (store->kind == StoreKind::MessageFolder) area.bytes = 0;
      areas.push_back(std::move(area));
      continue;
    }
    struct stat st{};
    const bool linked = stat(path.c_str(), &st) == 0;
    struct stat own{};
    // lstat looks at the link itself. An entry deleted since the folder was read fails both calls
    // and is left out.
    const bool link = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    // A regular file, or a link that leads nowhere: listed with its reason.
    if ((linked && S_ISREG(st.st_mode)) || (!linked && link)) {
      areas.push_back(Probe(path, entry, true));
    }
  }
}

}  // namespace

bool IsFolderOfAreas(const std::string& name) {
  if (!IsFolder(name)) return false;
  const std::optional<FoundStore> store = FindStore(name);
  // A message folder is one store, so it stays a single area and is not opened up.
  return !store || store->kind != StoreKind::MessageFolder;
}

std::vector<AreaName> ListAreas(const std::vector<std::string>& names) {
  std::vector<AreaName> areas;
  for (const std::string& name : names) {
    if (IsFolderOfAreas(name)) {
      AddFolder(name, areas);
    } else {
      areas.push_back(Probe(name, name, false));
    }
  }
  return areas;
}

}  // namespace tamrix
