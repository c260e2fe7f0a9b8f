#include "engine/input/input_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/game_controls.h"
#include "engine/core/log.h"
#include "engine/input/virtual_pad.h"

namespace engine {
namespace {

// Reads one button over a frame as a letter: 'd' went down, 'h' held since before, 'u' went up,
// '.' idle. Anything else (down and up at once, down without held) shows up as '?'.
char ButtonLetter(const InputService& input, ButtonId id) {
    const bool held = input.GetButton(id);
    const bool down = input.GetButtonDown(id);
    const bool up = input.GetButtonUp(id);
    if (held && down && !up) return 'd';
    if (held && !down && !up) return 'h';
    if (!held && !down && up) return 'u';
    if (!held && !down && !up) return '.';
    return '?';
}

// Drives one pad through a pattern of held ('X') and released ('.') frames and returns the
// letters the service reports, once through ids and once through the name, which must agree.
std::string RunPattern(const std::string& pattern) {
    InputService input;
    ButtonId atk = input.RegisterButton("ATK");
    VirtualPad& pad = input.AddSource<VirtualPad>();
    std::string seen;
    for (char c : pattern) {
        pad.SetButton(atk, c == 'X');
        input.BeginFrame();
        const char byId = ButtonLetter(input, atk);
        const char byName = input.GetButton("ATK") == input.GetButton(atk) &&
                                    input.GetButtonDown("ATK") == input.GetButtonDown(atk) &&
                                    input.GetButtonUp("ATK") == input.GetButtonUp(atk)
                                ? byId
                                : '!';
        seen.push_back(byName);
    }
    return seen;
}

TEST(InputService, PressedHeldAndReleasedAcrossFrames) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"XXXX", "dhhh"},            // down only in the first frame, held after
        {"X.X.", "dudu"},            // re-press after one released frame is a new press
        {".XX..XXX.", ".dhu.dhhu"},  // up exactly once, in the first released frame
        {"X", "d"},                  // held in the very first frame counts as pressed
        {"....", "...."},
    };
    for (const Case& c : cases) EXPECT_EQ(RunPattern(c.pattern), c.expected) << c.pattern;
}

TEST(InputService, ReadsStayTheSameUntilTheNextFrame) {
    InputService input;
    ButtonId atk = input.RegisterButton("ATK");
    AxisId h = input.RegisterAxis("Horizontal");
    VirtualPad& pad = input.AddSource<VirtualPad>();
    pad.Hold(atk);
    pad.SetAxis(h, 0.5f);
    input.BeginFrame();
    // Changing the pad mid-frame must not leak into this frame's reads.
    pad.Release(atk);
    pad.SetAxis(h, -1.0f);
    EXPECT_TRUE(input.GetButtonDown(atk));
    EXPECT_FLOAT_EQ(input.GetAxis(h), 0.5f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp(atk));
    EXPECT_FLOAT_EQ(input.GetAxis(h), -1.0f);
    EXPECT_EQ(input.FrameCount(), 2u);
}

TEST(InputService, CombinesSources) {
    InputService input;
    ButtonId atk = input.RegisterButton("ATK");
    ButtonId block = input.RegisterButton("BLOCK");
    AxisId h = input.RegisterAxis("Horizontal");
    AxisId v = input.RegisterAxis("Vertical");
    VirtualPad& a = input.AddSource<VirtualPad>();
    VirtualPad& b = input.AddSource<VirtualPad>();

    // Held by any source; a second source taking over a held button is no new press.
    a.Hold(atk);
    b.Hold(block);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown(atk));
    EXPECT_TRUE(input.GetButtonDown(block));
    b.Hold(atk);
    a.Release(atk);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton(atk));
    EXPECT_FALSE(input.GetButtonDown(atk));
    EXPECT_FALSE(input.GetButtonUp(atk));

    // Axes: largest magnitude wins whatever its sign; equal magnitudes keep the earlier source.
    struct AxisCase {
        float a, b, expected;
    };
    const AxisCase cases[] = {
        {0.2f, -0.7f, -0.7f},
        {0.9f, -0.3f, 0.9f},
        {0.0f, 0.4f, 0.4f},
        {-1.0f, 1.0f, -1.0f},
        {1.0f, -1.0f, 1.0f},
        {3.0f, -0.5f, 1.0f},  // clamped first
        {std::numeric_limits<float>::quiet_NaN(), 0.25f, 0.25f},
        {std::numeric_limits<float>::infinity(), 0.0f, 1.0f},
    };
    for (const AxisCase& c : cases) {
        a.SetAxis(v, c.a);
        b.SetAxis(v, c.b);
        input.BeginFrame();
        EXPECT_FLOAT_EQ(input.GetAxis(v), c.expected) << c.a << " vs " << c.b;
        EXPECT_FLOAT_EQ(input.GetAxis(h), 0.0f);
    }
}

