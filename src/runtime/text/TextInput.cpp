/*
 * Edits a string at its end and mirrors it into a child text field. Typed text and keys change
 * `_text`, then go through `edited`, which calls `refresh` and only then announces the change; the
 * setters stop at `refresh`, so setting a value from code raises no CHANGE. `refresh` derives
 * mask, wrapping and caret from `_text`, the flags and the file-wide focus pointer, so code that
 * alters one of these must call it afterwards. Focus moves update that pointer before refreshing
 * and before telling listeners.
 */
#include "runtime/text/TextInput.h"

#include <algorithm>

#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// Not an owner: the focused input must clear this pointer before it dies, which
// `releaseFocusSilently` does from both the destructor and `onDispose`.
TextInput* g_focused = nullptr;
TextInput::KeyboardHook g_keyboardHook;

constexpr float DEFAULT_WIDTH = 200;
constexpr float DEFAULT_HEIGHT = 32;
constexpr float CARET_WIDTH = 2;
const std::string BULLET = "\u2022";

}  // namespace

TextInput::TextInput() {
    TextFormat format;
    format.size = 20;
    format.color = 0xFFFFFF;
    format.hAlign = HAlign::Center;
    format.vAlign = VAlign::Center;
    format.wordWrap = false;
    _field = std::make_shared<TextField>(DEFAULT_WIDTH, DEFAULT_HEIGHT, "", format);
    // A transparent quad over the box takes the touches (the text field never does).
    _hitArea = std::make_shared<Quad>(DEFAULT_WIDTH, DEFAULT_HEIGHT, 0x000000);
    _hitArea->setAlpha(0);
    _caret = std::make_shared<Quad>(CARET_WIDTH, format.size, format.color);
    _caret->setVisible(false);
    _caret->setTouchable(false);
    // The order of adding is the drawing order: the caret comes last so that it lies over the
    // text.
    addChild(_hitArea);
    addChild(_field);
    addChild(_caret);
    refresh();
}

TextInput::~TextInput() {
    releaseFocusSilently();
}

void TextInput::onDispose() {
    releaseFocusSilently();
    Sprite::onDispose();
}

void TextInput::releaseFocusSilently() {
    // The test makes repeated calls harmless: disposing and then destroying an input closes the
    // keyboard at most once, and an unfocused input leaves another's focus alone.
    if (g_focused != this) return;
    g_focused = nullptr;
    if (g_keyboardHook) g_keyboardHook(false, {});
}

TextInput* TextInput::focused() {
    return g_focused;
}
void TextInput::setKeyboardHook(KeyboardHook hook) {
    g_keyboardHook = std::move(hook);
}

void TextInput::setText(std::string text) {
    // An unchanged text returns early and skips a new layout. The restriction pattern is not
    // applied here, only to typed text.
    if (text == _text) return;
    _text = std::move(text);
    refresh();
}

void TextInput::setFontSize(float size) {
    _field->setFontSize(size);
    refresh();
}

void TextInput::setColor(uint32_t rgb) {
    _field->setColor(rgb);
    _caret->setColor(rgb);
}

void TextInput::setTextAlign(HAlign align) {
    _field->setHAlign(align);
    refresh();
}

void TextInput::setDisplayAsPassword(bool on) {
    _password = on;
    refresh();
}

void TextInput::setSize(float width, float height) {
    _field->setSize(width, height);
    // The box sides are clamped at 0 for the quad alone; the field gets the values as given.
    _hitArea->setSize(std::max(width, 0.0f), std::max(height, 0.0f));
    refresh();
}

