// Small files the program keeps for the user between runs: a private folder
// made on demand, a file replaced in one step (a reader sees the old
// contents or the new, never a part, even with several writers at once), and
// a file read whole within a size cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tamrix {

// Makes folder and each missing folder above it, mode 0700; success when it
// is there already.
Result<void> MakePrivateFolder(const std::string& folder);

// Writes contents to a new file (mode 0600) in path's folder, flushes it to
// the disk and renames it over path. The folder must exist. On failure the
// new file is removed and path is left as it was.
Result<void> ReplaceFile(const std::string& path, std::string_view contents);

// The whole of path; nullopt when there is no such file (nor its folder). A file larger
// than maxBytes is an error, as is one that cannot be read.
Result<std::optional<std::string>> ReadSmallFile(const std::string& path, size_t maxBytes);

}  // namespace tamrix
