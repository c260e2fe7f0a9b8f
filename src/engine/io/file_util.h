#pragma once
// Whole-file reads and crash-safe writes for the data folder. Every file written here is readable
// by its owner only: the data folder holds the player's progress.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/file_read.h"

namespace engine {

// The whole file as bytes (at most kMaxFileBytes); none when it is missing, too large, or cannot
// be opened or read. ReadFileBounded tells those apart.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash at any moment leaves either the old file or the
// new one, never a mix: a temporary file in the same folder ("<name>.tmp-XXXXXX") is written and
// fsynced, renamed over the target, and the folder is fsynced so the rename itself survives a
// power cut. The file gets mode 0600. Returns false (and leaves the old file alone) on any
// failure, with errno telling why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// True when `fileName` is a temporary of the atomic writer for a file named `target`:
// "<target>.tmp-" and the six letters or digits mkstemp picks.
bool IsTemporaryOf(std::string_view fileName, std::string_view target);

// A process killed between writing a temporary and renaming it leaves the temporary behind, a
// whole copy of what it was writing. Removes from `folder` itself (not its subfolders) the
// regular files that are temporaries of one of `targets`, or of the damaged copies WriteAside
// makes there; nothing else is touched. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                              std::span<const std::string_view> targets);

// Keeps a damaged file's bytes next to where they came from, as
// folder/"<stem>.damaged-<n><suffix>". One copy per distinct content: when a copy with exactly
// these bytes is already there, that copy is the answer and nothing is written (a damaged file
// that stays as it is must not add a copy on every start). Otherwise a new copy takes the lowest
// n >= 1 not taken yet; an existing copy is never overwritten. Returns the copy's path, none on
// failure.
std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& folder,
                                                std::string_view stem, std::string_view suffix,
                                                std::string_view contents);

// WriteAside of the bytes of `file`, into its own folder, named after it
// ("prefs.json" -> "prefs.json.damaged-1").
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file);

}  // namespace engine
