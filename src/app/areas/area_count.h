// The figures of one area, taken in one read of it without indexing it:
// how many messages it holds and in which code page. A compressed dump is
// decompressed and a message store rendered on the way, into nothing but
// the count, so that any number of areas can be counted at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/abort_poll.h"
#include "platform/code_page.h"
#include "platform/result.h"
#include "msgbase/settings.h"

namespace tamrix {

struct AreaFigures {
  int64_t messages = 0;
  // The code page the dump is read in ("CP866", "UTF-8"), or the kind of
  // message store ("Squish base").
  std::string page;
  // A file without a separator line in its first 4 MB holds no dump.
  bool dump = true;
};

// Bytes looked at for a separator line before a file is taken for no dump.
inline constexpr uint64_t kDumpProbeBytes = 4 * 1024 * 1024;

// Counts the messages of the dump or store at path as the loader would
// index them (the settings' separator and lead lines, the default layout
// for a store), in the page charset names or else the one detected.
// With probe, a file is read no further once kDumpProbeBytes of it held no
// separator line (dump false then). stopped is asked after every piece
// read; nullopt once it returned true. An error when the file cannot be
// read or decompressed at all.
Result<std::optional<AreaFigures>> CountArea(const std::string& path, const Settings& settings,
                                             std::optional<CodePage> charset, bool probe,
                                             const AbortPoll& stopped);

}  // namespace tamrix
