/*
 * Collects textures and movies in a builder and turns them into a library without reading any
 * file. Textures are only noted down at first; build lays them out on a single atlas and paints
 * one bitmap big enough for them all. movieOf and childNames then help a test to make a movie and
 * look at its children.
 */
#include "support/UiLibrary.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "runtime/render/Bitmap.h"

namespace qlmtest {

UiLibraryBuilder& UiLibraryBuilder::texture(const std::string& symbol, double width, double height,
                                            double originX, double originY) {
    _textures.push_back({symbol, width, height, originX, originY});
    return *this;
}

UiLibraryBuilder& UiLibraryBuilder::movie(rt::anim::MovieModel movie) {
    _model.movies.push_back(std::move(movie));
    return *this;
}

UiLibraryBuilder& UiLibraryBuilder::movie(const std::string& id, const std::vector<LayerSpec>& layers) {
    rt::anim::MovieModel m;
    m.id = id;
    for (const auto& desc : layers) {
        rt::anim::LayerModel layer;
        layer.name = desc.name;
        rt::anim::KeyframeModel k;
        k.ref = desc.ref;
        k.loc = {desc.x, desc.y};
        k.scale = {desc.scaleX, desc.scaleY};
        layer.keyframes.push_back(k);
        m.layers.push_back(std::move(layer));
    }
    return movie(std::move(m));
}

// The labels {"up", "over"} give keyframes 0 and 1, both showing `ref`, so the frames differ only
// in label and position. Tweening is off, so nothing is interpolated between them.
UiLibraryBuilder& UiLibraryBuilder::labelled(const std::string& id, const std::string& ref,
                                             const std::vector<std::string>& labels) {
    rt::anim::MovieModel m;
    m.id = id;
    rt::anim::LayerModel layer;
    layer.name = "face";
    for (size_t i = 0; i < labels.size(); ++i) {
        rt::anim::KeyframeModel k;
        k.index = static_cast<int>(i);
        k.ref = ref;
        k.label = labels[i];
        k.tweened = false;
        layer.keyframes.push_back(k);
    }
    m.layers.push_back(std::move(layer));
    return movie(std::move(m));
}

std::shared_ptr<rt::anim::Library> UiLibraryBuilder::build() const {
    // Works on a copy, so the builder stays unchanged and can build again, with more symbols if
    // wanted.
    rt::anim::LibraryModel model = _model;
    model.frameRate = 24;
    rt::anim::AtlasModel atlas;
    atlas.file = "atlas.png";
    // The height starts at 1 and the width is raised to at least 1 below, so a library without
    // textures still gets a bitmap that is not empty.
    double x = 0, height = 1;
    for (const auto& t : _textures) {
        rt::anim::TextureModel tm;
        tm.symbol = t.symbol;
        tm.x = x;
        tm.y = 0;
        tm.width = t.w;
        tm.height = t.h;
        tm.origin = {t.ox, t.oy};
        atlas.textures.push_back(tm);
        // Textures stand side by side along the top edge: sizes 10x20 and 30x5 go to x = 0 and x =
        // 10 on a 40x20 bitmap.
        x += t.w;
        height = std::max(height, t.h);
    }
    rt::anim::TextureGroupModel group;
    group.scaleFactor = 1;
    group.atlases.push_back(atlas);
    model.textureGroups.push_back(group);
    std::map<std::string, rt::Bitmap> images;
    // The key has to equal `atlas.file`, the name by which the model refers to its picture.
    images["atlas.png"] =
        rt::Bitmap(static_cast<int>(std::max(1.0, x)), static_cast<int>(height), 0xFF806040u);
    return rt::anim::Library::fromDecoded(std::move(model), 1, std::move(images));
}

std::shared_ptr<rt::anim::Movie> movieOf(const std::shared_ptr<rt::anim::Library>& lib,
                                         const std::string& symbol) {
    // The cast gives null both for an object of another type and for no object at all, so either
    // one ends in the exception.
    auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(lib->createMovie(symbol));
    if (!movie) throw std::logic_error("fixture: " + symbol + " is not a movie symbol");
    return movie;
}

std::vector<std::string> childNames(const rt::DisplayObjectContainer& container) {
    std::vector<std::string> names;
    for (const auto& c : container.children()) names.push_back(c->name());
    return names;
}

}  // namespace qlmtest
