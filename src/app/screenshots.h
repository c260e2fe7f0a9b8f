#pragma once
// --screenshot FRAME:PATH: the frames of a run to save as pictures. Each is asked of the
// renderer before its frame runs, and written at the end of that frame's render.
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

    // Before frame `frame` (counted from 1) runs.
    void BeginFrame(int64_t frame);

  private:
    engine::RenderSystem& render_;
    std::vector<std::pair<int64_t, std::string>> shots_;
};

}  // namespace auraduel::app
