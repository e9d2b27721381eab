/*
 * Keeps texture sizes, batches and quads in memory instead of drawing, so that a frame can be
 * inspected afterwards. Batches and quads last until the next beginFrame, while textures stay
 * until they are destroyed or lost.
 */
#include "runtime/render/RecordingBackend.h"

#include <stdexcept>

namespace rt {

TextureId RecordingBackend::createTexture(const Bitmap& pixels, bool) {
    // Counting up before use makes the first id 1, which leaves 0 free to mean "no texture".
    TextureId id = ++_nextId;
    _textures[id] = {pixels.width(), pixels.height()};
    ++_created;
    return id;
}

void RecordingBackend::updateTexture(TextureId id, const Bitmap& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) throw std::invalid_argument("[RecordingBackend] unknown texture");
    it->second = {pixels.width(), pixels.height()};
}

void RecordingBackend::destroyTexture(TextureId id) {
    _textures.erase(id);
}

void RecordingBackend::beginFrame(int width, int height, uint32_t clearArgb) {
    _width = width;
    _height = height;
    _clear = clearArgb;
    ++_frames;
    _batches.clear();
    _quads.clear();
}

void RecordingBackend::draw(const DrawBatch& batch) {
    if (batch.texture != 0 && !_textures.contains(batch.texture))
        throw std::logic_error("[RecordingBackend] draw with a texture that does not exist");
    // The batch holds only spans over the caller's storage, so vertices and indices are copied to
    // outlive this call.
    Batch b;
    b.texture = batch.texture;
    b.blend = batch.blend;
    b.clip = batch.clip;
    b.vertices.assign(batch.vertices.begin(), batch.vertices.end());
    b.indices.assign(batch.indices.begin(), batch.indices.end());
    _batches.push_back(std::move(b));
}

bool RecordingBackend::texturesLost() {
    // Reading the flag clears it, so one loss is reported once.
    bool lost = _lost;
    _lost = false;
    return lost;
}

void RecordingBackend::loseTextures() {
    // `_nextId` is kept, so a lost id is not handed out again and drawing with it throws.
    _textures.clear();
    _lost = true;
}

std::vector<QuadRecord> RecordingBackend::quadsOf(const std::string& objectName) const {
    std::vector<QuadRecord> out;
    for (auto& q : _quads)
        if (q.objectName == objectName) out.push_back(q);
    return out;
}

std::optional<std::pair<int, int>> RecordingBackend::textureSize(TextureId id) const {
    auto it = _textures.find(id);
    if (it == _textures.end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<RenderBackend> createRecordingBackend() {
    return std::make_unique<RecordingBackend>();
}

}  // namespace rt
