/*
 * Builds one movie into either an offer or a thank-you, depending on the upsell flag, by showing
 * and hiding its parts. The constructor lays the texts, wires three buttons, puts the reward's
 * icon into its frame, reports the showing to analytics and disables the top bar's buttons.
 * Presses go through onFacebook(), onClose() or straight to close(), which enables the top bar
 * again. The reward comes from the town catalogue through the screen hooks, and the popup still
 * works when those hooks are unset.
 */
#include "qlm/popups/FacebookUpsellPopup.h"

#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Runs while the base class is being initialised, so a missing symbol throws before any member of
// the popup exists.
std::shared_ptr<rt::DisplayObject> upsellMovie() {
    auto movie = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", FacebookUpsellPopup::SYMBOL);
    if (!movie)
        throw std::logic_error("[FacebookUpsellPopup] the generic popup library lacks \"FacebookUpsell\"");
    return movie;
}

ui::QLMTextField::Style brownText(float size) {
    auto style = titleBrown(size, "PT Serif");
    style.dropShadow = true;
    return style;
}

ui::QLMTextField::Style buttonLabel(float size) {
    auto style = whiteOutlined(size);
    style.bold = true;
    style.heavyDropShadow = true;
    return style;
}

// A button's label: on a child of the button's movie, else of the popup.
std::shared_ptr<ui::QLMTextField> labelOver(const rt::DisplayObject& popup, const rt::DisplayObject* button,
                                            std::string_view name, std::string text, float size) {
    // The text is passed as a copy here because the fallback below may still need it; only the
    // last use moves it.
    auto field = button ? textOver(*button, name, text, buttonLabel(size)) : nullptr;
    if (!field) field = textOver(popup, name, std::move(text), buttonLabel(size));
    if (field) field->setTouchable(false);
    return field;
}

// Searches the catalogue by id and returns a copy of the entry. An unset hook and a catalogue
// without the object both give nullopt, so callers need not tell the two apart.
std::optional<data::TownObjectInfo> rewardObject() {
    auto& hooks = ScreenNeighbours::instance().hooks;
    if (!hooks.townCatalogue) return std::nullopt;
    for (auto& info : hooks.townCatalogue())
        if (info.id == FacebookUpsellPopup::REWARD_OBJECT) return info;
    return std::nullopt;
}

// The reward's name as the town's catalogue gives it; without the catalogue (the town not loaded),
// the name the catalogue would read from the strings, never the bare id.
std::string rewardName(const std::optional<data::TownObjectInfo>& reward) {
    if (reward) return reward->display;
    // The catalogue reads an object's name from "<id>_NAME".
    std::string name = tarnwick::utils::Localization::instance().getString(
        std::string(FacebookUpsellPopup::REWARD_OBJECT) + "_NAME");
    // An empty lookup result leaves the id itself as the last resort, so the thank-you text has
    // something to name.
    return name.empty() ? std::string(FacebookUpsellPopup::REWARD_OBJECT) : name;
}

// The label key is added only when there is a value, so "FB Upsell Redeemed" goes out with no
// label at all, not with an empty one.
void track(std::string action, std::optional<std::string> label) {
    tarnwick::analytics::AnalyticsEvent event{{"category", "Player"}, {"action", std::move(action)}};
    if (label) event["label"] = std::move(*label);
    tarnwick::analytics::Analytics::instance().track(event);
}

}  // namespace

FacebookUpsellPopup::FacebookUpsellPopup(bool upsell, bool first)
    : QLMPopup(upsellMovie(), std::nullopt, 1, false), _upsell(upsell), _first(first) {
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();
    auto reward = rewardObject();
    std::string item = rewardName(reward);

    _title =
        textOver(m, "Title_text", l10n.getString(upsell ? "FACEBOOK_UPSELL_TITLE" : "FACEBOOK_THANKS_TITLE"),
                 brownText(33));
    // Only the thank-you fills in the item's name; the offer's body is used as it stands in the
    // strings.
    _body = textOver(m, "Body_text",
                     upsell ? l10n.getString("FACEBOOK_UPSELL_BODY")
                            : l10n.getString("FACEBOOK_THANKS_BODY", {{"item", item}}),
                     brownText(33));
    _options = textOver(m, "Options_text", l10n.getString("FACEBOOK_OPTIONS"), brownText(27));
    for (auto* t : {_title.get(), _body.get(), _options.get()})
        if (t) t->setTouchable(false);
    // The parts of the options face start hidden, and showOptions() reveals them later.
    // "RewardItem" is hidden here too and is not shown again; the icon goes into "RewardFrame"
    // instead.
    if (_options) _options->setVisible(false);
    for (const char* name : {"Options_img", "RewardItem"})
        if (auto hidden = child(name)) hidden->setVisible(false);
    for (const char* name : {"RewardFrame", "RewardItem", "Options_img"})
        if (auto still = child(name)) still->setTouchable(false);

    auto facebookMovie = child("FacebookBtn");
    auto genericMovie = child("GenericBtn");
    _facebookTxt =
        labelOver(m, facebookMovie.get(), "Facebook_btn_text", l10n.getString("CONNECT_WITH_FACEBOOK"), 15);
    _genericTxt = labelOver(m, genericMovie.get(), "Generic_btn_text", l10n.getString("OK"), 27);
    if (facebookMovie) {
        _facebookBtn = std::make_unique<ui::QLMButton>(facebookMovie);
        _subs += _facebookBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                [this](rt::Event&) { onFacebook(); });
    }
    if (genericMovie) {
        _genericBtn = std::make_unique<ui::QLMButton>(genericMovie);
        _subs +=
            _genericBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    if (auto movie = child("CloseBtn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(movie);
        _subs +=
            _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onClose(); });
    }
    // The offer shows the social-network button, the thank-you only the OK button.
    auto show = [](const std::shared_ptr<rt::DisplayObject>& movie,
                   const std::shared_ptr<ui::QLMTextField>& text, bool visible) {
        // The text is switched separately from its button because labelOver() may have put it on
        // the popup, where hiding the button's movie would not hide it.
        if (movie) movie->setVisible(visible);
        if (text) text->setVisible(visible);
    };
    show(facebookMovie, _facebookTxt, upsell);
    show(genericMovie, _genericTxt, !upsell);

    // Without a catalogue entry there is no icon. With an entry but no icon hook, _icon stays null
    // and placeReward() returns without doing anything.
    if (reward) {
        auto& hooks = ScreenNeighbours::instance().hooks;
        if (hooks.townObjectIcon) _icon = hooks.townObjectIcon(*reward);
        placeReward();
    }

    if (upsell)
        track("FB Upsell Shown", label());
    else
        track("FB Upsell Redeemed", std::nullopt);
    // close() is the counterpart that enables these buttons again, so a path that takes the popup
    // down without close() would leave them disabled.
    if (auto* top = ui::QLMPopupManager::instance().currentTopBar()) top->disableButtons();
}

