// A folder of stored messages (FTS-0001): files named N.MSG, N a decimal
// number and the name in any letter case, each one message: a 190-byte
// header, then the text up to a NUL or the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/stores/store_damage.h"
#include "input/stores/store_file.h"
#include "input/stores/store_rendering.h"

namespace tamrix {

struct NumberedMessageFile {
  uint64_t number = 0;  // N (the largest number for one of more digits than that holds)
  std::string name;     // the file's name in the folder
};

// The folder's N.MSG entries in number order; none when there are none or
// the folder cannot be listed.
std::vector<NumberedMessageFile> MessageFilesIn(const std::string& folder);

// Renders the bytes of one N.MSG file as message number; the area is the
// one an AREA line at the start of its text names. A file shorter than its
// header is noted as damage under name and not shown.
void ReadStoredMessage(StoreFile& file, uint64_t number, std::string_view name, StoreRendering& out,
                       StoreDamage& damage);

// Renders each of files (from MessageFilesIn) of the folder in turn; a
// file that is no longer there or cannot be read is noted as damage.
void ReadMessageFolder(const std::string& folder, const std::vector<NumberedMessageFile>& files,
                       StoreRendering& out, StoreDamage& damage);

}  // namespace tamrix
