// The purchase of a locked scene for roses, run over a host popup (the realms map, the quest
// details): the scene's rose question as the host's overlay; its OK compares the roses with the
// scene's price. Short: the can't-afford popup as the host's overlay, whose OK opens the rose list
// with `returnTo` as the popup to come back to and closes `returnTo`. Otherwise "buyScene"; its
// accepted answer books the purchase (whether or not the host still shows) and then calls
// `bought` with the scene's id while the flow's owner is there. Nothing is taken before the answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/data/Scene.h"
#include "qlm/ui/QLMPopup.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::popups {

class SceneUnlockPurchase {
public:
    // The host must outlive the flow.
    explicit SceneUnlockPurchase(ui::QLMPopup& host);
    ~SceneUnlockPurchase();

    // `returnTo`: the popup that the rose list comes back to (the host when none); the scene flow
    // ends when it has gone.
    void run(const data::Scene& scene, int cantAffordFrame, std::function<void(const std::string&)> bought,
             std::shared_ptr<ui::QLMPopup> returnTo = nullptr);
    void cancel();

private:
    void onConfirmed(const data::Scene& scene, int cantAffordFrame, std::shared_ptr<ui::QLMPopup> returnTo);
    void buy(const data::Scene& scene);

    ui::QLMPopup& _host;
    std::function<void(const std::string&)> _bought;
    rt::Subscription _overlaySub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
