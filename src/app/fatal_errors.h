#pragma once
// The program's last line of defence. Running out of memory, or an exception nothing else caught,
// ends the program with one line on stderr and exit code kExitInternalError, and the stored
// progress is not written: what is in memory may be half-changed, and the copy on disk is the
// last good one.
#include <functional>
#include <ostream>

namespace auraduel::app {

// Exit codes: 0 done; 1 something the user asked for failed (one "auraduel: " line says what);
// 2 the command line was not understood; 3 the program itself failed.
inline constexpr int kExitInternalError = 3;

// From now on a failed allocation writes "auraduel: out of memory" and ends the process at once
// (no unwinding through half-built objects, no save).
void InstallOutOfMemoryHandler();

// Runs `body` and returns its exit code; an exception escaping it is reported on `err` in one
// line and gives kExitInternalError.
int RunGuarded(const std::function<int()>& body, std::ostream& err);

}  // namespace auraduel::app
