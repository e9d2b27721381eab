// The debug console: a command registry, the line runner and the output buffer behind the
// on-screen console of debug builds.
//
// Developers type a command name and arguments; subsystems register their cheats and
// diagnostics as commands. A line is split at every single blank: the first piece names the
// command, every further non-empty piece is an argument, passed as a number when it begins like
// a whole number (an optional minus and digits) and as text otherwise. Unknown names and
// argument counts that the command cannot take are reported in the console, never thrown; only
// a failure inside a command's own function escapes.
//
// Printing before init() does nothing; a disabled console ignores keys but still collects lines.
// Raises ConsoleEvent CONSOLE_OPENED and CONSOLE_CLOSED when toggled.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/debug/Clipboard.h"
#include "com/tarnwick/debug/ConsoleCommand.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class Stage;
}

namespace tarnwick::debug {

class ConsoleView;

// The types of the console's plain events.
struct ConsoleEvent {
    static constexpr std::string_view CONSOLE_OPENED = "ConsoleEvent:CONSOLE_OPENED";
    static constexpr std::string_view CONSOLE_CLOSED = "ConsoleEvent:CONSOLE_CLOSED";
};

struct DefaultCommands {
    static constexpr std::string_view CLEAR = "clear";
    static constexpr std::string_view SHOW = "show";
    static constexpr std::string_view COPY = "copy";
};

class Console : public core::Singleton<Console>, public rt::EventDispatcher {
public:
    static constexpr unsigned DEFAULT_TOGGLE_KEY = 192;
    static constexpr unsigned ENTER_KEY = 13;
    static constexpr std::size_t DEFAULT_LINES = 25;
    static constexpr std::string_view TITLE = "Tarnwick Developer Console";

    Console();
    ~Console();

    // Registers the built-in commands and prints the title, the welcome text and the commands.
    void init(std::optional<std::string> welcome = std::nullopt, unsigned toggleKey = DEFAULT_TOGGLE_KEY,
              std::size_t lines = DEFAULT_LINES);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool enabled() const { return _enabled; }

    template <class F>
    void registerCommand(const std::string& name, F fn, std::string description = {}) {
        _commands.insert_or_assign(name, ConsoleCommand::make(name, std::move(fn), std::move(description)));
    }
    void unregisterCommand(const std::string& name) { _commands.erase(name); }
    bool hasCommand(const std::string& name) const { return _commands.count(name) > 0; }

    void print(std::string_view text);
    void log(std::string_view text);
    void logWarning(std::string_view text);
    void logError(std::string_view text);

    void toggleConsole();
    bool active() const { return _active; }

    // A key press from the stage's keyboard.
    void onKeyDown(unsigned keyCode);
    // Typed characters for the input line; anything but letters, digits, blank, "_" and "-" is
    // dropped.
    void typeText(std::string_view text);
    void setInputLine(std::string_view text);
    const std::string& inputLine() const { return _input; }

    // Splits and runs one line.
    void runLine(std::string_view line);

    // The shown lines: the last `lines` of the buffer, each followed by a line break.
    std::string outputText() const;
    bool initialised() const { return _buffer.has_value(); }

    void setClipboard(std::shared_ptr<Clipboard> clipboard) { _clipboard = std::move(clipboard); }

    // Shows the console on the stage: builds the overlay (topmost on the stage) and listens to
    // the stage's key presses. The stage must outlive the console or be detached first.
    void attach(rt::Stage& stage);
    void detach();
    // Rises with every change of the output or the input line (the overlay redraws on it).
    std::uint64_t changeCount() const { return _changes; }

    // The pieces of a line as the runner sees them.
    static std::pair<std::string, std::vector<ConsoleArg>> parseLine(std::string_view line);

private:
    void show();

    unsigned _toggleKey = DEFAULT_TOGGLE_KEY;
    std::size_t _lines = DEFAULT_LINES;
    std::map<std::string, ConsoleCommand, std::less<>> _commands;
    bool _enabled = false;
    bool _active = false;
    std::optional<std::vector<std::string>> _buffer;
    std::string _input;
    std::shared_ptr<Clipboard> _clipboard;
    std::uint64_t _changes = 0;
    std::shared_ptr<ConsoleView> _view;
    rt::Subscription _keys;
};

}  // namespace tarnwick::debug
