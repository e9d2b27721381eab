/*
 * Keeps buttons and labels in arrays parallel to TABS, so one index ties a subgroup word to its
 * button, label and text key. A click leaves the menu as an event carrying the word, while moveTab
 * slides the marker to a given word. The juggler id in _glide lets a new glide, the disposal or
 * the destructor stop an earlier one.
 */
#include "qlm/popups/components/ShopSubgroupMenu.h"

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/events/ShopSubgroupSelectEvent.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using tarnwick::ui::AnimButtonEvent;

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// deleted.
const ShopSubgroupMenu::Tab* ShopSubgroupMenu::tabOf(std::string_view subgroup) {
    for (const auto& tab : TABS)
        if (tab.subgroup == subgroup) return &tab;
    return nullptr;
}

ShopSubgroupMenu::ShopSubgroupMenu(std::shared_ptr<rt::DisplayObject> movie)
    : QLMAssetWrapper(std::move(movie)) {
    ui::QLMTextField::Style style;
    style.size = 20;
    style.bold = true;
    style.vAlign = rt::VAlign::Top;
    style.hAlign = rt::HAlign::Center;
    style.heavyDropShadow = true;
    for (size_t i = 0; i < TABS.size(); ++i) {
        const Tab& tab = TABS[i];
        // A child the movie lacks leaves its slot null, so button() and label() can return null
        // even for one of the six words.
        if (auto face = findChild(*asset(), tab.button)) {
            _buttons[i] = std::make_unique<ui::QLMButton>(face);
            _buttons[i]->clickSFX = "WOOD_TAB_CLICK";
            _buttons[i]->overSFX = "WOOD_TAB_OVER";
            std::string word(tab.subgroup);
            _subs += _buttons[i]->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this, word](rt::Event&) {
                events::ShopSubgroupSelectEvent e(events::ShopSubgroupSelectEvent::SUBGROUP_CLICK, word);
                dispatchEvent(e);
            });
        }
        if (auto placeholder = findChild(*asset(), tab.label))
            _labels[i] = ui::QLMTextField::create(
                placeholder, tarnwick::utils::Localization::instance().getString(tab.labelKey), style);
    }
    _marker = findChild(*asset(), "OpenTab");
    // The marker must not catch touches meant for the tab it lies over.
    if (_marker) _marker->setTouchable(false);
}

ShopSubgroupMenu::~ShopSubgroupMenu() {
    // Covers a menu destroyed without being disposed; after onDispose the id is 0 and nothing is
    // removed.
    if (_glide) tarnwick::ui::StageContext::juggler().removeByID(_glide);
}

ui::QLMButton* ShopSubgroupMenu::button(std::string_view subgroup) const {
    for (size_t i = 0; i < TABS.size(); ++i)
        if (TABS[i].subgroup == subgroup) return _buttons[i].get();
    return nullptr;
}

ui::QLMTextField* ShopSubgroupMenu::label(std::string_view subgroup) const {
    for (size_t i = 0; i < TABS.size(); ++i)
        if (TABS[i].subgroup == subgroup) return _labels[i].get();
    return nullptr;
}

// The old glide is removed first, or two tweens would both set the marker's x. The target is the
// button's own x, so marker and buttons need the same parent coordinates. _glide keeps its id
// after a glide has ended: a nonzero value means one was started, not that one is running.
void ShopSubgroupMenu::moveTab(const std::string& name) {
    auto* b = button(name);
    if (!b || !b->asset() || !_marker) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    if (_glide) juggler.removeByID(_glide);
    auto glide = std::make_shared<rt::Tween>(_marker, MARKER_SECONDS, "ease-out");
    glide->animate(_marker.get(), &rt::DisplayObject::x, &rt::DisplayObject::setX, b->asset()->x());
    _glide = juggler.add(glide);
}

// Stops the glide before the marker is released, and zeroes the id so that the destructor doesn't
// remove it again.
void ShopSubgroupMenu::onDispose() {
    if (_glide) tarnwick::ui::StageContext::juggler().removeByID(_glide);
    _glide = 0;
    _subs.clear();
    for (auto& b : _buttons)
        if (b) b->dispose();
    for (auto& l : _labels)
        if (l) l->removeFromParent(true);
    _marker.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups::components
