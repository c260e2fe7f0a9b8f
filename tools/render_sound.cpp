// Renders sound and music descriptions to WAV files, for authors to listen to.
//
//   render_sound assets/Audio/Sfx/hit_heavy.json              -> hit_heavy.wav here
//   render_sound Audio/Sfx/hit_heavy out/hit.wav               (a resource path under assets/)
//   render_sound --all assets/Audio/Sfx out/                   (every .json of a folder)
//
// Each clip rendered prints its length, channels, peak and RMS level. Exit code 1 when any
// description could not be read or rendered (the reason is logged).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& what) {
    const fs::path asFile(what);
    if (asFile.extension() == ".json" && fs::exists(asFile)) {
        std::ifstream in(asFile);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
        } catch (const std::exception& e) {
            engine::Log::Error(what + " is not valid JSON: " + e.what());
            return nullptr;
        }
        return engine::AudioClip::FromJson(json, asFile.stem().string());
    }
    return engine::Resources::Instance().Load<engine::AudioClip>(what);
}

bool Render(const std::string& what, const fs::path& out) {
    auto clip = LoadClip(what);
    if (!clip) return false;
    std::string error;
    if (!engine::WriteWav(*clip, out, error)) {
        engine::Log::Error(error);
        return false;
    }
    double sum = 0;
    float peak = 0;
    for (float s : clip->samples()) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::fabs(s));
    }
    const double rms = clip->samples().empty() ? 0 : std::sqrt(sum / clip->samples().size());
    std::printf("%-40s %7.3f s  %s  peak %.3f  rms %.3f  -> %s\n", what.c_str(), clip->length(),
                clip->channels() == 2 ? "stereo" : "mono  ", peak, rms, out.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS_DIR);
    if (args.size() == 3 && args[0] == "--all") {
        const fs::path outDir(args[2]);
        fs::create_directories(outDir);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(args[1]))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        bool ok = true;
        for (const fs::path& f : files)
            ok = Render(f.string(), outDir / (f.stem().string() + ".wav")) && ok;
        return ok ? 0 : 1;
    }
    if (args.empty() || args.size() > 2 || args[0].rfind("--", 0) == 0) {
        std::cerr << "usage: render_sound <description.json | resource path> [out.wav]\n"
                     "       render_sound --all <folder> <out folder>\n";
        return 2;
    }
    const fs::path out =
        args.size() == 2 ? fs::path(args[1]) : fs::path(fs::path(args[0]).stem().string() + ".wav");
    return Render(args[0], out) ? 0 : 1;
}
