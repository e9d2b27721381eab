// Typed access to the town part of a player's stored state: its placed objects ("tiles"), its land
// ("expansions"), the staffing requirements of its landmarks ("staffing") and the purses and
// experience the town's operations pay from and into. A view refers to the state it was made from
// and owns nothing; it lives no longer than one call. Private to the game service's own files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qlmserver::game {

// One placed object of the town, as its row of "tiles" keeps it.
class TileRow {
public:
    explicit TileRow(nlohmann::json& row) : _row(&row) {}

    int64_t id() const { return (*_row)["id"].get<int64_t>(); }
    const std::string& tileId() const { return (*_row)["tileId"].get_ref<const std::string&>(); }
    int x() const { return (*_row)["x"].get<int>(); }
    int z() const { return (*_row)["z"].get<int>(); }
    bool flipped() const { return _row->value("flipped", false); }
    double createdMs() const { return (*_row)["createdMs"].get<double>(); }
    bool completed() const { return !(*_row)["completedMs"].is_null(); }
    // The experience its purchase brought, which a sale takes back.
    int xp() const { return _row->value("xp", 0); }

    void moveTo(int x, int z, bool flipped) {
        (*_row)["x"] = x;
        (*_row)["z"] = z;
        (*_row)["flipped"] = flipped;
    }
    void setFlipped(bool flipped) { (*_row)["flipped"] = flipped; }
    void complete(double now) { (*_row)["completedMs"] = now; }
    // Finished by a skip the player paid for rather than by waiting.
    void markSkipped() { (*_row)["viaGold"] = true; }

    const nlohmann::json& row() const { return *_row; }

private:
    nlohmann::json* _row;
};

class TownRecord {
public:
    explicit TownRecord(nlohmann::json& state) : _u(&state) {}

    // A purse by its name in the state ("gold", "roses").
    int purse(const std::string& name) const { return (*_u)[name].get<int>(); }
    void spend(const std::string& name, int amount) { (*_u)[name] = purse(name) - amount; }
    void earn(const std::string& name, int amount) { (*_u)[name] = purse(name) + amount; }
    int held(const std::string& itemId) const { return (*_u)["items"].value(itemId, 0); }
    int xp() const { return (*_u)["xp"].get<int>(); }
    // Experience a placement brings, with no level rewards of its own.
    void gainXp(int amount) { (*_u)["xp"] = xp() + amount; }

    std::optional<TileRow> tile(int64_t id) {
        for (auto& t : (*_u)["tiles"])
            if (t["id"].get<int64_t>() == id) return TileRow(t);
        return std::nullopt;
    }
    bool holdsPlaced(const std::string& tileId) const {
        for (auto& t : (*_u)["tiles"])
            if (t["tileId"] == tileId) return true;
        return false;
    }
    TileRow place(nlohmann::json row) {
        auto& tiles = (*_u)["tiles"];
        tiles.push_back(std::move(row));
        return TileRow(tiles.back());
    }
    // Takes a placed object out of the town with its staffing record (given in the row's
    // "staffing"); none when the town has no such object.
    std::optional<nlohmann::json> remove(int64_t id) {
        auto& tiles = (*_u)["tiles"];
        for (auto it = tiles.begin(); it != tiles.end(); ++it) {
            if ((*it)["id"].get<int64_t>() != id) continue;
            nlohmann::json tile = *it;
            tiles.erase(it);
            auto& reqs = (*_u)["staffing"];
            for (auto r = reqs.begin(); r != reqs.end(); ++r)
                if ((*r)["tileRowId"].get<int64_t>() == id) {
                    tile["staffing"] = *r;
                    reqs.erase(r);
                    break;
                }
            return tile;
        }
        return std::nullopt;
    }

    nlohmann::json& land() { return (*_u)["expansions"]; }
    size_t plots() const { return (*_u)["expansions"].size(); }
    nlohmann::json& staffing() { return (*_u)["staffing"]; }
    nlohmann::json* staffingById(int64_t id) {
        for (auto& r : staffing())
            if (r["id"].get<int64_t>() == id) return &r;
        return nullptr;
    }
    const nlohmann::json& completedQuests() const { return (*_u)["completedQuests"]; }

    // The highest appeal the town has had, which opens scenes and counts for quests.
    void raiseMaxAppeal(int appeal) { (*_u)["maxAppeal"] = std::max((*_u)["maxAppeal"].get<int>(), appeal); }

private:
    nlohmann::json* _u;
};

}  // namespace qlmserver::game
