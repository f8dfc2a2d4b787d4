// The areas a command line names: each file named, and each dump or
// message store in a folder named, in name order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrix {

struct AreaName {
  std::string path;   // as it is opened ("-" for standard input)
  std::string shown;  // as the list shows it: the name given, or the name in its folder
  uint64_t bytes = 0;  // the file's size (the main file's, for a store)
  // Found in a folder: dropped from the list once it turns out to hold no dump.
  bool inFolder = false;
  // Why it cannot be opened; empty when it can.
  std::string refusal;
};

// A folder that is not a folder of N.MSG files, which is one area itself.
bool IsFolderOfAreas(const std::string& name);

// The areas of names, in their order: a folder stands for its regular
// files (symbolic links followed) and the message stores in it, in name
// order, each store once however many files it has. A name that cannot
// be opened is an area with its refusal.
std::vector<AreaName> ListAreas(const std::vector<std::string>& names);

}  // namespace tamrix
