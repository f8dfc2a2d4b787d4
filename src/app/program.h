// The program's entry: the argument, the settings, the message file, the
// terminal and one run of the viewer.
#pragma once

namespace tamrix {

// Runs the program; the result is the exit code, always 0.
int RunProgram(int argc, char** argv);

}  // namespace tamrix
