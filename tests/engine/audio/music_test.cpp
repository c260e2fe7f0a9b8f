// Scores: length from tempo and steps, where notes land, held notes, and the seamless loop.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio_test_util.h"
#include "engine/audio/music_score.h"

namespace engine {
namespace {

using namespace audiotest;

// Builds small scores as JSON, parses them, renders them to interleaved stereo and measures where
// sound starts, how loud a stretch is and how long the result runs. The tests share one base score
// with a single track and pattern, and change its instrument, song or pan to bring out one rule at
// a time. A parse error is recorded as a test failure with its message, and the empty result is
// still returned to the caller.
std::optional<music::MusicScore> Parse(const nlohmann::json& j) {
    std::string error;
    auto score = music::ParseMusicScore(j, error);
    EXPECT_TRUE(score) << error;
    return score;
}

// The song names the pattern twice, so lengths cover two passes, and tests that want one pass
// overwrite "song". The zero attack makes a hit loud from its very start, which lets Onset find
// the exact frame.
nlohmann::json OneHitScore(double tempo, int stepsPerBeat, const std::string& row, bool loop) {
    return {{"$type", "MusicScore"},
            {"tempo", tempo},
            {"stepsPerBeat", stepsPerBeat},
            {"loop", loop},
            {"instruments",
             {{"tick",
               {{"duration", 0.05},
                {"layers",
                 {{{"wave", "square"},
                   {"frequency", 1000},
                   {"envelope", {{"attack", 0}, {"release", 0.01}}}}}}}}}},
            {"tracks", {{{"name", "t"}, {"instrument", "tick"}}}},
            {"patterns", {{"p", {{"t", row}}}}},
            {"song", {"p", "p"}}};
}

// First frame whose left sample is louder than `threshold`, from `from` on.
size_t Onset(const std::vector<float>& stereo, size_t from, float threshold = 0.05f) {
    for (size_t f = from; f * 2 < stereo.size(); ++f)
        if (std::fabs(stereo[f * 2]) > threshold) return f;
    // No real frame has this index, so a silent buffer fails a comparison with an expected onset.
    return SIZE_MAX;
}

TEST(Music, LengthComesFromTempoStepsAndSong) {
    // A step lasts 60 / (tempo * stepsPerBeat) seconds: 120 and 4 give 0.125 s, so eight steps
    // played twice take 2 s. The "|" in the second row adds no step.
    struct Case {
        double tempo;
        int stepsPerBeat;
        const char* row;
        double seconds;  // two passes of the pattern
    } cases[] = {
        {120, 4, "x . . . . . . .", 2 * 8 * 0.125},
        {150, 4, "x . . . | . . . .", 2 * 8 * 0.1},
        {90, 2, "x . . .", 2 * 4 * (60.0 / 180)},
        {60, 1, "x . .", 2 * 3 * 1.0},
    };
    for (const Case& c : cases) {
        auto score = Parse(OneHitScore(c.tempo, c.stepsPerBeat, c.row, true));
        ASSERT_TRUE(score);
        EXPECT_NEAR(score->LengthSeconds(), c.seconds, 1e-9);
        const auto stereo = music::RenderMusic(*score, kRate);
        // With the loop on, the buffer is exactly as long as the song, with no tail added.
        // Rounding is needed because lengths such as 60.0 / 180 are not exact in binary.
        EXPECT_EQ(stereo.size() / 2, static_cast<size_t>(std::lround(c.seconds * kRate))) << c.row;
    }
    // The shipped fixture: 8 + 4 steps at 120 bpm, 4 steps per beat.
    auto beat = Fixture("beat");
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->channels(), 2);
    EXPECT_NEAR(beat->length(), 1.5f, 1e-4f);
    EXPECT_LE(Peak(beat->samples()), 1.0f);
}

TEST(Music, NotesStartOnTheirStepsAndHoldsLengthenThem) {
    auto score = Parse(OneHitScore(120, 4, ". . x . . . . X", false));  // steps of 0.125 s
    ASSERT_TRUE(score);
    const auto s = music::RenderMusic(*score, kRate);
    auto at = [](int step) { return static_cast<size_t>(std::lround(step * 0.125 * kRate)); };
    EXPECT_EQ(Onset(s, 0), at(2));
    // Searching from step 3 works because the 0.05 s tick from step 2 is over within its own 0.125
    // s step and cannot be mistaken for the next hit.
    EXPECT_EQ(Onset(s, at(3)), at(7));
    // The second pass begins at step 8, so its hit on step 2 falls on step 10.
    EXPECT_EQ(Onset(s, at(8)), at(10)) << "the second pass";

    // Pitched: "A4 - -" lasts three steps, "A4 . ." one.
    auto held = [&](const char* row) {
        // The instrument is replaced by one with no tail and a 1 ms release, so the sound ends
        // almost exactly where the note's steps end.
        nlohmann::json j = OneHitScore(120, 4, row, false);
        j["instruments"]["tick"] = {{"pitched", true},
                                    {"tail", 0.0},
                                    {"layers",
                                     {{{"wave", "square"},
                                       {"frequency", 440},
                                       {"envelope", {{"attack", 0.001}, {"release", 0.001}}}}}}};
        j["song"] = {"p"};
        auto sc = Parse(j);
        return music::RenderMusic(*sc, kRate);
    };
    const auto longNote = held("A4 - - . . . . .");
    const auto shortNote = held("A4 . . . . . . .");
    // Three steps end at 0.375 s, so this window lies in the third. The short note ends at 0.125
    // s, and its window opens just after that.
    EXPECT_GT(Rms(longNote, 0.26, 0.36, 2), 0.1);
    EXPECT_LT(Rms(shortNote, 0.14, 0.36, 2), 1e-3);
}

TEST(Music, LoopingSongWrapsItsRingingTailIntoTheStart) {
    // A long hit on the last step: with a loop its tail continues at the song's start.
    nlohmann::json j = OneHitScore(120, 4, ". . . x", true);
    // The hit starts at 0.375 s and rings until 0.675 s, but the song ends at 0.5 s. The remaining
    // 0.175 s must wrap and so fills the first 0.1 s measured below.
    j["instruments"]["tick"]["duration"] = 0.3;
    j["song"] = {"p"};
    auto score = Parse(j);
    const auto looped = music::RenderMusic(*score, kRate);
    EXPECT_EQ(looped.size() / 2, static_cast<size_t>(0.5 * kRate));
    EXPECT_GT(Rms(looped, 0.0, 0.1, 2), 0.1) << "the tail wrapped around";
    j["loop"] = false;
    const auto once = music::RenderMusic(*Parse(j), kRate);
    // Without the loop nothing wraps: the start is fully silent and the buffer grows to hold the
    // whole tail.
    EXPECT_EQ(Rms(once, 0.0, 0.1, 2), 0.0);
    EXPECT_EQ(once.size() / 2, static_cast<size_t>(std::lround((0.375 + 0.3) * kRate)));
}

TEST(Music, ChordsAndPanReachBothChannels) {
    nlohmann::json j = OneHitScore(120, 4, "C4+E4+G4 - - -", true);
    j["instruments"]["tick"] = {{"pitched", true},
                                {"layers", {{{"wave", "sine"}, {"frequency", 440}}}}};
    j["tracks"][0]["pan"] = 1.0;  // hard right
    j["song"] = {"p"};
    auto score = Parse(j);
    ASSERT_TRUE(score);
    // The three chord notes sit side by side in one track, and the three dashes stretch each from
    // one step to four.
    ASSERT_EQ(score->patterns[0].tracks[0].size(), 3u);
    EXPECT_EQ(score->patterns[0].tracks[0][1].length, 4);
    const auto s = music::RenderMusic(*score, kRate);
    double left = 0, right = 0;
    for (size_t f = 0; f < s.size() / 2; ++f) {
        left += std::fabs(s[f * 2]);
        right += std::fabs(s[f * 2 + 1]);
    }
    // The bound is relative to the right channel, leaving room for rounding in the pan gains.
    EXPECT_LT(left, 1e-6 * right + 1e-9);
    // Rules out a silent render, which would pass the check above with zero on both sides.
    EXPECT_GT(right, 100);
}

}  // namespace
}  // namespace engine
