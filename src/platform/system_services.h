// What the machine tells the program: free memory, console text output and
// the program's own directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrix {

// The memory still available to the program in bytes (the kernel's
// MemAvailable figure; 0 when it cannot be read).
uint64_t FreeMemory();

// The figure as at most six characters: bytes while it has at most six
// digits, otherwise kilobytes with "K" or megabytes with "M" after it.
std::string FormatFreeMemory(uint64_t bytes);

// Writes text to standard error (console output that a redirection of
// standard output does not catch).
void WriteConsole(std::string_view text);
// Writes text to standard output (what the user asked to see: the help).
void WriteOutput(std::string_view text);

// The directory of the running program, with a trailing '/'; empty when the
// platform does not tell it.
std::string ProgramDirectory();

// The size of the terminal on standard output (or input); false when
// neither is a terminal.
bool TerminalSize(int& columns, int& rows);

// True when a file system object of that name exists.
bool FileExists(const std::string& name);

// Why name cannot be opened for reading as a regular file, in the system's
// words ("No such file or directory", "Is a directory", "Permission
// denied", "Not a regular file"); empty when it can. Never waits on a FIFO.
std::string RegularFileProblem(const std::string& name);

}  // namespace tamrix
