/*
 * Tests the debug console from the text of a line up to its overlay on a stage. A line is split
 * into a command name and arguments, the arguments are converted to the parameter types of the
 * registered function, and the outcome shows in the output text, in the debug log or as an event.
 * The console is a process-wide singleton, so the fixture fetches it by instance(), and it counts
 * the lines init prints in order to leave them out. Keys arrive either directly through onKeyDown
 * or as stage events through the overlay.
 */
#include "com/tarnwick/debug/Console.h"

#include <gtest/gtest.h>

#include <cmath>

#include "com/tarnwick/debug/ConsoleView.h"
#include "com/tarnwick/debug/DeviceClipboard.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "support/FreshState.h"

namespace tarnwick::debug {
namespace {

// Makes the type of an argument visible along with its value: the number 42 becomes #42 and the
// word Lamp becomes 'Lamp', with one blank between arguments. An empty list gives an empty string.
std::string describe(const std::vector<ConsoleArg>& args) {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += " ";
        if (auto d = std::get_if<double>(&a)) {
            out += "#" + core::numberToText(*d);
        } else {
            out += "'" + std::get<std::string>(a) + "'";
        }
    }
    return out;
}

struct FakeClipboard : Clipboard {
    void setText(const std::string& t) override { text = t; }
    std::string text;
};

class ConsoleTest : public qlmtest::FreshState {
protected:
    Console& console() { return Console::instance(); }
    // The console's lines after init's own title, welcome and command list.
    std::vector<std::string> linesAfterInit() {
        std::vector<std::string> out;
        std::string text = console().outputText();
        for (std::size_t pos = 0, nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1) {
            out.push_back(text.substr(pos, nl - pos));
        }
        // min keeps the erase inside the vector when the output is shorter than it was after init,
        // as after a clear. The count fits only while init's lines are still among the last 25 the
        // console shows.
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), _initLines)));
        return out;
    }
    void initConsole() {
        console().init();
        std::string text = console().outputText();
        // Taken right after init, whose line count depends on the commands registered by then.
        // Commands registered later print nothing and so leave it valid.
        _initLines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    std::size_t _initLines = 0;
};

TEST_F(ConsoleTest, LinesSplitAtEveryBlankWithNumericWordsAsNumbers) {
    // The name ends at the first blank, so a leading blank gives an empty name and makes lead an
    // argument. Empty words are dropped, which is why two blanks still give one argument. A word
    // that begins like a number is read as a number as a whole: 12ab becomes NaN, while x1, -x and
    // a lone - remain text.
    struct Case {
        const char* line;
        const char* name;
        const char* args;
    } cases[] = {
        {"xp 500", "xp", "#500"},
        {"hoSet Lamp", "hoSet", "'Lamp'"},
        {"level  3", "level", "#3"},
        {"", "", ""},
        {"give -5 Deed 2.5", "give", "#-5 'Deed' #2.5"},
        {"a 12ab", "a", "#NaN"},
        {"a -x -", "a", "'-x' '-'"},
        {"a 1e3 x1", "a", "#1000 'x1'"},
        {" lead", "", "'lead'"},
        {"trail ", "trail", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.line + "\"");
        auto [name, args] = Console::parseLine(c.line);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(describe(args), c.args);
    }
}

TEST_F(ConsoleTest, RunsRegisteredCommandsWithConvertedArguments) {
    initConsole();
    std::vector<std::string> calls;
    console().registerCommand("xp", [&](double v) { calls.push_back("xp " + core::numberToText(v)); });
    console().registerCommand("hoSet", [&](std::string name) { calls.push_back("hoSet " + name); });
    console().registerCommand("level", [&](int v) { calls.push_back("level " + std::to_string(v)); });
    console().registerCommand("flag", [&](bool on) { calls.push_back(on ? "flag on" : "flag off"); });
    // A function that takes the whole list gets the arguments unconverted, and both none and two
    // are accepted.
    console().registerCommand(
        "any", [&](const std::vector<ConsoleArg>& a) { calls.push_back("any " + describe(a)); });
    // The optional parameter lets the command run with one argument or with two.
    console().registerCommand("opt", [&](std::string a, std::optional<double> b) {
        calls.push_back("opt " + a + (b ? " " + core::numberToText(*b) : ""));
    });
    // Conversion follows the parameter: 42 reaches hoSet as text, while Lamp reaches xp as NaN and
    // level as 0, since an int cannot hold NaN.
    for (const char* line : {"xp 500", "hoSet Lamp", "hoSet 42", "level  3", "level Lamp", "xp Lamp",
                             "flag 0", "flag 1", "any", "any a 2", "opt x", "opt x 7"}) {
        console().runLine(line);
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"xp 500", "hoSet Lamp", "hoSet 42", "level 3", "level 0", "xp NaN",
                                        "flag off", "flag on", "any ", "any 'a' #2", "opt x", "opt x 7"}));
    EXPECT_EQ(linesAfterInit(), std::vector<std::string>{}) << "nothing was reported";
}

