#pragma once
// The first picture of a window: the game's name and a progress bar on a dark ground, shown
// before the art is painted (which takes a second or two), so the window never stands black
// and the player sees the start move. While the art is painted it draws and presents a frame
// itself whenever the bar moves noticeably (Show); once the game's frames run it is drawn with
// them, stays over the boot's first frames (which have nothing to show) and fades out over the
// game's own loading cover once that covers the picture (Follow). It goes when destroyed.
//
//   LoadingPicture loading(media);
//   ArtLibrary::Instance().progress = [&](float done) { loading.Show(done * 0.8f); };
//   ... every game frame: if (!loading.Follow(coverUp, dt)) { the picture is gone }
#include <chrono>

namespace engine {
class CanvasGroup;
class Runtime;
class GameObject;
class UIImage;
}  // namespace engine

namespace auraduel::app {

class Media;

class LoadingPicture {
  public:
    // Kept across scene loads (the boot scene comes in under it).
    LoadingPicture(engine::Runtime& runtime, Media& media);
    ~LoadingPicture();
    LoadingPicture(const LoadingPicture&) = delete;
    LoadingPicture& operator=(const LoadingPicture&) = delete;

    // Moves the bar to `done` (0..1) and draws the picture when it moved by a step or more.
    void Show(float done);
    // One game frame: the bar creeps on towards full while the boot runs; once `covered` (the
    // game's cover is opaque under it) the picture fades out, and goes at once when the cover
    // leaves before the fade is done. False when it has gone.
    bool Follow(bool covered, float dt);
    int framesShown() const { return frames_; }
    // The time of the first picture on the steady clock.
    std::chrono::steady_clock::time_point firstShownAt() const { return firstShownAt_; }

  private:
    void Draw();

    Media& media_;
    engine::GameObject* root_ = nullptr;
    engine::UIImage* fill_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
    float shown_ = -1.0f;
    bool coverSeen_ = false;
    int frames_ = 0;
    std::chrono::steady_clock::time_point firstShownAt_;
};

}  // namespace auraduel::app