TEST(InputService, RemovingASourceReleasesWhatOnlyItHeld) {
    InputService input;
    ButtonId atk = input.RegisterButton("ATK");
    ButtonId ki = input.RegisterButton("KI");
    VirtualPad& keep = input.AddSource<VirtualPad>();
    VirtualPad& gone = input.AddSource<VirtualPad>();
    keep.Hold(ki);
    gone.Hold(ki);
    gone.Hold(atk);
    input.BeginFrame();
    EXPECT_TRUE(input.RemoveSource(gone));
    EXPECT_FALSE(input.RemoveSource(gone));
    EXPECT_EQ(input.SourceCount(), 1u);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp(atk));
    EXPECT_TRUE(input.GetButton(ki));
    EXPECT_FALSE(input.GetButtonUp(ki));
}

TEST(InputService, NamesRegisteredAfterASourceReachIt) {
    InputService input;
    VirtualPad& pad = input.AddSource<VirtualPad>();
    input.RegisterNames(auraduel::kDefaultTouchAxes, auraduel::kDefaultTouchButtons);
    EXPECT_EQ(input.Layout().ButtonCount(), 7u);
    EXPECT_EQ(input.Layout().AxisCount(), 2u);
    // Registering again hands back the same ids and adds nothing.
    EXPECT_EQ(input.RegisterButton("TRANSFORM_POWER"), input.FindButton("TRANSFORM_POWER"));
    EXPECT_EQ(input.Layout().ButtonCount(), 7u);

    pad.Hold("TRANSFORM_POWER");
    pad.SetAxis("Vertical", -0.5f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("TRANSFORM_POWER"));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f);

    // A button added mid-game starts released: no stray "up" in its first frame.
    ButtonId late = input.RegisterButton("TAUNT");
    input.BeginFrame();
    EXPECT_FALSE(input.GetButtonUp(late));
    EXPECT_TRUE(input.GetButton("TRANSFORM_POWER"));
}

TEST(InputService, UnknownNamesReadAsNothingAndAreLoggedOnce) {
    InputService input;
    input.RegisterButton("ATK");
    input.RegisterAxis("Horizontal");
    VirtualPad& pad = input.AddSource<VirtualPad>();
    pad.Hold("ATK");
    pad.SetAxis("Horizontal", 1.0f);
    input.BeginFrame();

    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(input.GetButton("ATX"));
        EXPECT_FALSE(input.GetButtonDown("ATX"));
        EXPECT_FALSE(input.GetButtonUp("ATX"));
        EXPECT_FLOAT_EQ(input.GetAxis("Horizontl"), 0.0f);
        // An axis name read as a button is unknown as a button.
        EXPECT_FALSE(input.GetButton("Horizontal"));
        EXPECT_FALSE(input.GetButton(ButtonId{}));
        EXPECT_FALSE(input.GetButton(ButtonId{99}));
        EXPECT_FLOAT_EQ(input.GetAxis(AxisId{99}), 0.0f);
    }
    EXPECT_TRUE(input.GetButton("ATK"));
    const std::string& text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_TRUE(log.Contains("Unknown button 'ATX'"));
    EXPECT_TRUE(log.Contains("Unknown axis 'Horizontl'"));
    EXPECT_TRUE(log.Contains("Unknown button 'Horizontal'"));
}

TEST(VirtualPad, TapHoldsForExactlyOneFrame) {
    InputService input;
    ButtonId atk = input.RegisterButton("ATK");
    ButtonId ki = input.RegisterButton("KI");
    VirtualPad& pad = input.AddSource<VirtualPad>();
    pad.Tap(atk);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown(atk));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp(atk));

    // A tap on a held button is no new press, and ReleaseAll cancels a pending tap.
    pad.Hold(ki);
    input.BeginFrame();
    pad.Tap(ki);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton(ki));
    EXPECT_FALSE(input.GetButtonDown(ki));
    pad.Tap(atk);
    pad.SetAxis("Horizontal", 1.0f);  // not registered: ignored
    pad.ReleaseAll();
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton(atk));
    EXPECT_TRUE(input.GetButtonUp(ki));
    EXPECT_FALSE(pad.IsHeld(ki));
}

TEST(VirtualPad, UnknownNamesAreLoggedOncePerPad) {
    LogCapture log;
    VirtualPad loose;  // never added to a service
    loose.Hold("ATK");
    loose.Hold("ATK");
    EXPECT_TRUE(log.Contains("unknown button 'ATK'"));
    EXPECT_TRUE(log.Contains("not in an input service"));
    const std::string& text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace engine
