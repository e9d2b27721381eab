#pragma once

// A one-line text editor over a rectangle: a text field showing the text (or one bullet per
// character with `displayAsPassword`), a caret at its end while focused, and a transparent quad
// over the whole box so that a press anywhere on it hits the input.
//
// Input comes through plain methods so that it works, and is tested, without a window: the window
// layer hands SDL_TEXTINPUT text to `insertText` and key-downs to `keyDown` of the focused input
// (`TextInput::focused()`). Characters outside `restrict` are dropped. At most one input has the
// focus; `setFocus` takes it from the other.
//
// Events, all non-bubbling: FOCUS_IN then SOFT_KEYBOARD_ACTIVATE when the focus arrives,
// FOCUS_OUT then SOFT_KEYBOARD_DEACTIVATE when it leaves, CHANGE after each edit, ENTER on the
// return key. The keyboard hook (set once by the window layer) is told when the soft keyboard
// opens, with the input's stage bounds, and when it closes; on the desktop it starts and stops
// SDL's text input. Disposing or destroying a focused input releases the focus without events.
//
// `softKeyboardType`, `autoCapitalize` and `autoCorrect` are kept for the caller; the desktop has
// no soft keyboard to apply them to.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace rt {

enum class SoftKeyboardType { Default, Email, Url };

class TextInput : public Sprite {
public:
    static constexpr std::string_view ENTER = "enter";
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";
    static constexpr std::string_view SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
    static constexpr std::string_view SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";

    static constexpr std::string_view ALPHANUMERIC = "a-zA-Z0-9";
    static constexpr std::string_view EMAIL = "a-zA-Z0-9@._+\\-";

    using KeyboardHook = std::function<void(bool open, Rect stageBounds)>;

    TextInput();
    ~TextInput() override;

    const std::string& text() const { return _text; }
    void setText(std::string text);

    const std::string& fontFamily() const { return _field->font(); }
    void setFontFamily(std::string name) { _field->setFont(std::move(name)); }
    float fontSize() const { return _field->fontSize(); }
    void setFontSize(float size);
    uint32_t color() const { return _field->color(); }
    void setColor(uint32_t rgb);
    HAlign textAlign() const { return _field->hAlign(); }
    void setTextAlign(HAlign align);
    bool multiline() const { return _multiline; }
    void setMultiline(bool on) {
        _multiline = on;
        refresh();
    }
    SoftKeyboardType softKeyboardType() const { return _keyboardType; }
    void setSoftKeyboardType(SoftKeyboardType type) { _keyboardType = type; }
    bool displayAsPassword() const { return _password; }
    void setDisplayAsPassword(bool on);
    bool autoCapitalize() const { return _autoCapitalize; }
    void setAutoCapitalize(bool on) { _autoCapitalize = on; }
    bool autoCorrect() const { return _autoCorrect; }
    void setAutoCorrect(bool on) { _autoCorrect = on; }

    // Allowed characters: single characters and ranges ("a-z"); "^" switches to characters that
    // are not allowed for what follows; "\" takes the next character literally. Empty: everything.
    const std::string& restrict() const { return _restrict; }
    void setRestrict(std::string pattern) { _restrict = std::move(pattern); }
    bool allows(char32_t cp) const;

    float boxWidth() const { return _field->boxWidth(); }
    float boxHeight() const { return _field->boxHeight(); }
    void setSize(float width, float height);

    bool hasFocus() const { return focused() == this; }
    void setFocus();
    void clearFocus();
    static TextInput* focused();
    static void setKeyboardHook(KeyboardHook hook);

    // Fed by the window layer.
    void insertText(std::string_view utf8);
    // Key codes as the stage's keyboard events carry them: 8 backspace, 13 return, 46 delete.
    void keyDown(int keyCode);

    // What the field shows (the text or its mask).
    const std::string& shownText() const { return _field->text(); }

protected:
    void onDispose() override;

private:
    void refresh();
    void edited();
    void releaseFocusSilently();

    std::string _text;
    std::string _restrict;
    bool _multiline = false;
    bool _password = false;
    bool _autoCapitalize = true;
    bool _autoCorrect = true;
    SoftKeyboardType _keyboardType = SoftKeyboardType::Default;
    std::shared_ptr<Quad> _hitArea;
    std::shared_ptr<TextField> _field;
    std::shared_ptr<Quad> _caret;
};

}  // namespace rt
