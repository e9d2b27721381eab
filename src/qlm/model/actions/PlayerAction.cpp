/*
 * Reads the pieces that actions need out of a server answer, turning what is absent or of the
 * wrong type into an empty result the caller can test.
 */
#include "qlm/model/actions/PlayerAction.h"

#include "qlm/services/DatabaseService.h"
#include "runtime/amf/RecordType.h"

namespace qlm::model::actions {

using services::DatabaseService;

bool PlayerAction::agreed(const rt::Value& answer) {
    return DatabaseService::errorCodeOf(answer) == "NONE";
}

std::string PlayerAction::errorMessage(const rt::Value& answer) {
    auto status = DatabaseService::statusOf(answer);
    return status ? status->getErrorMsg() : std::string();
}

std::optional<persist::UserTownTile> PlayerAction::townTileIn(const rt::Value& data) {
    if (!rt::isRecord<persist::UserTownTile>(data)) return std::nullopt;
    return rt::fromValue<persist::UserTownTile>(data);
}

std::optional<int> PlayerAction::figureIn(const rt::Value& answer, const char* field) {
    // The tests run in this order so that the field is looked up only on an object that has it.
    if (!answer.isObject() || !answer.has(field) || !answer.get(field).isNumber()) return std::nullopt;
    // A fraction is cut towards zero: 12.9 gives 12.
    return static_cast<int>(answer.get(field).toNumber());
}

}  // namespace qlm::model::actions
