/*
 * Hands the command line to RunProgram and returns its exit status.
 */
#include "app/program.h"

int main(int argc, char** argv) { return tamrix::RunProgram(argc, argv); }
