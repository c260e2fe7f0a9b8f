/*
 * Checks the paths of wanted screenshots, asks the renderer for each one in its frame, and
 * afterwards explains what is missing. CheckPath needs no object and comes before the run,
 * BeginFrame ahead of each frame, and Problem last, when it compares shots_ with the renderer's
 * results. TakeNow adds to the same list, so Problem covers late requests as well.
 */
#include "app/screenshots.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/render/render_system.h"

namespace auraduel::app {
namespace fs = std::filesystem;

std::string Screenshots::CheckPath(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " is not a folder";
    // Creating a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder.string() + " is not writable";
    }
    return {};
}

void Screenshots::BeginFrame(int64_t frame) {
    for (const auto& [at, path] : shots_) {
        if (at == frame) render_.RequestScreenshot(path);  // drawn and saved in its Render phase
    }
}

void Screenshots::TakeNow(int64_t frame, const std::string& path) {
    shots_.emplace_back(frame, path);
    render_.RequestScreenshot(path);
}

std::string Screenshots::Problem(int64_t lastFrame, const std::string& run) const {
    std::vector<std::string> problems;
    const auto& results = render_.screenshotResults();
    for (const auto& [at, path] : shots_) {
        // A shot planned for frame 120 of a run that ended at 100 is reported as not reached,
        // without a search of the results.
        if (at > lastFrame) {
            problems.push_back("the screenshot " + path + " was not taken: " + run +
                               " ended at frame " + std::to_string(lastFrame) + ", before frame " +
                               std::to_string(at));
            continue;
        }
        const bool saved = std::any_of(results.begin(), results.end(), [&](const auto& r) {
            return r.saved && r.path == fs::path(path);
        });
        if (!saved) problems.push_back("the screenshot " + path + " could not be written");
    }
    if (problems.empty()) return {};
    std::string line = problems.front();
    // Three problems give the first one's text and "(and 2 more)".
    if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more)";
    return line;
}

}  // namespace auraduel::app