FacebookUpsellPopup::~FacebookUpsellPopup() = default;

std::string FacebookUpsellPopup::label() const {
    return _first ? "Tutorial Complete" : "c1wrap Encountered";
}

// Centres the reward's icon in its frame. The frame is measured before the icon is added, since a
// container's bounds include its children. The icon is measured after scaling, so the shift fits
// its final size. With a frame centred on x = 50 and an icon drawn from 10 to 70, centred on 40,
// the icon moves right by 10.
void FacebookUpsellPopup::placeReward() {
    auto frame = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("RewardFrame"));
    auto icon = _icon ? _icon->display() : nullptr;
    if (!frame || !icon) return;
    rt::Rect box = frame->getBounds(frame.get());
    frame->addChild(icon);
    icon->setTouchable(false);
    // The enlargement is added, not multiplied: a scale of 1 becomes 1.8, and 0.5 becomes 1.3.
    icon->setScaleX(icon->scaleX() + 0.8f);
    icon->setScaleY(icon->scaleY() + 0.8f);
    rt::Rect drawn = icon->getBounds(frame.get());
    icon->setX(icon->x() + (box.x + box.width / 2) - (drawn.x + drawn.width / 2));
    icon->setY(icon->y() + (box.y + box.height / 2) - (drawn.y + drawn.height / 2));
}

// The click is reported before close(), which also reports "FB Upsell Dismissed" for the offer.
// Accepting the offer therefore sends both events, in that order.
void FacebookUpsellPopup::onFacebook() {
    track("FB Upsell Clicked", label());
    close();
    dispatchEventWith(FACEBOOK);
}

// The thank-you closes on the first press. The offer turns to its options face first and closes on
// the next press; there the OK button closes it as well.
void FacebookUpsellPopup::onClose() {
    if (!_upsell || _optionsFace) {
        close();
        return;
    }
    showOptions();
}

// Swaps the offer's parts for the options without building anything new. The flag is set first,
// and since nothing resets it, the change goes one way.
void FacebookUpsellPopup::showOptions() {
    _optionsFace = true;
    for (auto* t : {_title.get(), _body.get(), _facebookTxt.get()})
        if (t) t->setVisible(false);
    for (const char* name : {"RewardFrame", "FacebookBtn"})
        if (auto hidden = child(name)) hidden->setVisible(false);
    // The icon is hidden in its own right, in addition to the frame that holds it.
    if (_icon)
        if (auto icon = _icon->display()) icon->setVisible(false);
    for (const char* name : {"GenericBtn", "Options_img"})
        if (auto shown = child(name)) shown->setVisible(true);
    for (auto* t : {_genericTxt.get(), _options.get()})
        if (t) t->setVisible(true);
}

void FacebookUpsellPopup::close() {
    // The flag lets the analytics event and the top bar's release happen once, however often
    // close() is called. The base close() is still reached on each call.
    if (!_closed) {
        _closed = true;
        if (_upsell) track("FB Upsell Dismissed", label());
        if (auto* top = ui::QLMPopupManager::instance().currentTopBar()) top->enableButtons();
    }
    QLMPopup::close();
}

void FacebookUpsellPopup::onDispose() {
    _subs.clear();
    for (auto* t : {_title.get(), _body.get(), _options.get(), _facebookTxt.get(), _genericTxt.get()})
        if (t) t->removeFromParent(true);
    for (auto* b : {_facebookBtn.get(), _genericBtn.get(), _closeBtn.get()})
        if (b) b->dispose();
    // The icon is disposed and released before the base class disposes the movie whose frame holds
    // it.
    if (_icon) _icon->dispose();
    _icon.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
