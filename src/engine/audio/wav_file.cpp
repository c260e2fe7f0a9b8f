/*
 * Builds a whole WAV file in memory, header first and then the samples, and writes it out in one
 * go. The small Put helpers append each field in the low-byte-first order the format uses,
 * whatever the machine's own order.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without the terminator, so a tag has to be at least that long.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& file, std::string& error) {
    const uint16_t channels = static_cast<uint16_t>(clip.channels());
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the remaining 36 header bytes and the data.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip.samples()) {
        // Clamping first keeps the value within 16 bits. Full scale is symmetric, so -1 becomes
        // -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutU16(out, static_cast<uint16_t>(v));
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
