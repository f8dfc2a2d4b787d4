// What the machine tells the program: free memory, console text output and
// the program's own directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tamrix {

// The memory still available to the program in bytes (the kernel's
// MemAvailable figure; 0 when it cannot be read).
uint64_t FreeMemory();

// FreeMemory read at most once a second: between reads the last figure.
std::function<uint64_t()> FreeMemoryEverySecond();

// The figure as at most six characters: bytes while it has at most six
// digits, otherwise kilobytes with "K" or megabytes with "M" after it.
std::string FormatFreeMemory(uint64_t bytes);

// Writes all the bytes to a descriptor, again after a signal or a short
// write. False on an error (errno tells it; ENOSPC when nothing more could
// be written). Safe in a signal handler.
bool WriteAll(int fd, std::string_view bytes);
// Writes text to standard error (console output that a redirection of
// standard output does not catch).
void WriteConsole(std::string_view text);
// Writes text to standard output (what the user asked to see: the help).
// False when it could not all be written (errno tells why).
[[nodiscard]] bool WriteOutput(std::string_view text);

// The directory of the running program, with a trailing '/'; empty when the
// platform does not tell it.
std::string ProgramDirectory();

// True when a file system object of that name exists.
bool FileExists(const std::string& name);

// The home directory ($HOME, else the user's entry in the password
// database) without a trailing '/'; empty when neither tells it.
std::string HomeDirectory();

// name with a leading "~/" standing for the home directory; any other name,
// and every name while the home directory is not known, as it is.
std::string ExpandHome(const std::string& name);

// The user's configuration directory: $XDG_CONFIG_HOME when it is an
// absolute path, else the home directory's .config; empty when neither is
// known. No trailing '/'.
std::string ConfigDirectory();

// A regular file named name in directory (given with a trailing '/', or
// empty for the current directory), the name matched in any ASCII letter
// case: the exact name when it is such a file, else the first match in
// byte order. Returns its path (the directory, then the name found), or
// empty for none.
//
// Listing a directory costs about as much an entry as one stat costs a
// spelling of the name, so a directory whose size is above listLimit bytes
// (the size grows with the entries) has the spellings tried in byte order
// instead; the answer is the same either way.
inline constexpr int64_t kListDirectoryLimit = 48 * 1024;
std::string FindRegularFileAnyCase(const std::string& directory, std::string_view name,
                                   int64_t listLimit = kListDirectoryLimit);

// Reads at most maxBytes from the start of the regular file at path into
// contents. False when it is no regular file or cannot be read; never waits
// on a FIFO.
bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& contents);

// True when path names a regular file (a link to one included).
bool IsRegularFile(const std::string& path);

}  // namespace tamrix
