// Shown when the social account the player connects belongs to another game account: this
// device's progress beside that account's (roses, scenes unlocked, level) on the generic popup
// library's "ConflictingAccounts" at the device UI scale. The player keeps one: `choice` becomes
// DEVICE or FACEBOOK, or stays NONE when the close button closes it; the root reads it when the
// popup announces that it closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/persist/BasicUser.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class ConflictingAccountsPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "ConflictingAccounts";
    static constexpr std::string_view DEVICE = "DEVICE";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    static constexpr std::string_view NONE = "NONE";

    explicit ConflictingAccountsPopup(const persist::BasicUser& other);
    ~ConflictingAccountsPopup() override;

    std::string choice{NONE};

    ui::QLMTextField* text(std::string_view child) const;
    ui::QLMButton* button(std::string_view child) const;

    void onDispose() override;

private:
    void choose(std::string_view which);

    std::vector<std::pair<std::string, std::shared_ptr<ui::QLMTextField>>> _texts;
    std::vector<std::pair<std::string, std::unique_ptr<ui::QLMButton>>> _buttons;
};

}  // namespace qlm::popups
