/*
 * Sets up the shared small popup movie as a message, optionally with a price, and records which
 * button closed it. The constructor does nearly all the work, showing, hiding and filling the
 * movie's parts according to its arguments. A price in roses swaps the buy button in for the
 * continue button before the buttons are wired, so a single confirm handler serves both. Both
 * handlers set the choice before calling close, because the opener reads it on the close event.
 */
#include "qlm/ui/GenericSmallPopup.h"

#include <cstdlib>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"

namespace qlm::ui {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> smallMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_POPUP,
                                                   GenericSmallPopup::SYMBOL);
    // Checked here because the movie goes straight to the base constructor, ahead of any code in
    // this class's own body.
    if (!movie) throw std::logic_error("[GenericSmallPopup] the generic popup library is not loaded");
    return movie;
}

std::shared_ptr<rt::DisplayObject> part(const rt::DisplayObject& movie, const std::string& name) {
    return tarnwick::core::AnimMovieWrapper::findChild(movie, name);
}

void hide(const std::shared_ptr<rt::DisplayObject>& object) {
    if (object) object->setVisible(false);
}

// Hides a price that is missing, empty or wholly a number equal to zero, such as "0" or "0.00".
// Text that is not entirely a number still shows: "1,200" stops parsing at the comma, and "free"
// does not parse at all.
bool showsPrice(const std::optional<std::string>& price) {
    if (!price || price->empty()) return false;
    char* end = nullptr;
    double value = std::strtod(price->c_str(), &end);
    return !(end && *end == '\0' && value == 0);
}

}  // namespace

GenericSmallPopup::GenericSmallPopup(std::optional<std::string> title, std::optional<std::string> message,
                                     std::string buttonText, std::optional<std::string> price,
                                     std::string currency, int flairFrame)
    : ChoicePopup(smallMovie(), std::nullopt, 1, false) {
    const auto& m = *asset();
    // CONTINUE doubles as a localization key and is translated here; any other button text is
    // shown as passed in.
    if (buttonText == CONTINUE) buttonText = tarnwick::utils::Localization::instance().getString(CONTINUE);

    if (auto flair = part(m, "FlairGraphics")) {
        // A negative frame means no flair. Otherwise the frame is chosen only if the part is a
        // movie.
        if (flairFrame < 0)
            flair->setVisible(false);
        else if (auto* movie = dynamic_cast<rt::anim::Movie*>(flair.get()))
            movie->gotoAndStop(flairFrame);
    }

    _fadeLayer = spreadFadeLayer(m);

    auto buyMovie = part(m, "BuyBtn");
    auto continueMovie = part(m, "ContinueBtn");
    // Hidden from the start, and shown again only for a price in roses.
    hide(buyMovie);
    auto frame = part(m, "CurrencyFrame");
    auto goldIcon = part(m, "GoldIcon");
    auto roseIcon = part(m, "roseIcon");
    if (showsPrice(price)) {
        std::shared_ptr<rt::DisplayObject> icon;
        if (currency == "Roses") {
            if (buyMovie) buyMovie->setVisible(true);
            hide(continueMovie);
            // From here on the buy button is the confirm button and gets the button text and the
            // OK handler below.
            continueMovie = buyMovie;
            if (roseIcon) roseIcon->setVisible(true);
            hide(goldIcon);
            icon = roseIcon;
        } else {
            // Any currency other than "Roses" is shown with the gold icon and keeps the continue
            // button.
            if (goldIcon) goldIcon->setVisible(true);
            hide(roseIcon);
            icon = goldIcon;
        }
        QLMTextField::Style style;
        style.size = 38;
        style.bold = true;
        style.outline = false;
        style.vAlign = rt::VAlign::Center;
        style.hAlign = rt::HAlign::Right;
        style.heavyDropShadow = true;
        _priceTxt = QLMTextField::create(part(m, "costText"), *price, style);
        auto size = _priceTxt->measureText();
        // The box is fitted to the measured text plus 10, and its pivot centred, so the placement
        // below can work with half widths.
        _priceTxt->setSize(static_cast<float>(size.width) + 10, static_cast<float>(size.height) + 10);
        _priceTxt->setPivotX(_priceTxt->boxWidth() / 2);
        _priceTxt->setPivotY(_priceTxt->boxHeight() / 2);
        if (frame) {
            _priceTxt->setY(frame->y());
            float pw = _priceTxt->boxWidth(), iw = icon ? icon->width() : 0;
            // Centres price and icon as one group on the frame. With the frame at 200, a price 80
            // wide and an icon 40 wide, the price centre is 200 - 60 + 40 = 180 and the icon's x
            // is 180 + 40 + 20 = 240, so with a centred icon the pair spans 140 to 260.
            _priceTxt->setX(frame->x() - (pw + iw) / 2 + pw / 2);
            if (icon) icon->setX(_priceTxt->x() + pw / 2 + iw / 2);
        }
    } else {
        hide(frame);
        hide(part(m, "costText"));
        hide(goldIcon);
        hide(roseIcon);
    }

    if (auto closeMovie = part(m, "CloseBtn")) {
        _closeBtn = std::make_unique<QLMButton>(closeMovie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            _choice = std::string(CLOSE);
            close();
        });
    }
    if (continueMovie) {
        _continueBtn = std::make_unique<ScaledTextButton>(continueMovie, buttonText, 27);
        if (_continueBtn->btnText()) _continueBtn->btnText()->setY(_continueBtn->btnText()->y() - 5);
        _subs += _continueBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            _choice = std::string(OK);
            close();
        });
    }

    QLMTextField::Style titleStyle;
    titleStyle.size = 33;
    titleStyle.color = 0x4D4134;
    titleStyle.bold = true;
    titleStyle.vAlign = rt::VAlign::Center;
    titleStyle.hAlign = rt::HAlign::Center;
    titleStyle.dropShadow = true;
    if (title && !title->empty())
        _titleTxt = QLMTextField::create(part(m, "titleText"), *title, titleStyle);
    else
        hide(part(m, "titleText"));

    if (message && !message->empty()) {
        QLMTextField::Style style = titleStyle;
        style.size = 30;
        style.bold = false;
        _messageTxt = QLMTextField::create(part(m, "messageText"), *message, style);
        // Measured against the original box width so that the text wraps as designed. The box is
        // resized only afterwards, with 50 added to each dimension, and the pivot is then set to
        // the middle of the new box.
        auto size = _messageTxt->measureText(static_cast<int>(_messageTxt->boxWidth()));
        _messageTxt->setSize(static_cast<float>(size.width) + 50, static_cast<float>(size.height) + 50);
        _messageTxt->setPivotX(_messageTxt->boxWidth() / 2);
        _messageTxt->setPivotY(_messageTxt->boxHeight() / 2);
        _messageTxt->setAutoScale(true);
    } else {
        hide(part(m, "messageText"));
    }
}

GenericSmallPopup::~GenericSmallPopup() = default;

void GenericSmallPopup::onDispose() {
    // The button subscriptions go first, so the handlers that set the choice and close the popup
    // are detached before the texts and buttons are taken down.
    _subs.clear();
    for (auto* t : {_priceTxt.get(), _titleTxt.get(), _messageTxt.get()})
        if (t) t->removeFromParent(true);
    if (_closeBtn) _closeBtn->dispose();
    if (_continueBtn) _continueBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::ui
