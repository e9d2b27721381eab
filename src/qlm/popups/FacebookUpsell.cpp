/*
 * Lays localised texts over named children of the library's movie and turns two of those children
 * into buttons. A child that the movie lacks leaves its field null, and later steps check for
 * that. Both buttons lead to close(); the social-network one then dispatches FACEBOOK for a
 * listener outside. onDispose() undoes the constructor's work before the base class releases the
 * rest.
 */
#include "qlm/popups/FacebookUpsell.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/LoaderPopupParts.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

FacebookUpsell::FacebookUpsell(const std::shared_ptr<rt::anim::Library>& library)
    : QLMPopup(libraryMovie(library, SYMBOL, "FacebookUpsell"), std::nullopt, 1, true) {
    auto& l10n = tarnwick::utils::Localization::instance();
    const auto& m = *asset();
    const ui::QLMTextField::Style plain;
    _description = textOver(m, "Description_txt", l10n.getString("FIRSTPOPUP_TITLE"), plain);
    const char* infoKeys[INFO_LINES] = {"FIRSTPOPUP_INFO_1", "FIRSTPOPUP_INFO_2", "FIRSTPOPUP_INFO_3",
                                        "FIRSTPOPUP_INFO_4"};
    // The children and keys count from 1, the array from 0: i = 0 takes "info_txt_1" and
    // FIRSTPOPUP_INFO_1 into _info[0]. A missing line leaves a null slot, which infoTxt() then
    // returns.
    for (int i = 0; i < INFO_LINES; ++i)
        if (auto line = child("info_txt_" + std::to_string(i + 1)))
            _info[static_cast<size_t>(i)] = textOver(*line, "text", l10n.getString(infoKeys[i]), plain);
    auto buttonStyle = whiteOutlined(17);
    auto facebookMovie = child("Facebook_btn");
    if (facebookMovie)
        _facebookTxt =
            textOver(*facebookMovie, "FacebookPlay_txt", l10n.getString("FACEBOOK_BUTTON"), buttonStyle);
    // The label may lie on the popup itself instead of inside the button's movie.
    if (!_facebookTxt)
        _facebookTxt = textOver(m, "FacebookPlay_txt", l10n.getString("FACEBOOK_BUTTON"), buttonStyle);
    for (auto* t : {_description.get(), _facebookTxt.get()})
        if (t) t->setTouchable(false);
    for (auto& t : _info)
        if (t) t->setTouchable(false);

    if (facebookMovie) {
        _facebookBtn = std::make_unique<ui::QLMButton>(facebookMovie);
        _subs += _facebookBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            // Closing comes first, so a FACEBOOK listener runs after close() has returned.
            close();
            dispatchEventWith(FACEBOOK);
        });
    }
    if (auto movie = child("Close_btn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(movie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
}

FacebookUpsell::~FacebookUpsell() = default;

void FacebookUpsell::onDispose() {
    // Listeners go first, so no click can reach this popup while its parts are being released.
    _subs.clear();
    for (auto* t : {_description.get(), _facebookTxt.get()})
        if (t) t->removeFromParent(true);
    for (auto& t : _info)
        if (t) t->removeFromParent(true);
    if (_facebookBtn) _facebookBtn->dispose();
    if (_closeBtn) _closeBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
