#pragma once
// Whole-file reads and crash-safe writes for the data folder. Every file written here is readable
// by its owner only: the data folder holds the player's progress.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash at any moment leaves either the old file or the
// new one, never a mix: a temporary file in the same folder is written and fsynced, renamed over
// the target, and the folder is fsynced so the rename itself survives a power cut. The file gets
// mode 0600. Returns false (and leaves the old file alone) on any failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// Keeps a damaged file's bytes next to where they came from, as
// folder/"<stem>.damaged-<n><suffix>" with the lowest n >= 1 not taken yet. An existing copy is
// never overwritten. Returns the new file's path, none on failure.
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& folder,
                                                std::string_view stem, std::string_view suffix,
                                                std::string_view contents);

// WriteAside of the bytes of `file`, into its own folder, named after it
// ("prefs.json" -> "prefs.json.damaged-1").
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file);

}  // namespace engine
