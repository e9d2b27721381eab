/*
 * Runs typed lines as commands and collects the output for the overlay. Key presses come from the
 * attached stage to onKeyDown, which toggles the console or passes the input line to runLine; that
 * splits it, looks the name up in the command map and invokes the command. Printed text goes into
 * one buffer, which exists only after init() and grows until the clear command empties it.
 */
#include "com/tarnwick/debug/Console.h"

#include <cctype>

#include "com/tarnwick/debug/ConsoleView.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"

namespace tarnwick::debug {
namespace {

// Only the start is checked: "-5" and "3abc" both pass, and the latter then becomes NaN in
// consoleTextToNumber; a lone "-" stays text.
bool looksLikeWholeNumber(std::string_view piece) {
    std::size_t i = (!piece.empty() && piece[0] == '-') ? 1 : 0;
    return i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i]));
}

bool allowedInInput(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
}

}  // namespace

Console::Console() : Singleton("[Console : Error] Can not instantiate singleton class Console.") {}

Console::~Console() {
    detach();
}

void Console::init(std::optional<std::string> welcome, unsigned toggleKey, std::size_t lines) {
    _toggleKey = toggleKey;
    _lines = lines;
    // Must come before the clear command is registered, whose function dereferences the buffer
    // unchecked. A second init() keeps the lines collected so far.
    if (!_buffer) _buffer.emplace();
    registerCommand(
        std::string(DefaultCommands::CLEAR),
        [this] {
            _buffer->clear();
            ++_changes;
        },
        "clear the console");
    registerCommand(
        std::string(DefaultCommands::SHOW), [this] { show(); }, "show available commands");
    registerCommand(
        std::string(DefaultCommands::COPY),
        [this] {
            if (_clipboard) _clipboard->setText(outputText());
        },
        "copy console contents to clipboard");
    print(TITLE);
    if (welcome) print(*welcome);
    show();
}

void Console::print(std::string_view text) {
    if (!_buffer) return;
    _buffer->emplace_back(text);
    ++_changes;
}

void Console::log(std::string_view text) {
    print("[Log] " + std::string(text));
    utils::DataUtils::traceString("[log] " + std::string(text));
}

void Console::logWarning(std::string_view text) {
    std::string line = "[Warning] " + std::string(text);
    print(line);
    utils::DataUtils::traceString(line);
}

void Console::logError(std::string_view text) {
    std::string line = "[Error] " + std::string(text);
    print(line);
    utils::DataUtils::traceString(line);
}

void Console::toggleConsole() {
    // Flipped before the event goes out, so listeners already read the new state from active().
    _active = !_active;
    dispatchEventWith(_active ? ConsoleEvent::CONSOLE_OPENED : ConsoleEvent::CONSOLE_CLOSED);
}

void Console::onKeyDown(unsigned keyCode) {
    if (!_enabled) return;
    if (keyCode == _toggleKey) {
        toggleConsole();
    } else if (keyCode == ENTER_KEY && _active) {
        // Copied because _input is emptied before the line runs; a command that sets the input
        // line therefore keeps its text.
        std::string line = _input;
        log("Executing \"" + line + "\"");
        _input.clear();
        ++_changes;
        runLine(line);
    }
}

void Console::typeText(std::string_view text) {
    for (char c : text) {
        if (allowedInInput(c)) _input += c;
    }
    ++_changes;
}

void Console::setInputLine(std::string_view text) {
    _input.clear();
    typeText(text);
}

void Console::attach(rt::Stage& stage) {
    // Attaching again first drops the former overlay and key listener, so one press is not handled
    // twice.
    detach();
    _view = std::make_shared<ConsoleView>(*this);
    stage.addChild(_view);
    _keys = stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, [this](rt::Event& e) {
        if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&e)) onKeyDown(key->keyCode());
    });
}

void Console::detach() {
    _keys.cancel();
    if (_view) {
        _view->removeFromParent(true);
        _view.reset();
    }
}

std::pair<std::string, std::vector<ConsoleArg>> Console::parseLine(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        // Two blanks in a row leave an empty piece: "give  gold 5" gives "give", "", "gold", "5",
        // and the empty one is skipped below. A leading blank makes the command name itself empty.
        std::size_t blank = line.find(' ', start);
        pieces.push_back(
            line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    std::vector<ConsoleArg> args;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::string_view p = pieces[i];
        if (p.empty()) continue;
        if (looksLikeWholeNumber(p)) {
            args.emplace_back(consoleTextToNumber(p));
        } else {
            args.emplace_back(std::string(p));
        }
    }
    return {std::string(pieces[0]), std::move(args)};
}

void Console::runLine(std::string_view line) {
    auto [name, args] = parseLine(line);
    auto it = _commands.find(name);
    if (it == _commands.end()) {
        logError("Command " + name + " has not been registered.");
        return;
    }
    // Copy: the command may unregister itself or others while it runs.
    ConsoleCommand command = it->second;
    // Guards invoke(): required parameters are read from args by index with no bounds check.
    if (!command.accepts(args.size())) {
        logError("Argument mismatch for command " + name);
        return;
    }
    command.invoke(args);
}

std::string Console::outputText() const {
    std::string out;
    if (!_buffer) return out;
    // With 30 entries and a limit of 25 the output starts at entry 5; the comparison keeps the
    // unsigned subtraction from wrapping when there are fewer.
    std::size_t first = _buffer->size() > _lines ? _buffer->size() - _lines : 0;
    for (std::size_t i = first; i < _buffer->size(); ++i) out += (*_buffer)[i] + "\n";
    return out;
}

void Console::show() {
    print("[CURRENT COMMANDS]");
    for (const auto& [name, command] : _commands) print("- " + name + ": " + command.description());
}

}  // namespace tarnwick::debug
