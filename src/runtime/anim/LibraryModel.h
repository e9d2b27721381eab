#pragma once

// The description of an animation library, as held in the "library.json" entry of its archive.
//
// A library names symbols of two kinds: movie symbols (timelines of layers and keyframes) and
// texture symbols (regions of an atlas image). Every texture group holds the same texture symbols
// drawn at one scale factor; the runtime uses one group, picked by the display's content scale.
//
// JSON form (keys as written; keys marked ? may be absent and then take the default shown):
//   { "frameRate": number, "textureFormat"?: "png" | "atf" ("png"), "md5"?: text,
//     "movies": [ { "id": text, "layers": [ { "name": text, "flipbook"?: bool,
//         "keyframes": [ { "index": int, "duration": int, "ref"?: symbol, "loc"?: [x, y] ([0, 0]),
//                          "scale"?: [x, y] ([1, 1]), "skew"?: [x, y] ([0, 0]), "pivot"?: [x, y] ([0, 0]),
//                          "alpha"?: number (1), "visible"?: bool (true), "ease"?: number (0),
//                          "tweened"?: bool (true), "label"?: text } ] } ] } ],
//     "textureGroups": [ { "scaleFactor": number, "atlases": [ { "file": text,
//         "textures": [ { "symbol": text, "rect": [x, y, w, h], "origin": [x, y] } ] } ] } ] }
//
// A keyframe spans the frames index .. index + duration - 1 of its layer. "ease" runs from -1
// (ease in: slow start) through 0 (linear) to 1 (ease out: slow end) and shapes the tween from this
// keyframe to the next when "tweened" is on. A keyframe without "ref" shows an empty container.
// A layer with a "flipbook" key (any value; written as true) shows the texture of each keyframe in
// turn and never tweens.
// A text placeholder is a layer whose keyframe shows a (usually transparent) texture symbol of the
// wanted size; the screen code replaces it by a text field of that size.
//
// parse() checks the shape, the types, finite numbers and bounded counts, that every "ref" names a
// symbol of the library, and that no movie contains itself; anything else fails with
// LibraryFormatError. toJson() writes only non-default optional keys, so parse(toJson(m)) == m.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt::anim {

// A malformed library description or archive.
class LibraryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Vec2 {
    double x = 0;
    double y = 0;
    bool operator==(const Vec2&) const = default;
};

struct KeyframeModel {
    int index = 0;
    int duration = 1;
    std::optional<std::string> ref;
    Vec2 loc{0, 0};
    Vec2 scale{1, 1};
    Vec2 skew{0, 0};
    Vec2 pivot{0, 0};
    double alpha = 1;
    bool visible = true;
    double ease = 0;
    bool tweened = true;
    std::optional<std::string> label;
    bool operator==(const KeyframeModel&) const = default;
};

struct LayerModel {
    std::string name;
    bool flipbook = false;
    std::vector<KeyframeModel> keyframes;
    bool operator==(const LayerModel&) const = default;

    // Frames covered by the keyframes: last index + duration (0 without keyframes).
    int frameCount() const;
};

struct MovieModel {
    std::string id;
    std::vector<LayerModel> layers;
    bool operator==(const MovieModel&) const = default;

    // The longest layer's frame count, at least 1.
    int frameCount() const;
};

struct TextureModel {
    std::string symbol;
    double x = 0, y = 0, width = 0, height = 0;  // region in the atlas image, in its pixels
    Vec2 origin{0, 0};                           // the symbol's registration point inside the region
    bool operator==(const TextureModel&) const = default;
};

struct AtlasModel {
    std::string file;  // entry name of the image (PNG) or compressed texture in the archive
    std::vector<TextureModel> textures;
    bool operator==(const AtlasModel&) const = default;
};

struct TextureGroupModel {
    double scaleFactor = 1;
    std::vector<AtlasModel> atlases;
    bool operator==(const TextureGroupModel&) const = default;
};

enum class TextureFormat { Png, Atf };

struct LibraryModel {
    double frameRate = 30;
    TextureFormat textureFormat = TextureFormat::Png;
    std::optional<std::string> md5;
    std::vector<MovieModel> movies;
    std::vector<TextureGroupModel> textureGroups;
    bool operator==(const LibraryModel&) const = default;

    static LibraryModel parse(std::string_view jsonText);
    std::string toJson() const;

    // The group with the largest scale factor not above contentScale, else the one with the
    // smallest; null when the library has no group.
    const TextureGroupModel* textureGroupFor(double contentScale) const;

    const MovieModel* findMovie(std::string_view id) const;
    // Whether any texture group names the texture symbol.
    bool hasTexture(std::string_view symbol) const;
    bool hasSymbol(std::string_view symbol) const { return findMovie(symbol) || hasTexture(symbol); }
};

// Bounds every parser of a library keeps to.
struct LibraryLimits {
    static constexpr std::size_t MAX_JSON_BYTES = 16u << 20;
    static constexpr std::size_t MAX_MOVIES = 20000;
    static constexpr std::size_t MAX_LAYERS = 1000;
    static constexpr std::size_t MAX_KEYFRAMES = 20000;
    static constexpr int MAX_FRAMES = 1000000;
    static constexpr std::size_t MAX_GROUPS = 16;
    static constexpr std::size_t MAX_ATLASES = 1000;
    static constexpr std::size_t MAX_TEXTURES = 100000;
    static constexpr std::size_t MAX_NAME = 1024;
    static constexpr int MAX_NESTING = 64;
};

std::string_view textureFormatName(TextureFormat format);

}  // namespace rt::anim
