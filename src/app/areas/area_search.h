// The search across areas: every area's messages searched for one pattern
// as the S command searches them, several areas at once, each in one read
// that finds its messages and their hits together (see one_pass_hits.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/areas/area_names.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"
#include "platform/code_page.h"
#include "platform/result.h"
#include "platform/worker_group.h"

namespace tamrix {

// The number of messages of the dump or store at path whose text holds
// pattern (folded, as the prompt gives it); nullopt once stopped returned
// true. An error when the area cannot be made ready.
Result<std::optional<int64_t>> CountAreaHits(const std::string& path, const Settings& settings,
                                             std::optional<CodePage> charset,
                                             const std::string& pattern, const AbortPoll& stopped);

// The hits of each of areas (-1 for one not searched: standard input, a
// name that cannot be opened, one that failed), on up to threads worker
// threads from starter, or on the calling thread when none starts. poll is
// asked about once a millisecond meanwhile; nullopt when it reported an
// abort, which stops every search within one message or chunk read.
std::optional<std::vector<int64_t>> SearchAreas(const std::vector<AreaName>& areas,
                                                const Settings& settings,
                                                std::optional<CodePage> charset,
                                                const std::string& pattern, int threads,
                                                const AbortPoll& poll,
                                                const ThreadStarter& starter = StartThread);

}  // namespace tamrix