TEST_F(ConsoleTest, TypingErrorsAreReportedNotThrown) {
    initConsole();
    int runs = 0;
    console().registerCommand("xp", [&](double) { ++runs; });
    console().registerCommand("opt", [&](std::string, std::optional<double>) { ++runs; });
    // None of these may reach a function. The empty line has an empty name, hence the two blanks
    // in its message; xp wants exactly one argument, and opt fails with none and with three.
    for (const char* line : {"", "nope 1", "xp", "xp 1 2", "opt", "opt a 1 2"}) console().runLine(line);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(linesAfterInit(), (std::vector<std::string>{
                                    "[Error] Command  has not been registered.",
                                    "[Error] Command nope has not been registered.",
                                    "[Error] Argument mismatch for command xp",
                                    "[Error] Argument mismatch for command xp",
                                    "[Error] Argument mismatch for command opt",
                                    "[Error] Argument mismatch for command opt",
                                }));
    EXPECT_TRUE(tracedLine("[Error] Argument mismatch for command xp"));
    // A failed lookup or a wrong count is turned into a message, but what the function itself
    // throws passes through runLine to the caller.
    console().registerCommand("boom", [] { throw std::runtime_error("inside"); });
    EXPECT_THROW(console().runLine("boom"), std::runtime_error) << "a command's own failure escapes";
}

TEST_F(ConsoleTest, RegistrationReplacesAndUnregisterForgets) {
    initConsole();
    std::string heard;
    console().registerCommand(
        "win", [&] { heard = "first"; }, "win the scene");
    console().registerCommand("win", [&] { heard = "second"; });
    console().runLine("win");
    EXPECT_EQ(heard, "second");
    console().unregisterCommand("win");
    console().runLine("win");
    EXPECT_EQ(linesAfterInit().back(), "[Error] Command win has not been registered.");
}

TEST_F(ConsoleTest, InitPrintsTitleWelcomeAndCommands) {
    // Must be missing from the output below, which begins with the title.
    console().print("before init");
    // Registered before init, so it belongs to the list that init prints; the entries are expected
    // in name order.
    console().registerCommand(
        "xp", [](double) {}, "give experience");
    console().init("Welcome to QLM Mobile");
    EXPECT_EQ(console().outputText(), std::string(Console::TITLE) +
                                          "\nWelcome to QLM Mobile\n[CURRENT COMMANDS]\n"
                                          "- clear: clear the console\n"
                                          "- copy: copy console contents to clipboard\n"
                                          "- show: show available commands\n"
                                          "- xp: give experience\n");
    console().runLine("clear");
    EXPECT_EQ(console().outputText(), "");
}