// Walks the pattern from left to right and lets the last entry that matches decide. With "a-z^m",
// 'm' is first allowed by the range and then refused by the part after "^"; with "^0-9" the answer
// starts as true, so 'a' passes and '7' does not.
bool TextInput::allows(char32_t cp) const {
    if (_restrict.empty()) return true;
    std::vector<char32_t> p = Utf8::decode(_restrict);
    // A pattern that starts with "^" allows everything but what it names.
    bool allowed = p.front() == U'^';
    bool include = true;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == U'^') {
            include = !include;
            continue;
        }
        char32_t lo = p[i];
        if (lo == U'\\' && i + 1 < p.size()) lo = p[++i];
        char32_t hi = lo;
        // A range needs a character on both sides of the '-'. In "a-" the dash has none after it,
        // so it is read as a single character on the next turn.
        if (i + 2 < p.size() && p[i + 1] == U'-') {
            i += 2;
            hi = p[i];
            if (hi == U'\\' && i + 1 < p.size()) hi = p[++i];
        }
        if (cp >= lo && cp <= hi) allowed = include;
    }
    return allowed;
}

void TextInput::setFocus() {
    if (g_focused == this) return;
    auto keep = weak_from_this().lock();  // a focus listener may let go of the last owner
    // The old input gets its FOCUS_OUT and the hook's close call before this one takes over, so
    // the hook sees close, then open.
    if (g_focused) g_focused->clearFocus();
    g_focused = this;
    refresh();
    dispatchEventWith(FOCUS_IN);
    if (g_focused != this) return;  // a listener moved the focus on
    if (g_keyboardHook) g_keyboardHook(true, getBounds(nullptr));
    dispatchEventWith(SOFT_KEYBOARD_ACTIVATE);
}

void TextInput::clearFocus() {
    if (g_focused != this) return;
    auto keep = weak_from_this().lock();
    g_focused = nullptr;
    refresh();
    dispatchEventWith(FOCUS_OUT);
    if (g_keyboardHook) g_keyboardHook(false, {});
    dispatchEventWith(SOFT_KEYBOARD_DEACTIVATE);
}

void TextInput::insertText(std::string_view utf8) {
    std::string accepted;
    for (char32_t cp : Utf8::decode(utf8)) {
        // Line breaks are settled before `allows`, so a multiline input takes them whatever the
        // pattern says. Other control characters below 0x20, such as tab, are dropped.
        if (cp == U'\n' || cp == U'\r') {
            if (!_multiline) continue;
            cp = U'\n';
        } else if (cp < 0x20 || !allows(cp)) {
            continue;
        }
        accepted += Utf8::encode(cp);
    }
    // When every character was refused the text is unchanged, so no CHANGE goes out.
    if (accepted.empty()) return;
    _text += accepted;
    edited();
}

void TextInput::keyDown(int keyCode) {
    switch (keyCode) {
        case 8: {  // backspace: the last character
            if (_text.empty()) return;
            // Removes a whole code point, not a byte: cutting one byte off "é", which has two,
            // would leave invalid UTF-8.
            std::vector<char32_t> cps = Utf8::decode(_text);
            cps.pop_back();
            _text = Utf8::encode(cps);
            edited();
            return;
        }
        case 13:
            if (_multiline) {
                _text += "\n";
                edited();
                return;
            }
            dispatchEventWith(ENTER);
            return;
        default:
            return;
    }
}

void TextInput::edited() {
    refresh();
    dispatchEventWith(Event::CHANGE);
}

void TextInput::refresh() {
    std::string shown;
    if (_password) {
        size_t n = Utf8::length(_text);
        for (size_t i = 0; i < n; ++i) shown += BULLET;
    } else {
        shown = _text;
    }
    _field->setText(shown);
    _field->setWordWrap(_multiline);
    bool focusedNow = g_focused == this;
    _caret->setVisible(focusedNow);
    if (!focusedNow) return;
    // The caret stands just after the text, as tall as the font size, centred on the line.
    Rect bounds = _field->textBounds();
    float size = _field->fontSize();
    // Without text there are no glyphs to stand behind, so the alignment picks the spot: in a box
    // 200 wide that is 0 for left, 198 for right and 100 for centre.
    float x = shown.empty() ? (textAlign() == HAlign::Left    ? 0
                               : textAlign() == HAlign::Right ? _field->boxWidth() - CARET_WIDTH
                                                              : _field->boxWidth() / 2)
                            : bounds.x + bounds.width;
    _caret->setSize(CARET_WIDTH, size);
    _caret->setPosition(x, (_field->boxHeight() - size) / 2);
}

}  // namespace rt
