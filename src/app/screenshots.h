#pragma once
// --screenshot FRAME:PATH: the frames of a run to save as pictures. Each is asked of the
// renderer before its frame runs, and written at the end of that frame's render. A screenshot
// the player asked for and did not get is a failure of the run: its path is checked before the
// run starts, and after it every one must have been taken and written.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class RenderSystem;
}

namespace auraduel::app {

class Screenshots {
  public:
    Screenshots(engine::RenderSystem& render, std::vector<std::pair<int64_t, std::string>> shots)
        : render_(render), shots_(std::move(shots)) {}

    // Why a PNG cannot be written at `path` ("the folder x does not exist", "it is a folder",
    // "the folder x is not writable"); empty when it can be tried.
    static std::string CheckPath(const std::string& path);

    // Before frame `frame` (counted from 1) runs.
    void BeginFrame(int64_t frame);
    // A screenshot asked for while the run goes (a UI script's), taken in frame `frame`; it is
    // promised as the planned ones are.
    void TakeNow(int64_t frame, const std::string& path);

    // After a run that played `lastFrame` frames: why a screenshot asked for is missing (never
    // reached, or not written), with how many more are; empty when every one was written.
    // `run` names what ended ("the match", "the game").
    std::string Problem(int64_t lastFrame, const std::string& run = "the match") const;

  private:
    engine::RenderSystem& render_;
    std::vector<std::pair<int64_t, std::string>> shots_;
};

}  // namespace auraduel::app
