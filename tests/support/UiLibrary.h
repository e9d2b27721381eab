// Animation libraries built in code for the interface tests: plain-coloured textures of given
// sizes and movies made of named layers, with labelled frames where a control needs them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/anim/Library.h"
#include "runtime/anim/Movie.h"

namespace qlmtest {

// One layer of a one-frame movie: the symbol it shows, where, and at what scale.
struct LayerSpec {
    std::string name;
    std::string ref;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
};

class UiLibraryBuilder {
public:
    UiLibraryBuilder& texture(const std::string& symbol, double width, double height, double originX = 0,
                              double originY = 0);
    UiLibraryBuilder& movie(rt::anim::MovieModel movie);
    // A one-frame movie of the layers.
    UiLibraryBuilder& movie(const std::string& id, const std::vector<LayerSpec>& layers);
    // A movie of one layer showing `ref` with one frame per label, in order.
    UiLibraryBuilder& labelled(const std::string& id, const std::string& ref,
                               const std::vector<std::string>& labels);
    std::shared_ptr<rt::anim::Library> build() const;

private:
    rt::anim::LibraryModel _model;
    struct Tex {
        std::string symbol;
        double w, h, ox, oy;
    };
    std::vector<Tex> _textures;
};

// A new movie of the symbol; throws when it is not a movie symbol.
std::shared_ptr<rt::anim::Movie> movieOf(const std::shared_ptr<rt::anim::Library>& lib,
                                         const std::string& symbol);

// The names of a container's children, bottom first.
std::vector<std::string> childNames(const rt::DisplayObjectContainer& container);

}  // namespace qlmtest
