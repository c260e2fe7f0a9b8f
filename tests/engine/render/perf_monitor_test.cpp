// The performance monitor: one CSV line per frame with the frame's drawing numbers, the last
// second's mean and worst, the overlay's summary, and a log that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/perf_monitor.h"

namespace engine {
namespace {

TEST(PerfMonitor, LogsEveryFrameAndSummarisesTheLastSecond) {
    const auto path = std::filesystem::temp_directory_path() / "auraduel_perf_monitor_test.csv";
    {
        PerfMonitor perf;
        ASSERT_TRUE(perf.OpenLog(path));
        for (int i = 0; i < 3; ++i) {
            RenderStats s;
            s.drawCalls = 5 + i;
            s.rects = 40;
            s.triangles = 6;
            s.pixels = 1000000;
            s.waitSeconds = 10.0;  // more than the frame took: the frame time stays at zero
            perf.BeginFrame();
            perf.EndFrame(s, 22);
        }
        EXPECT_EQ(perf.frames(), 3u);
        EXPECT_EQ(perf.lastMs(), 0.0) << "waiting for the frame's slot is not work";
        EXPECT_LE(perf.meanMs(), perf.worstMs());
        std::string summary;
        perf.Summary(summary, 4 * 1024 * 1024);
        EXPECT_NE(summary.find("draw calls 7"), std::string::npos) << summary;
        EXPECT_NE(summary.find("sprites 22"), std::string::npos) << summary;
        EXPECT_NE(summary.find("render device 4.0 MB"), std::string::npos) << summary;
#if defined(__linux__)
        EXPECT_GT(PerfMonitor::ResidentBytes(), 1024u * 1024u);
#endif
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("frame,ms,draw_calls,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[3].rfind("3,0.000,7,40,6,22,1000000,0,", 0), 0u) << lines[3];
    std::filesystem::remove(path);
}

TEST(PerfMonitor, ALogThatCannotBeWrittenSaysSo) {
    PerfMonitor perf;
    std::string why;
    EXPECT_FALSE(perf.OpenLog("/nonexistent-folder/frames.csv", &why));
    EXPECT_NE(why.find("/nonexistent-folder/frames.csv"), std::string::npos);
    EXPECT_FALSE(perf.logging());
    perf.BeginFrame();
    perf.EndFrame({}, 0);  // still counts frames
    EXPECT_EQ(perf.frames(), 1u);
}

}  // namespace
}  // namespace engine
