// A popup: a movie scaled and centred on the stage (fitting it, or at the device UI scale), that
// can stretch to full screen, knows its priority (lower is more urgent) and whether it is modal,
// and announces its own closing with AnimPopupEvent POPUP_CLOSE (data: the popup). It follows the
// stage's resizes until it closes. A popup is made with std::make_shared; the manager that shows
// it owns it from then on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "runtime/display/Rect.h"

namespace tarnwick::ui {

class AnimButton;
class AnimPopup;

class AnimPopupEvent : public rt::Event {
public:
    static constexpr std::string_view POPUP_CLOSE = "AnimPopupEvent:POPUP_CLOSE";
    static constexpr std::string_view POPUP_OPENED = "AnimPopupEvent:POPUP_OPENED";
    AnimPopupEvent(std::string_view type, bool bubbles = false, AnimPopup* popup = nullptr)
        : rt::Event(std::string(type), bubbles, popup) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<AnimPopupEvent>(type(), bubbles(), popupOf(*this));
    }
    // The popup an event of these types is about, or nullptr.
    static AnimPopup* popupOf(const rt::Event& event);
};

// The native event system's popup close; sent by nobody here, typed for its listeners.
class ShellPopupEvent : public rt::Event {
public:
    static constexpr std::string_view POPUP_CLOSE = "ShellPopupEvent:POPUP_CLOSE";
    explicit ShellPopupEvent(std::string_view type, bool bubbles = false)
        : rt::Event(std::string(type), bubbles) {}
};

class AnimPopup : public core::AnimMovieWrapper, public std::enable_shared_from_this<AnimPopup> {
public:
    AnimPopup(std::shared_ptr<rt::DisplayObject> movie, std::optional<std::string> boundsChild = std::nullopt,
              int priority = 1, bool scale = true);
    ~AnimPopup() override;

    std::string id;

    virtual void handleResize();
    virtual void scaleAndCenterPopup();
    void setFullscreen();
    virtual void onPopupShown() {}

    int priority() const { return _priority; }
    bool closed() const { return _closed; }
    void setClosed(bool closed) { _closed = closed; }
    bool modal() const { return _modal; }
    void setModal(bool modal) { _modal = modal; }
    bool fullscreen() const { return _fullscreen; }
    const std::optional<rt::Rect>& bounds() const { return _bounds; }
    void setBounds(std::optional<rt::Rect> bounds) { _bounds = bounds; }
    float aspectRatio() const;

    virtual void disableButtons() {}
    virtual void enableButtons() {}
    virtual AnimButton* getButton(std::string_view /*name*/) { return nullptr; }

    virtual void close();
    void onDispose() override;

    // The movie's; programming errors after dispose.
    float alpha() const { return checkedAsset().alpha(); }
    void setAlpha(float a) { checkedAsset().setAlpha(a); }
    float scaleX() const { return checkedAsset().scaleX(); }
    void setScaleX(float s) { checkedAsset().setScaleX(s); }
    float scaleY() const { return checkedAsset().scaleY(); }
    void setScaleY(float s) { checkedAsset().setScaleY(s); }

protected:
    void sendClose();

private:
    rt::Rect fitRect() const;

    int _priority;
    bool _scale;
    bool _closed = false;
    bool _modal = true;
    bool _fullscreen = false;
    std::optional<rt::Rect> _bounds;
    rt::Subscription _resizeSub;
};

}  // namespace tarnwick::ui
