#pragma once
// What the game asks of the program around it: to quit (the quit question's yes, or a closed
// window). The program loop reads the request once per frame, writes the dirty records and
// ends.
namespace auraduel {

class Application {
  public:
    static void Quit() { quitRequested_ = true; }
    static bool IsQuitRequested() { return quitRequested_; }
    // A new run of the game loop (tests run several in one process).
    static void ResetQuit() { quitRequested_ = false; }

  private:
    static inline bool quitRequested_ = false;
};

}  // namespace auraduel
