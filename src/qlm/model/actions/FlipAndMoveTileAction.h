// A town object mirrored, and moved with it: the record takes the new cell and mirroring at once;
// "moveTownTile" goes out first and "flipTownTile" only once the move is taken (sent together, the
// server could judge the flip at the old cell). A refused move puts back the cell and the
// mirroring, a refused flip the mirroring, each raising TILE_RESTORED with the record's id.
#pragma once

#include "qlm/model/actions/TownAction.h"

namespace qlm::model::actions {

class FlipAndMoveTileAction : public TownAction {
public:
    FlipAndMoveTileAction(const TownTile& before, TownTile after)
        : TownAction(std::move(after)), _oldX(before.x), _oldZ(before.z) {}

    bool validate(const UserManager&) const override { return placementAllowed(); }
    void refused(UserManager& users) override;
    bool apply(UserManager& users) override;
    Call call() const override;
    std::optional<Call> followUp() override;
    void undo(UserManager& users, const rt::Value&, const services::DatabaseOperation&) override;

private:
    int _oldX, _oldZ;
    bool _oldFlip = false;
    bool _moved = false;
    double _id = 0;
};

}  // namespace qlm::model::actions
