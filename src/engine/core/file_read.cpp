/*
 * Reads a file into a string through POSIX descriptors and turns each failure into a status with a
 * short reason. ReadFileBounded asks the optional fault hook first, then opens the path, examines
 * the open descriptor and reads in chunks under the cap. Failures are built afresh by Failed, so
 * they carry no partly read bytes.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

ReadFault& Fault() {
    static ReadFault fault;
    return fault;
}

FileRead Failed(FileRead::Status status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

FileRead FromErrno(int error) {
    // ENOTDIR means that a part of the path before the last is not a folder, so nothing can exist
    // below it.
    if (error == ENOENT || error == ENOTDIR) return Failed(FileRead::Status::Missing, "is missing");
    if (error == EISDIR) return Failed(FileRead::Status::IsFolder, "is a folder");
    return Failed(FileRead::Status::Unreadable,
                  std::string("cannot be read: ") + std::strerror(error));
}

std::string TooLargeText(std::uintmax_t maxBytes) {
    // A cap of 67108864 reads as "64 MiB", one of 1000 as "1000 bytes".
    if (maxBytes % (1024u * 1024u) == 0) {
        return "is larger than " + std::to_string(maxBytes / (1024u * 1024u)) + " MiB";
    }
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

void SetReadFault(ReadFault fault) {
    Fault() = std::move(fault);
}

FileRead ReadFileBounded(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    if (Fault()) {
        if (const int error = Fault()(path); error != 0) {
            // Only a file that is there can fail to be read.
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0) return FromErrno(errno);
            return FromErrno(error);
        }
    }
    // Non-blocking only for the open, so that a pipe nobody writes to yet cannot hang it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return FromErrno(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FromErrno(errno);
    // Opening a folder read-only succeeds, so it has to be caught here.
    if (S_ISDIR(info.st_mode)) return Failed(FileRead::Status::IsFolder, "is a folder");
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // With O_NONBLOCK left on, reading a pipe whose writer is still busy would fail with EAGAIN
    // instead of waiting.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return FromErrno(errno);
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Failed(FileRead::Status::TooLarge, TooLargeText(maxBytes));
    }

    FileRead r;
    if (S_ISREG(info.st_mode)) r.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (n == 0) break;
        // Tested before the append, so the string never outgrows the cap. This also stops pipes,
        // devices and files that grew after fstat, whose size the earlier test could not judge;
        // exactly maxBytes still passes.
        if (r.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            return Failed(FileRead::Status::TooLarge, TooLargeText(maxBytes));
        }
        r.bytes.append(buffer, static_cast<size_t>(n));
    }
    r.status = FileRead::Status::Ok;
    return r;
}

}  // namespace engine
