// Land-expansion news: the requirements popup's expand (gold and sun gems) and buy-now (roses)
// answers, both carrying the shared "Expansion" description with the chosen plot's corner, and
// the purchase done, raised without a description on the quest bus. Never bubbles.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "runtime/events/Event.h"

namespace qlm::iso::engine::events {

class ExpansionEvent : public rt::Event {
public:
    static constexpr std::string_view EXPANSION_CONFIRM = "ExpansionEvent:EXPANSION_CONFIRM";
    static constexpr std::string_view EXPANSION_BOUGHT = "ExpansionEvent:EXPANSION_BOUGHT";

    explicit ExpansionEvent(std::string type,
                            std::shared_ptr<QLMIsoObjectTileInfo> expansionTileInfo = nullptr)
        : rt::Event(std::move(type), false), _info(std::move(expansionTileInfo)) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ExpansionEvent>(type(), _info);
    }
    const std::shared_ptr<QLMIsoObjectTileInfo>& expansionTileInfo() const { return _info; }

private:
    std::shared_ptr<QLMIsoObjectTileInfo> _info;
};

}  // namespace qlm::iso::engine::events