TEST_F(ConsoleTest, ShowsAndCopiesOnlyTheLastLines) {
    auto clipboard = std::make_shared<FakeClipboard>();
    console().setClipboard(clipboard);
    console().init();
    console().runLine("clear");
    for (int i = 1; i <= 30; ++i) console().print("line " + std::to_string(i));
    std::string expected;
    // 30 lines go in and 6 to 30 come out, so the window holds 25. The copy command hands over
    // that same text, without a line about itself.
    for (int i = 6; i <= 30; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(console().outputText(), expected);
    console().runLine("copy");
    EXPECT_EQ(clipboard->text, expected);
}

TEST_F(ConsoleTest, CopyReachesTheDevicesClipboard) {
    rt::Device device;
    console().setClipboard(std::make_shared<DeviceClipboard>(device));
    console().init();
    console().runLine("clear");
    console().print("hello");
    console().runLine("copy");
    EXPECT_EQ(device.clipboardText(), "hello\n");
}

TEST_F(ConsoleTest, LogLevelsWriteToConsoleAndDebugLog) {
    initConsole();
    console().log("a");
    console().logWarning("b");
    console().logError("c");
    // The two outputs differ in one prefix: a plain log is [Log] on the console and [log] in the
    // debug log.
    EXPECT_EQ(linesAfterInit(), (std::vector<std::string>{"[Log] a", "[Warning] b", "[Error] c"}));
    EXPECT_EQ(traced(), (std::vector<std::string>{"[log] a", "[Warning] b", "[Error] c"}));
}

TEST_F(ConsoleTest, KeysToggleAndRunOnlyWhileEnabled) {
    initConsole();
    std::vector<std::string> events;
    auto opened = console().addEventListener(std::string(ConsoleEvent::CONSOLE_OPENED),
                                             [&](rt::Event& e) { events.push_back(e.type()); });
    auto closed = console().addEventListener(std::string(ConsoleEvent::CONSOLE_CLOSED),
                                             [&](rt::Event& e) { events.push_back(e.type()); });
    double got = 0;
    console().registerCommand("xp", [&](double v) { got = v; });

    console().onKeyDown(Console::DEFAULT_TOGGLE_KEY);
    EXPECT_FALSE(console().active()) << "a disabled console ignores the toggle key";

    console().setEnabled(true);
    // Typing works while the console is hidden, and Enter then keeps the line, so the same text
    // runs after the toggle without being typed again.
    console().typeText("xp 5`0!0");
    EXPECT_EQ(console().inputLine(), "xp 500") << "only letters, digits, blank, _ and - are typed";
    console().onKeyDown(Console::ENTER_KEY);
    EXPECT_EQ(got, 0) << "Enter runs nothing while the console is hidden";
    console().onKeyDown(Console::DEFAULT_TOGGLE_KEY);
    EXPECT_TRUE(console().active());
    console().onKeyDown(Console::ENTER_KEY);
    EXPECT_EQ(got, 500);
    EXPECT_EQ(console().inputLine(), "");
    // Enter leaves this line in the output, unlike runLine called directly, which reports nothing
    // on success.
    EXPECT_EQ(linesAfterInit(), std::vector<std::string>{"[Log] Executing \"xp 500\""});
    console().toggleConsole();
    EXPECT_EQ(events,
              (std::vector<std::string>{"ConsoleEvent:CONSOLE_OPENED", "ConsoleEvent:CONSOLE_CLOSED"}));
}

TEST_F(ConsoleTest, OverlayOnTheStageFollowsKeysAndTyping) {
    rt::Stage stage(800, 600);
    auto game = std::make_shared<rt::Sprite>();
    stage.addChild(game);
    console().init("hello");
    console().attach(stage);
    auto* view = dynamic_cast<ConsoleView*>(stage.getChildByName("console").get());
    ASSERT_NE(view, nullptr) << "attach puts the overlay on the stage";
    double got = 0;
    console().registerCommand("xp", [&](double v) { got = v; });
    // Sends the key through the stage and then lets one frame pass, so that per-frame work is done
    // before the checks.
    auto press = [&](uint32_t code) {
        rt::KeyboardEvent e(rt::KeyboardEvent::KEY_DOWN, code);
        stage.dispatchEvent(e);
        stage.advanceFrame(0.016, nullptr);
    };

    press(rt::KeyboardEvent::BACKQUOTE);
    EXPECT_FALSE(view->visible()) << "disabled: the toggle key does nothing";
    console().setEnabled(true);
    // The overlay is now no longer the last child, so opening it has to bring it back to the top.
    stage.addChild(std::make_shared<rt::Sprite>());  // something added after the console
    press(rt::KeyboardEvent::BACKQUOTE);
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->input().hasFocus());
    EXPECT_EQ(stage.getChildIndex(view), stage.numChildren() - 1) << "the overlay stays on top";
    EXPECT_EQ(view->input().y() + view->input().boxHeight(), 600) << "the input line sits at the bottom";

    ASSERT_EQ(rt::TextInput::focused(), &view->input());
    // The ! is dropped on this path too, so xp 5!0 reaches the console as xp 50.
    rt::TextInput::focused()->insertText("xp 5!0");
    EXPECT_EQ(console().inputLine(), "xp 50");
    press(rt::KeyboardEvent::ENTER);
    EXPECT_EQ(got, 50);
    EXPECT_EQ(view->input().text(), "") << "the input line empties after a run";
    std::string shown = console().outputText();
    // The output text ends with a newline that the view does not show.
    shown.pop_back();
    EXPECT_EQ(view->output().text(), shown);
    EXPECT_EQ(view->output().y() + view->output().boxHeight(), view->input().y())
        << "the output's bottom edge lies on the input line";

    press(rt::KeyboardEvent::BACKQUOTE);
    EXPECT_FALSE(view->visible());
    EXPECT_FALSE(view->input().hasFocus());
    console().detach();
    // The stage is asked by name, as view need not point at a live object after the detach.
    EXPECT_EQ(stage.getChildByName("console"), nullptr);
}

TEST_F(ConsoleTest, StageGoingFirstLeavesTheConsoleUsable) {
    {
        // The stage is destroyed while the overlay is still attached, and the console lives on;
        // printing, toggling and detaching must then cope without it.
        rt::Stage stage(320, 240);
        console().init();
        console().attach(stage);
    }
    console().print("after");
    EXPECT_NO_THROW(console().toggleConsole());
    EXPECT_NO_THROW(console().detach());
}

TEST_F(ConsoleTest, SecondConstructionIsRefused) {
    // Makes sure the one instance exists, so the construction below is the second.
    console();
    try {
        Console second;
        FAIL() << "a second console was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[Console : Error] Can not instantiate singleton class Console.");
    }
}

}  // namespace
}  // namespace tarnwick::debug
