/*
 * Turns unexpected failures into one line on stderr and exit code 3: a failed allocation ends the
 * process inside the new handler, while an exception escaping the body is caught and becomes the
 * returned code.
 */
#include "app/fatal_errors.h"

#include <unistd.h>

#include <exception>
#include <new>
#include <string>

namespace auraduel::app {
namespace {

[[noreturn]] void OutOfMemory() {
    // Nothing here may allocate: plain write, then leave without running any destructor.
    static constexpr char kLine[] = "auraduel: out of memory\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(kExitInternalError);
}

}  // namespace

void InstallOutOfMemoryHandler() {
    std::set_new_handler(OutOfMemory);
}

int RunGuarded(const std::function<int()>& body, std::ostream& err) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Reached when bad_alloc is thrown without passing through the handler installed above.
        err << "auraduel: out of memory\n";
    } catch (const std::exception& e) {
        err << "auraduel: internal error: " << e.what() << "\n";
    } catch (...) {
        err << "auraduel: internal error of an unknown kind\n";
    }
    err.flush();
    return kExitInternalError;
}

}  // namespace auraduel::app
