#pragma once

// A back end that draws nothing and remembers everything of the current frame: each batch it got
// (one per draw call) and, through the painter, each quad with its texture, region, transform,
// alpha, tint, blend mode, clip and the name of the object that emitted it. Tests assert draw order
// and state on it. `loseTextures` makes the next `texturesLost` report a device reset.

#include <map>
#include <optional>
#include <vector>

#include "runtime/render/Painter.h"
#include "runtime/render/RenderBackend.h"

namespace rt {

class RecordingBackend : public RenderBackend, public QuadObserver {
public:
    struct Batch {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        std::optional<ClipRect> clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        int quadCount() const { return static_cast<int>(indices.size() / 6); }
    };

    std::string name() const override { return "recording"; }

    TextureId createTexture(const Bitmap& pixels, bool smoothing = true) override;
    void updateTexture(TextureId id, const Bitmap& pixels) override;
    void destroyTexture(TextureId id) override;

    void beginFrame(int width, int height, uint32_t clearArgb) override;
    void draw(const DrawBatch& batch) override;
    void endFrame() override {}
    Bitmap readPixels() override { return {}; }
    bool texturesLost() override;
    int drawCalls() const override { return static_cast<int>(_batches.size()); }

    void onQuad(const QuadRecord& quad) override { _quads.push_back(quad); }

    const std::vector<Batch>& batches() const { return _batches; }
    const std::vector<QuadRecord>& quads() const { return _quads; }
    // The quads emitted by objects of that name.
    std::vector<QuadRecord> quadsOf(const std::string& objectName) const;
    int frameWidth() const { return _width; }
    int frameHeight() const { return _height; }
    uint32_t clearColor() const { return _clear; }
    int frames() const { return _frames; }

    // Textures currently alive, and how many were ever created.
    int liveTextures() const { return static_cast<int>(_textures.size()); }
    int texturesCreated() const { return _created; }
    // Size of a live texture's pixels, or nullopt.
    std::optional<std::pair<int, int>> textureSize(TextureId id) const;

    void loseTextures();

private:
    std::map<TextureId, std::pair<int, int>> _textures;
    TextureId _nextId = 0;
    int _created = 0;
    bool _lost = false;
    std::vector<Batch> _batches;
    std::vector<QuadRecord> _quads;
    int _width = 0, _height = 0, _frames = 0;
    uint32_t _clear = 0;
};

}  // namespace rt
