#pragma once

// A built animation library: the description of its symbols and the textures of the one texture
// group chosen for the display's content scale (the largest scale factor not above it, else the
// smallest). It makes new display objects of its symbols: a Movie for a movie symbol, an Image
// for a texture symbol (its pivot at the texture's origin). An unknown symbol is a programming
// error and throws std::out_of_range.
//
// Atlas rectangles and origins are in the atlas image's pixels; textures are made with the
// group's scale factor, so sizes on the display are in points (pixels / scale factor).
//
// `fromBytes` builds at once and throws LibraryFormatError for a malformed archive (the library
// compiled into the program is built this way, before anything is downloaded); LibraryBuild does
// the same work spread over frames. `dispose` releases every texture; objects made earlier stay
// on the display list but draw nothing, and making new ones throws.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/LibraryModel.h"
#include "runtime/render/Bitmap.h"

namespace rt {
class DisplayObject;
class Image;
class Texture;
}  // namespace rt

namespace rt::anim {

class Movie;

class Library : public std::enable_shared_from_this<Library> {
public:
    static std::shared_ptr<Library> fromBytes(std::span<const uint8_t> zipBytes, double contentScale = 1);
    // Assembles a library from a checked description and the decoded atlas images of the group
    // chosen for contentScale (by atlas file name). Throws LibraryFormatError for a missing image
    // or a texture rectangle outside its image. An atlas with its file's bytes in `atlasFiles` can
    // be decoded again, so its texture lets the CPU pixels go once they are uploaded.
    static std::shared_ptr<Library> fromDecoded(
        LibraryModel model, double contentScale, std::map<std::string, Bitmap> atlasImages,
        std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> atlasFiles = {});
    // Decodes one atlas file in the library's texture format.
    static Bitmap decodeAtlas(TextureFormat format, const std::string& file, std::span<const uint8_t> bytes);

    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const LibraryModel& model() const { return _model; }
    double frameRate() const { return _model.frameRate; }
    // The scale factor of the group in use (1 without groups).
    double scaleFactor() const { return _scaleFactor; }

    bool hasSymbol(std::string_view symbol) const;
    bool isMovie(std::string_view symbol) const { return _model.findMovie(symbol) != nullptr; }
    bool isTexture(std::string_view symbol) const { return _textures.count(std::string(symbol)) != 0; }
    std::vector<std::string> movieSymbols() const;
    std::vector<std::string> textureSymbols() const;

    // A new object of the symbol: a Movie for a movie symbol, an Image for a texture symbol.
    std::shared_ptr<DisplayObject> createMovie(std::string_view symbol) const;
    // Texture symbols only.
    std::shared_ptr<Image> createImage(std::string_view symbol) const;
    // The texture of a texture symbol, or nullptr.
    std::shared_ptr<Texture> getTexture(std::string_view symbol) const;
    // The origin of a texture symbol in points.
    Vec2 textureOrigin(std::string_view symbol) const;

    void dispose();
    bool isDisposed() const { return _disposed; }

private:
    Library() = default;
    void checkUsable(std::string_view symbol) const;

    struct TextureEntry {
        std::shared_ptr<Texture> texture;
        Vec2 origin;  // points
    };
    LibraryModel _model;
    double _scaleFactor = 1;
    std::vector<std::shared_ptr<Texture>> _atlases;
    std::map<std::string, TextureEntry, std::less<>> _textures;
    bool _disposed = false;
};

}  // namespace rt::anim
