/*
 * Turns a zipped library into textures and serves display objects from them by symbol name. Atlas
 * files are decoded to bitmaps, each bitmap becomes a root texture in _atlases, and _textures maps
 * each symbol to a region of a root together with its origin. The create methods look symbols up
 * in the model and in that map, and refuse to work once dispose has set its flag.
 */
#include "runtime/anim/Library.h"

#include <stdexcept>

#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureUploads.h"
#include "runtime/io/ImageCodec.h"

namespace rt::anim {

std::shared_ptr<Library> Library::fromBytes(std::span<const uint8_t> zipBytes, double contentScale) {
    auto archive = LibraryArchive::read(zipBytes, contentScale);
    std::map<std::string, Bitmap> images;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    for (auto& [file, bytes] : archive.files) {
        // Decoding has to come before the next line, which moves the bytes away. The file bytes
        // are kept so that the atlas can be decoded again later.
        images.emplace(file, decodeAtlas(archive.model.textureFormat, file, bytes));
        files.emplace(file, std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
    }
    return fromDecoded(std::move(archive.model), contentScale, std::move(images), std::move(files));
}

Bitmap Library::decodeAtlas(TextureFormat format, const std::string& file, std::span<const uint8_t> bytes) {
    if (format == TextureFormat::Atf) {
        try {
            return CompressedTexture::decode(bytes);
        } catch (const LibraryFormatError& e) {
            // Rethrown as the same type with the atlas name added, so callers handle one exception
            // type for both texture formats.
            throw LibraryFormatError("[Library] atlas \"" + file + "\": " + e.what());
        }
    }
    if (ImageCodec::sniff(bytes) != ImageCodec::Format::Png)
        throw LibraryFormatError("[Library] atlas \"" + file + "\" is not a PNG image");
    try {
        return ImageCodec::decode(bytes);
    } catch (const ImageCodecError& e) {
        throw LibraryFormatError("[Library] atlas \"" + file + "\": " + e.what());
    }
}

std::shared_ptr<Library> Library::fromDecoded(
    LibraryModel model, double contentScale, std::map<std::string, Bitmap> atlasImages,
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> atlasFiles) {
    // The constructor is private, so make_shared cannot be used. The object must be owned by a
    // shared_ptr from here on because createMovie calls shared_from_this.
    std::shared_ptr<Library> lib(new Library());
    lib->_model = std::move(model);
    // The group points into the model, so it is looked up in lib->_model after the move and not in
    // the parameter.
    const TextureGroupModel* group = lib->_model.textureGroupFor(contentScale);
    // Without a group the library has no textures and keeps scale factor 1; the keyframe check at
    // the end is skipped as well.
    if (!group) return lib;
    lib->_scaleFactor = group->scaleFactor;
    const float scale = static_cast<float>(group->scaleFactor);
    for (const auto& atlas : group->atlases) {
        auto it = atlasImages.find(atlas.file);
        if (it == atlasImages.end())
            throw LibraryFormatError("[Library] missing atlas image \"" + atlas.file + "\"");
        // Read before the bitmap is moved into the texture below.
        const int w = it->second.width(), h = it->second.height();
        // A rectangle may touch the edge: x 96 with width 32 fits an image 128 wide, width 33 does
        // not.
        for (const auto& t : atlas.textures)
            if (t.x + t.width > w || t.y + t.height > h)
                throw LibraryFormatError("[Library] texture \"" + t.symbol + "\" lies outside its atlas \"" +
                                         atlas.file + "\"");
        TextureOptions options;
        options.scale = scale;
        auto root = Texture::fromBitmap(std::move(it->second), options);
        // The bitmap has been moved out, so the entry goes too. Each image serves one atlas, and a
        // second atlas naming the same file would be reported as missing.
        atlasImages.erase(it);
        if (auto file = atlasFiles.find(atlas.file); file != atlasFiles.end() && file->second) {
            // Captures copies of the format and name and a shared pointer to the bytes, never the
            // library, so the texture can still call it after the library is gone.
            root->setPixelSource([format = lib->_model.textureFormat, name = atlas.file,
                                  bytes = file->second] { return decodeAtlas(format, name, *bytes); });
            TextureUploads::request(root);
        }
        lib->_atlases.push_back(root);
        for (const auto& t : atlas.textures) {
            Rect region{static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.width),
                        static_cast<float>(t.height)};
            // The region stays in atlas pixels while the origin is converted to points: 30 pixels
            // at scale factor 2 become 15. A symbol that occurs again replaces the earlier entry.
            lib->_textures[t.symbol] = {Texture::fromTexture(root, region),
                                        {t.origin.x / group->scaleFactor, t.origin.y / group->scaleFactor}};
        }
    }
    // Movies may only show textures that the chosen group has.
    for (const auto& m : lib->_model.movies)
        for (const auto& l : m.layers)
            for (const auto& k : l.keyframes)
                if (k.ref && !lib->isMovie(*k.ref) && !lib->isTexture(*k.ref))
                    throw LibraryFormatError("[Library] texture \"" + *k.ref + "\" of movie \"" + m.id +
                                             "\" is missing from the group of scale " +
                                             std::to_string(group->scaleFactor));
    return lib;
}

Library::~Library() {
    // Also runs after an explicit dispose, where the flag makes it do nothing.
    dispose();
}

bool Library::hasSymbol(std::string_view symbol) const {
    return isMovie(symbol) || isTexture(symbol);
}

std::vector<std::string> Library::movieSymbols() const {
    std::vector<std::string> out;
    for (const auto& m : _model.movies) out.push_back(m.id);
    return out;
}

std::vector<std::string> Library::textureSymbols() const {
    std::vector<std::string> out;
    // Names come out sorted, as the map is ordered; movieSymbols keeps the order of the model.
    for (const auto& [name, entry] : _textures) out.push_back(name);
    return out;
}

void Library::checkUsable(std::string_view symbol) const {
    if (_disposed)
        throw std::logic_error("[Library] used after dispose (symbol \"" + std::string(symbol) + "\")");
}

std::shared_ptr<DisplayObject> Library::createMovie(std::string_view symbol) const {
    checkUsable(symbol);
    // Movies are looked up first, so a name used for both a movie and a texture gives the movie.
    if (const MovieModel* model = _model.findMovie(symbol)) return Movie::create(*model, shared_from_this());
    if (isTexture(symbol)) return createImage(symbol);
    throw std::out_of_range("[Library] unknown symbol \"" + std::string(symbol) + "\"");
}

std::shared_ptr<Image> Library::createImage(std::string_view symbol) const {
    checkUsable(symbol);
    auto it = _textures.find(symbol);
    if (it == _textures.end())
        throw std::out_of_range("[Library] no texture symbol \"" + std::string(symbol) + "\"");
    auto image = std::make_shared<Image>(it->second.texture);
    // The origin is already in points, so it can be used as the pivot without scaling.
    image->setPivotX(static_cast<float>(it->second.origin.x));
    image->setPivotY(static_cast<float>(it->second.origin.y));
    image->setName(std::string(symbol));
    return image;
}

std::shared_ptr<Texture> Library::getTexture(std::string_view symbol) const {
    // Unlike the create methods, this and textureOrigin make no dispose check, so after dispose
    // they still return the stored entries.
    auto it = _textures.find(symbol);
    return it == _textures.end() ? nullptr : it->second.texture;
}

Vec2 Library::textureOrigin(std::string_view symbol) const {
    auto it = _textures.find(symbol);
    // An unknown symbol gives a default Vec2 and no exception; isTexture tells it apart from a
    // real origin.
    return it == _textures.end() ? Vec2{} : it->second.origin;
}

void Library::dispose() {
    if (_disposed) return;
    _disposed = true;
    // Only the root textures are disposed here. The entries in _textures stay, so symbol queries
    // keep answering as before.
    for (auto& atlas : _atlases) atlas->dispose();
}

}  // namespace rt::anim
