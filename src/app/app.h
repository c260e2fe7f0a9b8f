#pragma once
namespace auraduel::app {
// Parses the command line and runs the program; returns the process exit code.
int Main(int argc, char** argv);
}  // namespace auraduel::app
