#pragma once
// Plays an input script as a source. Frame numbers count from the source's first Sample: the
// first frame it is sampled in is frame 0, whenever it was added. After the last frame nothing
// is held (or, for a looping script, it starts over). Playback is a pure function of the script
// and the number of frames sampled, so the same script always gives the same reads.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_source.h"

namespace engine {

class ScriptedInputSource : public InputSource {
  public:
    explicit ScriptedInputSource(InputScript script) : script_(std::move(script)) {}

    void Bind(const InputLayout& layout) override;
    void Sample(InputFrame& frame) override;

    // The script frame the next Sample plays (counts past Length for a script that does not
    // loop).
    std::int64_t NextFrame() const { return next_; }
    // True once every frame of a non-looping script has played.
    bool Finished() const { return !script_.Loops() && next_ >= script_.Length(); }
    // Plays from frame 0 again.
    void Restart() { next_ = 0; }
    const InputScript& Script() const { return script_; }

  private:
    void ReportUnresolved();

    InputScript script_;
    std::int64_t next_ = 0;
    // Script-local name index -> service id, refreshed by Bind.
    std::vector<ButtonId> buttons_;
    std::vector<AxisId> axes_;
    // Per-frame scratch for axes: later lines override earlier ones on the same frame.
    std::vector<float> axisValue_;
    std::vector<std::uint8_t> axisSet_;
    bool unresolvedPending_ = false;
    std::vector<std::string> reported_;
};

}  // namespace engine
