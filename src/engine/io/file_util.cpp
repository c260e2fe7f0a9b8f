#include "engine/io/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// A folder with this many distinct damaged copies has a problem no further copy will help with.
constexpr int kMaxAsideCopies = 10000;
constexpr std::string_view kTempInfix = ".tmp-";
// What mkstemp puts in place of "XXXXXX".
constexpr size_t kTempRandomLength = 6;
// WriteAside stages its copy under this name before linking it into place.
constexpr std::string_view kAsideStaging = "new";

bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Writes `contents` into a new temporary file beside `target` (mode 0600, fsynced). Returns its
// path, empty on failure (nothing is left behind then).
std::filesystem::path WriteTemp(const std::filesystem::path& target, std::string_view contents) {
    std::string name = (FolderOf(target) / (target.filename().string() + std::string(kTempInfix) +
                                            std::string(kTempRandomLength, 'X')))
                           .string();
    int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    bool ok = ::fchmod(fd, kOwnerOnly) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(name.c_str());
        errno = error;  // the caller may report why
        return {};
    }
    return name;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True when the regular file `path` holds exactly `contents`.
bool SameContents(const std::filesystem::path& path, std::string_view contents) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    if (std::filesystem::file_size(path, error) != contents.size() || error) return false;
    FileRead read = ReadFileBounded(path);
    return read.ok() && read.bytes == contents;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileRead read = ReadFileBounded(path);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temp = WriteTemp(path, contents);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;  // the caller may report why
        return false;
    }
    return SyncFolder(FolderOf(path));
}

bool IsTemporaryOf(std::string_view fileName, std::string_view target) {
    if (fileName.size() != target.size() + kTempInfix.size() + kTempRandomLength) return false;
    if (fileName.substr(0, target.size()) != target) return false;
    if (fileName.substr(target.size(), kTempInfix.size()) != kTempInfix) return false;
    for (char c : fileName.substr(target.size() + kTempInfix.size())) {
        if (!IsAlnum(c)) return false;
    }
    return true;
}

size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                              std::span<const std::string_view> targets) {
    constexpr std::string_view kAsideInfix = ".damaged-";
    auto isOurs = [&](std::string_view name) {
        for (std::string_view target : targets) {
            if (IsTemporaryOf(name, target)) return true;
        }
        // "<stem>.damaged-new.tmp-XXXXXX", whatever the stem.
        const size_t tail =
            kAsideInfix.size() + kAsideStaging.size() + kTempInfix.size() + kTempRandomLength;
        if (name.size() <= tail) return false;
        const std::string_view staged =
            name.substr(0, name.size() - kTempInfix.size() - kTempRandomLength);
        return staged.ends_with(std::string(kAsideInfix) + std::string(kAsideStaging)) &&
               IsTemporaryOf(name, staged);
    };
    size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // symlink_status: a link named like a temporary is not ours to follow.
        if (!isOurs(name) || !std::filesystem::is_regular_file(it->symlink_status())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) SyncFolder(folder);
    return removed;
}

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& folder,
                                                std::string_view stem, std::string_view suffix,
                                                std::string_view contents) {
    const std::string prefix = std::string(stem) + ".damaged-";
    auto candidate = [&](int n) {
        return folder / (prefix + std::to_string(n) + std::string(suffix));
    };
    // Every copy already kept, in whatever order the folder lists them; a copy removed by hand
    // leaves a gap that the next new copy fills.
    std::vector<bool> taken(kMaxAsideCopies + 1, false);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const std::string_view digits = std::string_view(name).substr(
            prefix.size(), name.size() - prefix.size() - suffix.size());
        int n = 0;
        auto [end_, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec != std::errc() || end_ != digits.data() + digits.size() || n < 1 ||
            n > kMaxAsideCopies || digits.front() == '0')
            continue;
        taken[static_cast<size_t>(n)] = true;
        if (SameContents(it->path(), contents)) return it->path();
    }
    int firstFree = 0;
    for (int n = 1; n <= kMaxAsideCopies && firstFree == 0; ++n) {
        if (!taken[static_cast<size_t>(n)]) firstFree = n;
    }
    if (firstFree == 0) return std::nullopt;

    std::filesystem::path temp =
        WriteTemp(folder / (prefix + std::string(kAsideStaging)), contents);
    if (temp.empty()) return std::nullopt;
    // link() fails when the name exists, so a copy already kept is never replaced, and the copy
    // appears whole or not at all.
    std::optional<std::filesystem::path> kept;
    for (int n = firstFree; n <= kMaxAsideCopies; ++n) {
        std::filesystem::path path = candidate(n);
        if (::link(temp.c_str(), path.c_str()) == 0) {
            kept = path;
            break;
        }
        if (errno != EEXIST) break;
    }
    ::unlink(temp.c_str());
    if (kept && !SyncFolder(folder)) return std::nullopt;
    return kept;
}

std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return WriteAside(FolderOf(file), file.filename().string(), "", *bytes);
}

}  // namespace engine
