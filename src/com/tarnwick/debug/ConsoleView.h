// The console's overlay: a black layer at half opacity over the whole stage, the output lines in
// white text of size 16 growing upward from the input line (never above the stage's top), and
// the prompt ">" at the lower left with the input line beside it. It is shown while the console
// is open (the input line then has the keyboard focus) and redraws when the console changes.
// Typed text reaches the console through the input line, which takes only the characters that
// the console accepts.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextInput.h"

namespace tarnwick::debug {

class Console;

class ConsoleView : public rt::Sprite {
public:
    static constexpr float TEXT_SIZE = 16;
    static constexpr float LINE_HEIGHT = 24;
    static constexpr float PROMPT_WIDTH = 16;

    // The console must outlive the view (it detaches the view when it goes).
    explicit ConsoleView(Console& console);

    const rt::TextField& output() const { return *_output; }
    rt::TextInput& input() { return *_input; }

    // Lays the overlay out on the stage's size and shows the console's texts.
    void refresh();

private:
    void layout();

    Console& _console;
    std::shared_ptr<rt::Quad> _background;
    std::shared_ptr<rt::TextField> _output;
    std::shared_ptr<rt::TextField> _prompt;
    std::shared_ptr<rt::TextInput> _input;
    std::uint64_t _shownChanges = ~std::uint64_t{0};
};

}  // namespace tarnwick::debug
