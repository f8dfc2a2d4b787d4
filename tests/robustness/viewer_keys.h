// Key streams for runs of the whole viewer: every key the viewer acts on,
// typed text and resizes, drawn from fuzz input bytes or from a seeded
// random generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "robustness/viewer_check.h"

namespace tamrix::robustness {

// One key per byte: 0xFF is a resize to the size the next two bytes give
// (1-140 columns, 1-70 rows), 0xC0 to 0xFE type a character, every other
// byte picks a command or edit key. The bytes must outlive the source.
KeySource FuzzKeys(std::string_view bytes);

// count keys drawn with a fixed seed: commands, bursts of scroll keys, typed
// text (letters, digits, blanks, Cyrillic, control characters, words the
// generated dumps hold) and now and then a resize, tiny and huge sizes
// included, followed a few keys later by one back to columns x rows.
KeySource StormKeys(uint64_t seed, size_t count, int columns, int rows);

}  // namespace tamrix::robustness
