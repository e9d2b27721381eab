// Tile descriptions. One description per id is shared by every tile of that id; the footprint is
// at least 1 x 1 whatever the data says.
//
// IsoObjectTileInfo adds an object's display name; IsoBorderTileInfo is always 1 x 1 without
// subgroups and lists tile ids that nothing reads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::iso {

class IsoTileInfo {
public:
    IsoTileInfo(std::string typeId, std::string tileId, int width = 1, int depth = 1,
                std::vector<std::string> subgroups = {});
    virtual ~IsoTileInfo() = default;

    const std::string& typeId() const { return _typeId; }
    const std::string& tileId() const { return _tileId; }
    int width() const { return _width; }
    int depth() const { return _depth; }
    const std::vector<std::string>& subgroups() const { return _subgroups; }
    // A cell attached to the shared description (the town's land expansion writes the block it
    // offers here).
    int x() const { return _x; }
    void setX(int v) { _x = v; }
    int y() const { return _y; }
    void setY(int v) { _y = v; }

    // Exact comparison, case included.
    bool belongsToSubgroup(std::string_view name) const;

    // The value of a readable property by name, as text; none for a name the description lacks.
    virtual std::optional<std::string> property(std::string_view name) const;

private:
    std::string _typeId, _tileId;
    int _width, _depth;
    std::vector<std::string> _subgroups;
    int _x = 0, _y = 0;
};

class IsoObjectTileInfo : public IsoTileInfo {
public:
    IsoObjectTileInfo(std::string typeId, std::string tileId, std::string display, int width = 1,
                      int depth = 1, std::vector<std::string> subgroups = {})
        : IsoTileInfo(std::move(typeId), std::move(tileId), width, depth, std::move(subgroups)),
          _display(std::move(display)) {}
    const std::string& display() const { return _display; }
    std::optional<std::string> property(std::string_view name) const override;

private:
    std::string _display;
};

class IsoBorderTileInfo : public IsoTileInfo {
public:
    IsoBorderTileInfo(std::string typeId, std::string tileId, std::vector<std::string> tiles)
        : IsoTileInfo(std::move(typeId), std::move(tileId)), _tiles(std::move(tiles)) {}
    const std::vector<std::string>& tiles() const { return _tiles; }

private:
    std::vector<std::string> _tiles;
};

// One tile type: its id, the asset key of its art (kept for callers) and its descriptions in the
// order added (a description added twice stands twice).
class IsoTypeInfo {
public:
    IsoTypeInfo(std::string typeId, std::string source)
        : _typeId(std::move(typeId)), _source(std::move(source)) {}
    const std::string& typeId() const { return _typeId; }
    const std::string& source() const { return _source; }
    std::vector<std::shared_ptr<IsoTileInfo>>& tiles() { return _tiles; }
    const std::vector<std::shared_ptr<IsoTileInfo>>& tiles() const { return _tiles; }

private:
    std::string _typeId, _source;
    std::vector<std::shared_ptr<IsoTileInfo>> _tiles;
};

}  // namespace tarnwick::iso
