#pragma once
// Whole-file reads with a size cap. Every file the program reads (assets, the stored
// preferences, input scripts) goes through here, so that a file far larger than any the game
// writes or ships, or one that never ends (a device, a pipe), is refused instead of filling the
// memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Bigger than any file the game ships or writes by far; a file this large is a mistake, not data.
inline constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

struct FileRead {
    enum class Status {
        Ok,          // `bytes` holds the whole file
        Missing,     // no such file (or a folder on the way is missing)
        IsFolder,    // the path names a folder
        TooLarge,    // more than the cap
        Unreadable,  // it exists but cannot be opened or read (permissions, an I/O error)
    };
    Status status = Status::Missing;
    std::string bytes;
    // A few words for a failure, fit to follow the file's name: "is a folder", "is larger than
    // 64 MiB", "cannot be read: Permission denied". Empty when Ok.
    std::string why;

    bool ok() const { return status == Status::Ok; }
};

// Reads the whole of `path`. Regular files, and also pipes and devices (a script piped in with
// `--input /dev/stdin`), read up to `maxBytes`; one byte more refuses the file. Opening never
// blocks on a pipe without a writer.
FileRead ReadFileBounded(const std::filesystem::path& path,
                         std::uintmax_t maxBytes = kMaxFileBytes);

// Test seam: while set, every read asks `fault` first; a non-zero errno value it returns makes the
// read fail as that error would (`Unreadable`). Tests use it where chmod cannot stop a read (as
// root) or an I/O error cannot be made on demand. Empty restores normal reads.
using ReadFault = std::function<int(const std::filesystem::path&)>;
void SetReadFault(ReadFault fault);

}  // namespace engine
