/*
 * Shows the console's output and input line, and sends typed text back to the console. Typing
 * travels through the input's CHANGE event to setInputLine(). The other way is polled: each
 * ENTER_FRAME compares the console's change count with the one last shown, and refresh() lays out
 * and copies the texts when they differ. Opening and closing events switch visibility and keyboard
 * focus.
 */
#include "com/tarnwick/debug/ConsoleView.h"

#include "com/tarnwick/debug/Console.h"
#include "runtime/display/Stage.h"

namespace tarnwick::debug {
namespace {

rt::TextFormat consoleText(rt::VAlign vAlign) {
    rt::TextFormat f;
    f.size = ConsoleView::TEXT_SIZE;
    f.color = 0xFFFFFF;
    f.hAlign = rt::HAlign::Left;
    f.vAlign = vAlign;
    f.wordWrap = false;
    return f;
}

}  // namespace

ConsoleView::ConsoleView(Console& console) : _console(console) {
    setName("console");
    // The size 1 by 1 here and for the output is a placeholder until layout() finds a stage to
    // measure.
    _background = std::make_shared<rt::Quad>(1, 1, 0x000000);
    _background->setAlpha(0.5f);
    _output = std::make_shared<rt::TextField>(1, 1, "", consoleText(rt::VAlign::Bottom));
    _prompt =
        std::make_shared<rt::TextField>(PROMPT_WIDTH, LINE_HEIGHT, ">", consoleText(rt::VAlign::Center));
    _input = std::make_shared<rt::TextInput>();
    _input->setFontSize(TEXT_SIZE);
    _input->setColor(0xFFFFFF);
    _input->setTextAlign(rt::HAlign::Left);
    _input->setRestrict("a-zA-Z0-9 _\\-");
    addChild(_background);
    addChild(_output);
    addChild(_prompt);
    addChild(_input);
    setVisible(console.active());

    _subs += _input->addEventListener(rt::Event::CHANGE, [this](rt::Event&) {
        // The comparison breaks the circle: text that refresh() copied from the console is not
        // sent back to it as a new edit.
        if (_input->text() != _console.inputLine()) _console.setInputLine(_input->text());
    });
    _subs += console.addEventListener(ConsoleEvent::CONSOLE_OPENED, [this](rt::Event&) {
        setVisible(true);
        refresh();
        _input->setFocus();
    });
    _subs += console.addEventListener(ConsoleEvent::CONSOLE_CLOSED, [this](rt::Event&) {
        setVisible(false);
        _input->clearFocus();
    });
    _subs += addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) {
        // _shownChanges starts at the largest 64-bit value, so the first frame draws even if the
        // count is still 0.
        if (_console.changeCount() != _shownChanges) refresh();
    });
}

void ConsoleView::layout() {
    const rt::Stage* s = stage();
    if (!s) return;
    auto w = static_cast<float>(s->stageWidth());
    auto h = static_cast<float>(s->stageHeight());
    _background->setWidth(w);
    _background->setHeight(h);
    // A stage of 800 by 600 gives an output of 800 by 576, with the prompt and a 784 wide input at
    // y 576. The lower bounds keep sizes from going negative on a tiny stage.
    _output->setSize(w, std::max(0.0f, h - LINE_HEIGHT));
    _output->setPosition(0, 0);
    _prompt->setPosition(0, h - LINE_HEIGHT);
    _input->setSize(std::max(1.0f, w - PROMPT_WIDTH), LINE_HEIGHT);
    _input->setPosition(PROMPT_WIDTH, h - LINE_HEIGHT);
    // Stay the topmost object of the stage.
    if (parent() && parent()->getChildIndex(this) != parent()->numChildren() - 1) {
        parent()->setChildIndex(this, parent()->numChildren() - 1);
    }
}

void ConsoleView::refresh() {
    layout();
    _shownChanges = _console.changeCount();
    std::string text = _console.outputText();
    // One closing line break is dropped, as it would leave an empty last line above the prompt in
    // this bottom-aligned field.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    _output->setText(std::move(text));
    if (_input->text() != _console.inputLine()) _input->setText(_console.inputLine());
}

}  // namespace tarnwick::debug
