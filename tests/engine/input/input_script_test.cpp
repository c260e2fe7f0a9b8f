/*
 * Checks the input script format from text to what a game reads. Script text is parsed into
 * entries and errors, then played by a ScriptedInputSource inside an InputService, and each
 * frame's reads are turned into a short string that can be compared with an expected list. Other
 * tests look at the parser's messages, line numbers and limits, at random text, and at restarting
 * a source. The last ones load fixture files and capture the log to see how problems are reported.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_source.h"

namespace engine {
namespace {

// Ends in a slash so that a file name can be appended directly; the last test also uses it as a
// directory path.
const std::string kFixtures = std::string(AURADUEL_TEST_FIXTURES) + "/input/";

// The order here sets the order of words in Describe's strings: ATK, BLOCK, KI, CHARGE, then
// Horizontal and Vertical. Changing it breaks expected texts such as "BLOCK* KI* Vertical=-0.5".
void RegisterTestNames(InputService& input) {
    for (const char* b : {"ATK", "BLOCK", "KI", "CHARGE"}) input.RegisterButton(b);
    for (const char* a : {"Horizontal", "Vertical"}) input.RegisterAxis(a);
}

// One frame of reads as text: held buttons in layout order ("ATK*" when pressed this frame),
// then every non-zero axis as Name=value.
std::string Describe(const InputService& input) {
    std::string out;
    const InputLayout& layout = input.Layout();
    auto add = [&](std::string word) {
        if (!out.empty()) out.push_back(' ');
        out += word;
    };
    // Ids are built from plain indexes, which run from 0 to one less than the layout's count.
    for (std::size_t i = 0; i < layout.ButtonCount(); ++i) {
        const ButtonId id{static_cast<std::int32_t>(i)};
        if (input.GetButton(id)) {
            add(std::string(layout.ButtonName(id)) + (input.GetButtonDown(id) ? "*" : ""));
        }
    }
    for (std::size_t i = 0; i < layout.AxisCount(); ++i) {
        const AxisId id{static_cast<std::int32_t>(i)};
        // Axes at zero are left out, so a frame in which a script sets an axis to 0 looks the same
        // as one that doesn't mention it.
        if (float v = input.GetAxis(id); v != 0.0f) {
            // std::to_string writes six decimals. Trimming zeros turns "0.500000" into "0.5" and
            // "1.000000" into "1.", whose point is then removed to give "1". The point also stops
            // the trimming from eating zeros of the whole part.
            std::string value = std::to_string(v);
            value.erase(value.find_last_not_of('0') + 1);
            if (value.back() == '.') value.pop_back();
            add(std::string(layout.AxisName(id)) + "=" + value);
        }
    }
    return out;
}

// Builds a fresh service for each call, so no held button or frame position carries over between
// runs. The script is taken by value, which lets a caller play its own copy again. Element i of
// the result is the script's frame i.
std::vector<std::string> Play(InputScript script, int frames) {
    InputService input;
    RegisterTestNames(input);
    input.AddSource<ScriptedInputSource>(std::move(script));
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        input.BeginFrame();
        seen.push_back(Describe(input));
    }
    return seen;
}

TEST(InputScript, PlaysValidScripts) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> frames;
    };
    // Expected lists may run past the script's end to show what follows it. With "end 3" and a
    // loop, service frames 0, 3 and 6 all play script frame 0, so ATK is pressed three times. In
    // the wrap case BLOCK is held on both frames of a two-frame loop, so no frame without it comes
    // between and the star appears once.
    const Case cases[] = {
        {"range is held, pressed on its first frame", "0-2 ATK\n", {"ATK*", "ATK", "ATK", ""}},
        {"single frame, comments, blank lines",
         "# opening\n\n   \n1 KI   # tap\n",
         {"", "KI*", ""}},
        {"ranges that touch make one long hold",
         "0-1 ATK\n2-3 ATK\n",
         {"ATK*", "ATK", "ATK", "ATK"}},
        {"a gap gives a second press", "0 ATK\n2 ATK\n", {"ATK*", "", "ATK*"}},
        {"several items, tabs, CRLF, plus sign",
         "0-1\tBLOCK Vertical=-0.5  KI\r\n1 Horizontal=+0.25\r\n",
         {"BLOCK* KI* Vertical=-0.5", "BLOCK KI Horizontal=0.25 Vertical=-0.5"}},
        {"later line overrides an axis",
         "0-3 Horizontal=1\n2 Horizontal=0\n3 Horizontal=-.5\n",
         {"Horizontal=1", "Horizontal=1", "", "Horizontal=-0.5"}},
        {"end stops the script", "end 2\n0 KI\n", {"KI*", "", "", ""}},
        {"end may come after the lines, loop repeats",
         "0 ATK\nloop\nend 3\n",
         {"ATK*", "", "", "ATK*", "", "", "ATK*"}},
        {"a hold across the loop's wrap is no new press",
         "loop\n0-1 BLOCK\n",
         {"BLOCK*", "BLOCK", "BLOCK", "BLOCK"}},
        {"empty script", "", {"", ""}},
    };
    for (const Case& c : cases) {
        InputScriptParseResult parsed = ParseInputScript(c.text);
        // A script with errors still yields its good lines, so success is asserted before playing;
        // otherwise a dropped line would show up only as a puzzling trace.
        ASSERT_TRUE(parsed.Ok()) << c.name << ": " << parsed.Summary();
        EXPECT_EQ(Play(std::move(parsed.script), static_cast<int>(c.frames.size())), c.frames)
            << c.name;
    }
}

TEST(InputScript, LengthIsEndOrOnePastTheLastFrame) {
    // The highest last frame counts, not the last line: 7 plus one gives 8.
    EXPECT_EQ(ParseInputScript("3-7 ATK\n0 KI\n").script.Length(), 8);
    // An explicit end wins over the 8 frames the ranges would give.
    EXPECT_EQ(ParseInputScript("end 100\n3-7 ATK\n").script.Length(), 100);
    EXPECT_EQ(ParseInputScript("# nothing\n").script.Length(), 0);
    // ATK is written three times on two lines, yet the name list holds it once.
    const InputScript s = ParseInputScript("0 ATK Horizontal=1 ATK\n1 ATK\n").script;
    EXPECT_EQ(s.ButtonNames(), std::vector<std::string>{"ATK"});
    EXPECT_EQ(s.AxisNames(), std::vector<std::string>{"Horizontal"});
}

TEST(InputScript, ReportsErrorsWithLineNumbers) {
    struct Case {
        const char* text;
        int line;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"abc ATK", 1, "expected a frame number, 'end' or 'loop', got 'abc'"},
        {"\n\n5-3 ATK", 3, "range '5-3' ends before it starts"},
        {"5- ATK", 1, "'5-' is not a frame or frame range"},
        {"0-1-2 ATK", 1, "is not a frame or frame range"},
        {"-5 ATK", 1, "expected a frame number"},
        {"1234567890 ATK", 1, "is not a frame or frame range"},
        {"100000000 ATK", 1, "below 100000000"},
        {"# a\n10", 2, "frames '10' name no button or axis"},
        {"0 Horizontal=2", 1, "axis 'Horizontal' needs a value from -1 to 1, got '2'"},
        {"0 Horizontal=", 1, "needs a value from -1 to 1"},
        {"0 Horizontal=nan", 1, "needs a value from -1 to 1"},
        {"0 Horizontal=inf", 1, "needs a value from -1 to 1"},
        {"0 Horizontal=0.5x", 1, "needs a value from -1 to 1"},
        {"0 Horizontal=++1", 1, "needs a value from -1 to 1"},
        {"0 9ATK", 1, "'9ATK' is not a button or axis name"},
        {"0 AT-K", 1, "is not a button or axis name"},
        {"0 =1", 1, "'' is not a button or axis name"},
        {"end", 1, "'end' takes one frame count"},
        {"end 0", 1, "'end' needs a frame count from 1"},
        {"end 5\nend 6", 2, "'end' given twice (first on line 1)"},
        {"loop extra", 1, "'loop' takes nothing after it"},
        {"0 ATK\nloop\nloop", 3, "'loop' given twice (first on line 2)"},
        {"# only a loop\nloop", 2, "'loop' needs a script that lasts at least one frame"},
        {"end 10\n0-10 ATK", 2, "frames reach 10, past 'end 10' on line 1"},
        {"0 A\x01\xff", 1,
         "'A?"
         "?' is not a button or axis name"},
    };
    for (const Case& c : cases) {
        InputScriptParseResult parsed = ParseInputScript(c.text);
        // Exactly one error per text: a mistake must not set off a second message about the same
        // line or about the script as a whole.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.text << "\n" << parsed.Summary();
        EXPECT_EQ(parsed.errors[0].line, c.line) << c.text;
        // Only part of the message is compared, so the wording around it may change without
        // touching the table.
        EXPECT_NE(parsed.errors[0].message.find(c.message), std::string::npos)
            << c.text << "\ngot: " << parsed.errors[0].message;
    }
}

// With a layout, the parser also checks that names exist and are of the right kind. Without one it
// checks only their form, so a script with names not yet registered can still load.
TEST(InputScript, ChecksNamesAgainstALayout) {
    InputLayout layout;
    layout.AddButton("ATK");
    layout.AddAxis("Horizontal");
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 ATX", "unknown button 'ATX'"},
        {"0 Jump=1", "unknown axis 'Jump'"},
        {"0 ATK=1", "'ATK' is a button: write it without '='"},
        {"0 Horizontal", "'Horizontal' is an axis: give it a value, like Horizontal=1"},
    };
    for (const Case& c : cases) {
        InputScriptParseResult parsed = ParseInputScript(c.text, &layout);
        ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
        EXPECT_EQ(parsed.errors[0].ToString(), std::string("line 1: ") + c.message);
    }
    EXPECT_TRUE(ParseInputScript("0 ATK Horizontal=-1", &layout).Ok());
}

TEST(InputScript, ABadLineIsDroppedWholeAndTheRestLoads) {
    // KI is written correctly, but it shares its line with an axis value out of range, so it goes
    // too: it is absent from the names below and frame 1 plays empty.
    InputScriptParseResult parsed = ParseInputScript("0 ATK\n1 KI Horizontal=5\nnope\n2 BLOCK\n");
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0].line, 2);
    EXPECT_EQ(parsed.errors[1].line, 3);
    // rfind with position 0 tests for a prefix: the summary must open with the first error.
    EXPECT_EQ(parsed.Summary().rfind("line 2: ", 0), 0u) << parsed.Summary();
    EXPECT_NE(parsed.Summary().find("(and 1 more)"), std::string::npos);
    EXPECT_EQ(parsed.script.ButtonNames(), (std::vector<std::string>{"ATK", "BLOCK"}));
    EXPECT_EQ(Play(std::move(parsed.script), 3), (std::vector<std::string>{"ATK*", "", "BLOCK*"}));

    // Errors are capped, the rest only counted.
    std::string many;
    for (int i = 0; i < 200; ++i) many += "x\n";
    InputScriptParseResult flood = ParseInputScript(many);
    EXPECT_EQ(flood.errors.size(), InputScriptParseResult::kMaxErrors);
    EXPECT_EQ(flood.omittedErrors, 150);
    EXPECT_NE(flood.Summary().find("(and 199 more)"), std::string::npos);
}

TEST(InputScript, AnyTextParsesWithoutHarm) {
    // Random bytes and random mixes of the format's own pieces; whatever comes out must be a
    // script that plays safely and errors that point at real lines.
    const std::vector<std::string> pieces = {"0",   "12",   "3-9",         "9-3", "-",
                                             "ATK", "KI",   "Horizontal=", "=",   "1",
                                             "-1",  "0.5",  "1e9",         "end", "loop",
                                             "#",   " ",    "\t",          "\n",  "\r\n",
                                             "\0",  "\xff", "99999999",    "nan"};
    // A fixed seed makes the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    InputLayout layout;
    layout.AddButton("ATK");
    layout.AddAxis("Horizontal");
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // Odd rounds use raw bytes, which mostly test rejection. Even rounds join fragments of
            // the format, which get much further into the parser.
            if (round % 2) {
                text.push_back(static_cast<char>(rng() % 256));
            } else {
                text += pieces[rng() % pieces.size()];
            }
        }
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        // Every third round checks against a layout. These fall on both odd and even rounds, so
        // raw bytes and fragments are each tried with and without one.
        InputScriptParseResult parsed = ParseInputScript(text, round % 3 ? nullptr : &layout);
        for (const InputScriptError& e : parsed.errors) {
            EXPECT_GE(e.line, 1);
            EXPECT_LE(e.line, lines);
            EXPECT_FALSE(e.message.empty());
        }
        const InputScript& s = parsed.script;
        for (const InputScript::Entry& e : s.Entries()) {
            // What a player of the script may rely on: a range is in order and ends inside the
            // script, and the name is an index into the axis list or the button list, depending on
            // isAxis. The value test also fails for NaN, since both of its comparisons are then
            // false.
            ASSERT_LE(e.first, e.last);
            ASSERT_LT(e.last, s.Length());
            ASSERT_LT(static_cast<std::size_t>(e.name),
                      e.isAxis ? s.AxisNames().size() : s.ButtonNames().size());
            ASSERT_TRUE(e.value >= -1.0f && e.value <= 1.0f);
        }
        LogCapture quiet;  // unknown names in the random scripts are logged; not wanted here
        // The trace is not compared; playing whatever was parsed just has to finish.
        Play(parsed.script, 3);
    }
}

TEST(ScriptedInputSource, FramesCountFromTheSourcesFirstSample) {
    InputService input;
    RegisterTestNames(input);
    // These frames pass before the source exists. If the script counted the service's frames, both
    // its entries would already be over when it was added.
    for (int i = 0; i < 5; ++i) input.BeginFrame();
    auto& source = input.AddSource<ScriptedInputSource>(ParseInputScript("0 ATK\n2 KI\n").script);
    EXPECT_EQ(source.NextFrame(), 0);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("ATK"));
    // Two frames in a row: the first plays the empty script frame 1, the second reaches KI on
    // frame 2.
    input.BeginFrame();
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("KI"));
    // Finished is true as soon as the last frame has been sampled, while KI is still held. Its
    // release shows up one frame later.
    EXPECT_TRUE(source.Finished());
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("KI"));

    source.Restart();
    EXPECT_FALSE(source.Finished());
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("ATK"));
}

TEST(ScriptedInputSource, SameScriptSameReads) {
    InputScriptParseResult parsed = LoadInputScriptFile(kFixtures + "combo.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.Summary();
    EXPECT_EQ(parsed.script.Length(), 90);
    // Five frames more than the script's 90, so the trace also covers what happens after the end.
    const std::vector<std::string> first = Play(parsed.script, 95);
    EXPECT_EQ(Play(parsed.script, 95), first);

    // Spot checks that the trace is the script's, not an empty one.
    EXPECT_EQ(first[0], "Horizontal=1");
    EXPECT_EQ(first[30], "ATK*");
    EXPECT_EQ(first[31], "");
    EXPECT_EQ(first[45], "BLOCK* Vertical=0.5");
    // No star after BLOCK, since it has been held from an earlier frame.
    EXPECT_EQ(first[60], "BLOCK Horizontal=-1 Vertical=0.5");
    EXPECT_EQ(first[89], "CHARGE");
    EXPECT_EQ(first[90], "");

    // Restarting the same source replays the same frames.
    InputService input;
    RegisterTestNames(input);
    auto& source = input.AddSource<ScriptedInputSource>(parsed.script);
    std::vector<std::string> again;
    // The second pass starts from a source that has run past its end. The first pass closes with
    // empty frames, so nothing is held at the restart and presses show their stars again.
    for (int pass = 0; pass < 2; ++pass) {
        source.Restart();
        input.BeginFrame();  // one frame with the script reset, so presses show again
        again.clear();
        again.push_back(Describe(input));
        // Starts at 1 because frame 0 was read just above.
        for (int i = 1; i < 95; ++i) {
            input.BeginFrame();
            again.push_back(Describe(input));
        }
        EXPECT_EQ(again, first) << "pass " << pass;
    }
}

TEST(ScriptedInputSource, UnknownNamesAreLoggedOnceWithTheirLine) {
    InputScript script = ParseInputScript("0-3 ATK TAUNT\n1 Jump=1\n2 TAUNT\n").script;
    InputService input;
    // Added while the service knows no names yet, to show that they are not judged at this moment.
    auto& source = input.AddSource<ScriptedInputSource>(std::move(script));
    // Names registered after the source was added are not reported as unknown.
    RegisterTestNames(input);
    LogCapture log;
    // Four frames play the whole script, including the second mention of TAUNT on frame 2.
    for (int i = 0; i < 4; ++i) input.BeginFrame();
    EXPECT_TRUE(input.GetButton("ATK"));
    EXPECT_TRUE(log.Contains("Script line 1: unknown button 'TAUNT'")) << log.text();
    EXPECT_TRUE(log.Contains("Script line 2: unknown axis 'Jump'")) << log.text();
    const std::string& text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;

    // Once the game registers the name, the script's button works.
    input.RegisterButton("TAUNT");
    // The script has already played to its end, so it must be rewound before TAUNT can be held
    // again.
    source.Restart();
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("TAUNT"));
}

TEST(InputScriptFile, DamagedOrMissingFilesLogOneLineAndGoOn) {
    {
        // The capture lives only in this block, so the missing file below is checked against a log
        // of its own.
        LogCapture log;
        InputScriptParseResult parsed = LoadInputScriptFile(kFixtures + "damaged.txt");
        ASSERT_EQ(parsed.errors.size(), 2u);
        EXPECT_TRUE(log.Contains("damaged.txt: line 3: range '10-5' ends before it starts"))
            << log.text();
        EXPECT_TRUE(log.Contains("(and 1 more)"));
        // Two errors but one log line: the first is written out and the second appears only in the
        // count.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1);
        // The good lines survive the damaged ones, leaving two entries in a script of 21 frames.
        EXPECT_EQ(parsed.script.Length(), 21);
        EXPECT_EQ(parsed.script.Entries().size(), 2u);
    }
    {
        LogCapture log;
        InputScriptParseResult parsed = LoadInputScriptFile(kFixtures + "no_such_script.txt");
        ASSERT_EQ(parsed.errors.size(), 1u);
        // Real lines start at 1, so 0 marks an error about the file as a whole.
        EXPECT_EQ(parsed.errors[0].line, 0);
        EXPECT_TRUE(log.Contains("no_such_script.txt: the file is missing")) << log.text();
        EXPECT_EQ(parsed.script.Length(), 0);
        // A directory is not a script either.
        EXPECT_FALSE(LoadInputScriptFile(kFixtures).Ok());
    }
}

}  // namespace
}  // namespace engine
