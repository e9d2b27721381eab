// The realms map: a full-screen popup on which the player chooses a hidden-object scene. Its
// content is the stack of map sections, dragged or paged with two page buttons and a scroll bar;
// the currency strip above it closes the map or hands over to the ink and rose lists (which ask
// the root for a new map when they close). A chosen scene goes out as SELECT_SCENE, sent on the map
// before it closes. A map is built for every opening and never reused.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/ui/AnimScrollBar.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"

namespace qlm::popups {

class RealmsMapPopup : public ui::QLMPopup {
public:
    static constexpr double SCROLL_MIN = -263;
    static constexpr double SCROLL_MAX = 236;

    RealmsMapPopup();
    ~RealmsMapPopup() override;

    // None is ignored; otherwise SELECT_SCENE with the scene and "FIND" goes out, then the map closes.
    void showSceneInfo(const data::Scene* scene);
    void disableButtons() override;
    void enableButtons() override;
    // The scene button whose scene id is the name.
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;

    components::MapContent* content() const { return _content.get(); }
    ui::QLMButton* pageUpButton() const { return _pageUp.get(); }
    ui::QLMButton* pageDownButton() const { return _pageDown.get(); }
    tarnwick::ui::AnimScrollBar* scrollBar() const { return _scrollBar.get(); }

    void onDispose() override;

private:
    void onStage();
    void refreshPageButtons();
    void unbindTopBar();

    std::shared_ptr<tarnwick::ui::AnimScrollBar> _scrollBar;
    std::unique_ptr<components::MapContent> _content;
    std::unique_ptr<ui::QLMButton> _pageUp, _pageDown;
    rt::SubscriptionBag _topBarSubs;
};

}  // namespace qlm::popups
