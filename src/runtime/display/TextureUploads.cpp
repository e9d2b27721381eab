/*
 * Sends each request one of two ways: with a painter attached the texture goes straight to
 * textureIdFor, otherwise a weak reference waits in a static list that uploadAll empties.
 */
#include "runtime/display/TextureUploads.h"

#include "runtime/display/Texture.h"
#include "runtime/render/Painter.h"

namespace rt {

namespace {
std::vector<std::weak_ptr<Texture>>& requests() {
    static std::vector<std::weak_ptr<Texture>> list;
    return list;
}

Painter*& attached() {
    static Painter* painter = nullptr;
    return painter;
}
}  // namespace

void TextureUploads::attach(Painter& painter) {
    attached() = &painter;
}

void TextureUploads::detach(const Painter& painter) {
    if (attached() == &painter) attached() = nullptr;
}

void TextureUploads::request(const std::shared_ptr<Texture>& root) {
    if (!root) return;
    if (Painter* painter = attached()) {
        if (!root->isDisposed()) painter->textureIdFor(*root);
        return;
    }
    auto& list = requests();
    // Requests that no stage took (nothing draws) must not pile up.
    std::erase_if(list, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    list.push_back(root);
}

void TextureUploads::uploadAll(Painter& painter) {
    std::vector<std::weak_ptr<Texture>> taken;
    // Swapping empties the shared list before the first upload, so a request queued while the loop
    // runs lands in the fresh list and cannot disturb the iteration.
    taken.swap(requests());
    for (const auto& request : taken)
        if (auto texture = request.lock(); texture && !texture->isDisposed()) painter.textureIdFor(*texture);
}

std::size_t TextureUploads::pending() {
    return requests().size();
}

}  // namespace rt
