// The program's entry: the command line, the settings, the message file,
// the terminal and one run of the viewer.
#pragma once

namespace tamrix {

// The exit statuses of the program.
inline constexpr int kExitSuccess = 0;  // a run the user ended, the help, the version
inline constexpr int kExitFailure = 1;  // the file or the terminal cannot be used
inline constexpr int kExitUsage = 2;    // a command line without a file or with a bad option

// Runs the program; the result is its exit status.
int RunProgram(int argc, char** argv);

}  // namespace tamrix
