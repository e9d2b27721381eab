/*
 * Drives a text field through typed text, key codes and focus changes, and compares its text and
 * the events it sends. Typed text passes the restrict pattern first, and a change is signalled
 * when something was accepted. The focused field and the keyboard hook are shared by all inputs,
 * so a test that sets the hook has to clear it again before its locals go away. Events are
 * collected by a recorder whose take() hands over the lines and empties it, so each check sees
 * what happened since the last one.
 */
#include "runtime/text/TextInput.h"

#include <gtest/gtest.h>

#include "runtime/text/Utf8.h"
#include "support/EventRecorder.h"

namespace rt {
namespace {

TEST(TextInput, RestrictAcceptsTheNamedCharacters) {
    struct Row {
        const char* pattern;
        const char* allowed;
        const char* refused;
    };
    // A leading caret means everything except what follows, and a caret further on takes
    // characters out again: "a-c^b" leaves a and c. The escaped hyphen stands for itself instead
    // of forming a range. An empty pattern lets everything through.
    const Row rows[] = {
        {"a-zA-Z0-9", "aZ05", "@ ._-"}, {"a-zA-Z0-9@._+\\-", "aZ0@._+-", " !#"},
        {"^0-9", "a ;", "059"},         {"a-c^b", "ac", "bd"},
        {"", "a@ \xC3\xA9", ""},
    };
    // One input serves all rows, so each setRestrict must replace the previous pattern completely;
    // the last row would fail if any old rule remained.
    TextInput input;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        input.setRestrict(row.pattern);
        for (char32_t cp : Utf8::decode(row.allowed)) EXPECT_TRUE(input.allows(cp)) << char(cp);
        for (char32_t cp : Utf8::decode(row.refused)) EXPECT_FALSE(input.allows(cp)) << char(cp);
    }
    // The constants are compared with the first two rows by index, so those rows must keep their
    // places.
    EXPECT_EQ(TextInput::ALPHANUMERIC, std::string_view(rows[0].pattern));
    EXPECT_EQ(TextInput::EMAIL, std::string_view(rows[1].pattern));
}

TEST(TextInput, EditsFilterMaskAndSignalChanges) {
    TextInput input;
    EXPECT_EQ(input.fontSize(), 20);
    EXPECT_EQ(input.color(), 0xFFFFFFu);
    EXPECT_EQ(input.textAlign(), HAlign::Center);
    test::EventRecorder events;
    events.listen(input, Event::CHANGE);
    input.setRestrict(std::string(TextInput::EMAIL));
    input.insertText("ann e@x.org\n");
    EXPECT_EQ(input.text(), "anne@x.org") << "the blank and the line break are refused";
    // The nine accepted characters arrive in one insert and make one event, not nine.
    EXPECT_EQ(events.take().size(), 1u);
    input.insertText("!!");
    EXPECT_TRUE(events.take().empty()) << "nothing accepted, nothing changed";

    input.setRestrict("");
    input.setText("p\xC3\xA9");
    // The accented letter takes two bytes in UTF-8, so removing a single byte would leave broken
    // text behind.
    input.keyDown(8);
    EXPECT_EQ(input.text(), "p") << "backspace removes a whole character";
    input.keyDown(8);
    // This backspace meets an empty field and must do nothing.
    input.keyDown(8);
    EXPECT_EQ(input.text(), "");

    input.insertText("abc");
    input.setDisplayAsPassword(true);
    // The mask has one bullet per character and affects the shown text alone; text() still returns
    // what was typed.
    EXPECT_EQ(input.shownText(), "\u2022\u2022\u2022");
    EXPECT_EQ(input.text(), "abc");
}

TEST(TextInput, FocusMovesBetweenInputsWithEventsAndTheKeyboardHook) {
    auto a = std::make_shared<TextInput>();
    auto b = std::make_shared<TextInput>();
    a->setName("a");
    b->setName("b");
    std::vector<std::string> hook;
    TextInput::setKeyboardHook([&](bool open, Rect) { hook.push_back(open ? "open" : "close"); });
    test::EventRecorder events;
    for (auto* input : {a.get(), b.get()})
        for (auto type : {TextInput::FOCUS_IN, TextInput::FOCUS_OUT, TextInput::SOFT_KEYBOARD_ACTIVATE,
                          TextInput::SOFT_KEYBOARD_DEACTIVATE, TextInput::ENTER})
            events.listen(*input, type);

    a->setFocus();
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(TextInput::focused(), a.get());
    b->setFocus();
    EXPECT_FALSE(a->hasFocus());
    auto lines = events.take();
    // Focusing a gives two events. Focusing b gives four more: a loses focus and its keyboard
    // before b gains its own. The comparisons use prefixes so that whatever follows the name in a
    // line does not matter.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 9), "focusIn a");
    EXPECT_EQ(lines[1].substr(0, 22), "softKeyboardActivate a");
    EXPECT_EQ(lines[2].substr(0, 10), "focusOut a");
    EXPECT_EQ(lines[3].substr(0, 24), "softKeyboardDeactivate a");
    EXPECT_EQ(lines[4].substr(0, 9), "focusIn b");
    EXPECT_EQ(hook, (std::vector<std::string>{"open", "close", "open"}));

    // The return key sends ENTER; a listener may clear the focus.
    auto sub = b->addEventListener(TextInput::ENTER, [&](Event&) { b->clearFocus(); });
    b->keyDown(13);
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(events.take().size(), 3u);  // enter, focus out, keyboard deactivated

    // Disposing a focused input lets the focus go without events.
    a->setFocus();
    events.clear();
    a->dispose();
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_TRUE(events.lines().empty());
    // The hook holds a reference to the local vector, so it must be removed before this test
    // returns.
    TextInput::setKeyboardHook(nullptr);
}

TEST(TextInput, FocusListenerMayDropTheLastOwnerOfTheInput) {
    struct Row {
        const char* name;
        std::string_view type;
    };
    const Row rows[] = {{"OnFocusIn", TextInput::FOCUS_IN}, {"OnFocusOut", TextInput::FOCUS_OUT}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TextInput::setKeyboardHook([](bool, Rect) {});
        auto owner = std::make_shared<TextInput>();
        std::weak_ptr<TextInput> weak = owner;
        TextInput* input = owner.get();
        auto sub = input->addEventListener(row.type, [&](Event&) { owner.reset(); });
        sub.release();  // the listener goes with the input
        input->setFocus();
        // In the first row the listener has already destroyed the input inside setFocus, so the
        // raw pointer may be used only after this check. In the second row the input survives
        // until clearFocus sends the focus-out event.
        if (!weak.expired()) input->clearFocus();
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(TextInput::focused(), nullptr);
        TextInput::setKeyboardHook(nullptr);
    }
}

TEST(TextInput, MultilineTakesLineBreaksInsteadOfEnter) {
    TextInput input;
    input.setMultiline(true);
    test::EventRecorder events;
    events.listen(input, TextInput::ENTER);
    input.insertText("a\r");
    input.keyDown(13);
    // Both the pasted carriage return and the return key are stored as a line feed.
    EXPECT_EQ(input.text(), "a\n\n");
    EXPECT_TRUE(events.lines().empty());
}

TEST(TextInput, TheWholeBoxIsHitEvenWithoutText) {
    auto input = std::make_shared<TextInput>();
    input->setSize(120, 40);
    // The point lies inside the 120 by 40 box but far from any glyph; x = 130 below is past the
    // right edge.
    DisplayObject* hit = input->hitTest({110, 35});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == input.get() || hit->parent() == input.get());
    EXPECT_EQ(input->hitTest({130, 20}), nullptr);
}

}  // namespace
}  // namespace rt
