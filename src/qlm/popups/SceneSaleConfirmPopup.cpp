/*
 * Fills the purchase-scene art with its texts from the scene and the current user, all of it in
 * the constructor, and leaves the buttons and the answer to the question popup it is built on. The
 * text styles are copies of one another, so a change to the title style reaches the body and the
 * button label too.
 */
#include "qlm/popups/SceneSaleConfirmPopup.h"

#include <algorithm>
#include <cctype>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"

namespace qlm::popups {

namespace {

std::string localised(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

SceneSaleConfirmPopup::SceneSaleConfirmPopup(data::Scene scene)
    : QuestionPopup(tarnwick::loading::AssetKeys::GENERIC_POPUP, SYMBOL), _scene(std::move(scene)) {
    ui::QLMTextField::Style title;
    title.size = 33;
    title.bold = true;
    title.dropShadow = true;
    title.hAlign = rt::HAlign::Center;
    title.vAlign = rt::VAlign::Center;
    addText("titleText", upper(localised("PURCHASE_CONFIRM")), title);
    // Starts from the title style and so keeps its shadow and centring. Only size, weight and
    // colour differ.
    ui::QLMTextField::Style body = title;
    body.size = 24;
    body.bold = false;
    body.color = TEXT_COLOUR;
    auto* user = model::UserManager::instance().user();
    // A locked scene always asks for more than the current appeal; a scene offered by mistake
    // asks for nothing rather than a negative amount.
    int needed = std::max(0, _scene.appealCost - (user ? user->curAppeal : 0));
    addText("messageText",
            localised("BUY_SCENE_NEED_ENCHANTMENT", {{"enchantment", needed}, {"scene", _scene.display}}),
            body);
    // This is the scene's whole appeal cost, not the amount still needed that the message above
    // gives.
    addText("EnchantText", std::to_string(_scene.appealCost), body);
    addText("ConstructMoreTxt", localised("BUY_SCENE_CONSTRUCT_MORE"), body);
    addText("OrText", localised("OR"), body);
    addText("BuySceneText", localised("BUY_SCENE_FOR", {{"scene", _scene.display}}), body);
    addText("costText", std::to_string(_scene.premiumCost), body);
    // Copied from the title and not from the body, so the button label stays bold and does not
    // take the body colour.
    ui::QLMTextField::Style label = title;
    label.size = 27;
    addText("BuyText", localised("BTN_BUY"), label);

    addButtons("BuyBtn");
}

}  // namespace qlm::popups
