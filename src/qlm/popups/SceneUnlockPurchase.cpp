/*
 * Runs a chain of steps in which each is started by the answer to the one before: the question,
 * then either the server call or the can't-afford notice. One subscription slot serves both
 * overlays, and a life token held by every callback tells it whether the flow is still wanted. The
 * overlays come from factories in the shared screen hooks, and without a factory or a popup from
 * it the flow ends quietly.
 */
#include "qlm/popups/SceneUnlockPurchase.h"

#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"

namespace qlm::popups {

using tarnwick::ui::AnimPopupEvent;

SceneUnlockPurchase::SceneUnlockPurchase(ui::QLMPopup& host) : _host(host) {}

SceneUnlockPurchase::~SceneUnlockPurchase() = default;

// Renewing the token ends the life that running callbacks hold. A purchase already sent is still
// booked when its answer is accepted, but `bought` is no longer called.
void SceneUnlockPurchase::cancel() {
    _life.renew();
    _overlaySub.cancel();
}

void SceneUnlockPurchase::run(const data::Scene& scene, int cantAffordFrame,
                              std::function<void(const std::string&)> bought,
                              std::shared_ptr<ui::QLMPopup> returnTo) {
    auto& factory = ScreenNeighbours::instance().hooks.sceneSaleConfirm;
    auto confirm = factory ? factory(scene) : nullptr;
    if (!confirm) return;
    _bought = std::move(bought);
    auto life = _life.weak();
    // The listener holds the popup weakly, so a popup does not keep itself alive through its own
    // listener.
    std::weak_ptr<ui::ChoicePopup> weak = confirm;
    std::weak_ptr<ui::QLMPopup> back = returnTo;
    // Remembered apart from the weak pointer, which is empty both when no popup was given and when
    // the given one has gone. The first case goes on with the host, the second ends the flow.
    bool toHost = !returnTo;
    // A copy, as the caller's scene need not last until the question is answered.
    data::Scene offered = scene;
    _overlaySub = confirm->addEventListener(
        AnimPopupEvent::POPUP_CLOSE, [this, life, weak, offered, cantAffordFrame, back, toHost](rt::Event&) {
            auto popup = weak.lock();
            // A close without a choice is a no.
            if (!life || !popup || popup->choice() != std::optional<std::string>(ui::ChoicePopup::OK)) return;
            auto target =
                toHost ? std::dynamic_pointer_cast<ui::QLMPopup>(_host.shared_from_this()) : back.lock();
            // The question closes inside its own button's click, and the can't-afford notice
            // takes its place on the host: it is kept until that click is over.
            tarnwick::ui::StageContext::juggler().delayCall([popup] {}, 0);
            if (target) onConfirmed(offered, cantAffordFrame, target);
        });
    _host.addOverlay(confirm);
}

void SceneUnlockPurchase::onConfirmed(const data::Scene& scene, int cantAffordFrame,
                                      std::shared_ptr<ui::QLMPopup> returnTo) {
    auto* user = model::UserManager::instance().user();
    // The balance is read when the player confirms, not when the question opens. Having exactly
    // the price is enough: 50 roses buy a scene of 50, while 35 lead to a notice about the missing
    // 15.
    int roses = user ? user->premiumCurrency : 0;
    if (scene.premiumCost <= roses) {
        buy(scene);
        return;
    }
    auto& factory = ScreenNeighbours::instance().hooks.cantAfford;
    auto cantAfford =
        factory ? factory(scene.display, true, scene.premiumCost - roses, cantAffordFrame) : nullptr;
    if (!cantAfford) return;
    auto life = _life.weak();
    std::weak_ptr<ui::ChoicePopup> weak = cantAfford;
    std::weak_ptr<ui::QLMPopup> back = returnTo;
    _overlaySub = cantAfford->addEventListener(AnimPopupEvent::POPUP_CLOSE, [life, weak, back](rt::Event&) {
        auto popup = weak.lock();
        auto target = back.lock();
        if (!life || !popup || !target || popup->choice() != std::optional<std::string>(ui::ChoicePopup::OK))
            return;
        // Closing `returnTo` may take the notice down inside its own button's click.
        tarnwick::ui::StageContext::juggler().delayCall([popup] {}, 0);
        // The list is opened before `target` closes, so it is handed a popup that is still open.
        ScreenNeighbours::instance().showPurchaseList(PurchaseList::Roses, target);
        target->close();
    });
    _host.addOverlay(cantAfford);
}

void SceneUnlockPurchase::buy(const data::Scene& scene) {
    auto life = _life.weak();
    services::DatabaseService::instance().call(
        "buyScene",
        [this, life](const rt::Value& result, const services::DatabaseOperation& operation) {
            if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
            // The scene is taken from the arguments the operation was sent with, so the booking
            // does not depend on this object, which may be gone by now.
            if (operation.arguments.empty() || !operation.arguments[0].isString()) return;
            // The scene the operation was sent for is the player's whether or not the host still shows.
            const data::Scene* bought =
                data::SceneLibrary::instance().getSceneById(operation.arguments[0].asString());
            if (!bought) return;
            model::UserManager::instance().handleScenePurchase(*bought);
            // The token is tested first because `_bought` is a member and may be read only while
            // the flow lives.
            if (life && _bought) _bought(bought->internalID);
        },
        scene.internalID);
}

}  // namespace qlm::popups
