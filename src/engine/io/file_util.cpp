#include "engine/io/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// A folder with this many damaged copies has a problem no further copy will help with.
constexpr int kMaxAsideCopies = 10000;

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
    std::string name = (FolderOf(target) / (target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    bool ok = ::fchmod(fd, kOwnerOnly) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temp = WriteTemp(path, contents);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(FolderOf(path));
}

std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& folder,
                                                std::string_view stem, std::string_view suffix,
                                                std::string_view contents) {
    const std::string prefix = std::string(stem) + ".damaged-";
    std::filesystem::path temp = WriteTemp(folder / (prefix + "new"), contents);
    if (temp.empty()) return std::nullopt;
    // link() fails when the name exists, so a copy already kept is never replaced, and the copy
    // appears whole or not at all.
    std::optional<std::filesystem::path> kept;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        std::filesystem::path candidate =
            folder / (prefix + std::to_string(n) + std::string(suffix));
        if (::link(temp.c_str(), candidate.c_str()) == 0) {
            kept = candidate;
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
