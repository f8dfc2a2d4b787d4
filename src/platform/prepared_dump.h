// A dump made ready to be read: what the input side hands the reader. The
// descriptor reads a CP866 image (the named file itself, or a private copy
// of it decompressed or converted), or the image is held in memory; the
// rest says what it is an image of.
#pragma once

#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_identity.h"
#include "platform/kept_separators.h"
#include "platform/memory_copy.h"
#include "platform/unique_fd.h"

namespace tamrix {

struct PreparedDump {
  UniqueFd descriptor;
  // The image, when it is held in memory (then there is no descriptor).
  std::optional<MemoryCopy> memory;
  // The file the user named (a dump written over must never be this).
  FileIdentity origin;
  // The page the dump is written in.
  CodePage codePage = CodePage::Cp866;
  // The image's lines that hold the separator as the dump has it.
  KeptSeparators keptSeparators;
  // Empty unless the input was cut short: then what was read is viewed
  // and this says what happened.
  std::string damage;
};

}  // namespace tamrix
