// Which message store a name stands for, told by the content of its files
// (signatures and header checks), never by the name alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

namespace tamrix {

enum class StoreKind { Packet, Bundle, MessageFolder, Squish, Jam };

// "packet", "mail bundle", "message folder", "Squish base", "JAM base".
std::string_view StoreKindName(StoreKind kind);

struct FoundStore {
  StoreKind kind = StoreKind::Packet;
  // The file the kind was told by (the packet, the bundle, the .sqd, the
  // .jhr), or the folder of N.MSG files.
  std::string path;
  FileIdentity identity;  // of path
  // A JAM base's text file (.jdt, its name in any letter case); empty when
  // the base has none.
  std::string textPath;
  // The last part of path, for the dump's lead line.
  std::string fileName;
  // A Squish or JAM base's name (its file name without the extension),
  // which is the area's; empty for the other kinds.
  std::string area;
};

// The store name stands for: a regular file whose first bytes are a JAM
// base's, a Squish base's, a packet's or an archive's (a bundle); a folder
// holding N.MSG files; or a name that is no file, whose NAME.jhr or
// NAME.sqd (the whole name in any letter case) is such a base, and so is
// one of a base's other files (NAME.sqi, .jdt, .jdx, .jlr). None for
// anything else: a dump, a stream, a folder without N.MSG files, a missing
// name.
std::optional<FoundStore> FindStore(const std::string& name);

}  // namespace tamrix
