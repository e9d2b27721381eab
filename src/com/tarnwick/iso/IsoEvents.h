// The engine's events: a world shown, a change of zoom, and the placement events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "runtime/events/Event.h"

namespace tarnwick::iso {

// Carries engine news to listeners as three event classes, each adding its own payload to the
// runtime's base event. Payloads are shared pointers or small values set once in the constructor
// and read through const accessors, so a listener sees the same world or tile object as the
// sender. Each class overrides clone to build its own type again with the same payload; without
// that override, a copy made through the base class could not carry it.
class IsoWorldEvent : public rt::Event {
public:
    static constexpr std::string_view WORLD_LOADED = "IsoCanvasEvent:WORLD_LOADED";
    IsoWorldEvent(std::string_view type, std::shared_ptr<IsoWorld> world, bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _world(std::move(world)) {}
    const std::shared_ptr<IsoWorld>& world() const { return _world; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<IsoWorldEvent>(type(), _world, bubbles());
    }

private:
    std::shared_ptr<IsoWorld> _world;
};

class IsoZoomEvent : public rt::Event {
public:
    static constexpr std::string_view CHANGE_ZOOM = "ZoomEvent:CHANGE_ZOOM";
    // There is no payload: the event says only that the zoom changed, and a listener has to get
    // the value elsewhere.
    explicit IsoZoomEvent(std::string_view type, bool bubbles = false)
        : rt::Event(std::string(type), bubbles) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<IsoZoomEvent>(type(), bubbles());
    }
};

class IsoTileEvent : public rt::Event {
public:
    // The texts have two different prefixes though all belong to this class, so compare against
    // the constants and don't derive a group from the prefix.
    static constexpr std::string_view TILE_PLACED = "IsoPlacementEvent:TILE_PLACED";
    static constexpr std::string_view TILE_MOVED = "IsoPlacementEvent:TILE_MOVED";
    static constexpr std::string_view TILE_REMOVED = "IsoPlacementEvent:TILE_REMOVED";
    static constexpr std::string_view TILE_FLIPPED = "IsoPlacementEvent:TILE_FLIPPED";
    static constexpr std::string_view TILE_PLACEMENT_CANCELLED = "IsoPlacementEvent:TILE_PLACEMENT_CANCELLED";
    static constexpr std::string_view OBJECT_TILE_PLACED = "IsoTileEvent:OBJECT_TILE_PLACED";
    static constexpr std::string_view OBJECT_TILE_REMOVED = "IsoTileEvent:OBJECT_TILE_REMOVED";
    static constexpr std::string_view PLACED_ON_UNOWNED_LAND = "IsoTileEvent:PLACED_ON_UNOWNED_LAND";
    static constexpr std::string_view FLAIR_REMOVED = "IsoPlacementEvent:FLAIR_REMOVED";

    // Tile and old position are both optional. An event made from a type alone answers a null tile
    // and an empty position, so a listener checks them before use.
    explicit IsoTileEvent(std::string_view type, std::shared_ptr<IsoTile> tile = nullptr,
                          std::optional<IsoCell> oldPosition = std::nullopt, bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _tile(std::move(tile)), _oldPosition(oldPosition) {}
    const std::shared_ptr<IsoTile>& tile() const { return _tile; }
    const std::optional<IsoCell>& oldPosition() const { return _oldPosition; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<IsoTileEvent>(type(), _tile, _oldPosition, bubbles());
    }

private:
    std::shared_ptr<IsoTile> _tile;
    // Held by value, so it keeps the cell given at construction whatever later happens to the
    // shared tile.
    std::optional<IsoCell> _oldPosition;
};

}  // namespace tarnwick::iso
