/*
 * Reads atlas XML into a map from name to sub-texture, all sharing one parent texture. The
 * constructor checks each entry and passes it to `addRegion`, which callers can also use later.
 * The map is ordered by raw bytes for lookup, so the listing methods sort their results again with
 * `nameLess`. Textures handed out are shared, and they outlive their removal from the atlas.
 */
#include "runtime/display/TextureAtlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {

std::runtime_error atlasError(const std::string& what) {
    return std::runtime_error("[TextureAtlas] " + what);
}

// The fallback serves an absent attribute only; one that is present but empty or malformed throws
// even when optional.
float number(const pugi::xml_node& node, const char* name, bool required, float fallback = 0) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        if (required) throw atlasError(std::string("SubTexture lacks \"") + name + "\"");
        return fallback;
    }
    // `from_chars` does not skip leading spaces, so they are trimmed by hand.
    std::string_view text = a.value();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12px" is refused. `from_chars` also accepts "inf" and
    // "nan", hence the finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw atlasError(std::string("bad number in \"") + name + "\": " + std::string(a.value()));
    return v;
}

}  // namespace

// Three steps: first differing letter without case, then length, then raw bytes. "run" comes
// before "run_1", and "Hero" before "hero" because only the last step tells them apart.
bool TextureAtlas::nameLess(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i])),
            cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml)
    : _texture(std::move(texture)) {
    if (!_texture) throw std::invalid_argument("[TextureAtlas] needs a texture");
    pugi::xml_document doc;
    // No DTD processing and no entity expansion beyond the five predefined ones.
    unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options);
    if (!parsed) throw atlasError(std::string("malformed XML: ") + parsed.description());
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) throw atlasError("no <TextureAtlas> element");
    for (pugi::xml_node sub : root.children("SubTexture")) {
        // A missing attribute reads as an empty string, so both cases end in the same error.
        std::string name = sub.attribute("name").value();
        if (name.empty()) throw atlasError("SubTexture without a name");
        // Must come before `addRegion`, which would silently replace the earlier entry.
        if (_textures.contains(name)) throw atlasError("duplicate SubTexture \"" + name + "\"");
        Rect region{number(sub, "x", true), number(sub, "y", true), number(sub, "width", true),
                    number(sub, "height", true)};
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0)
            throw atlasError("negative region for \"" + name + "\"");
        std::optional<Rect> frame;
        // One frame attribute is enough to make a frame. A 40 by 30 region with just frameX="-4"
        // gets the frame (-4, 0, 40, 30).
        if (sub.attribute("frameWidth") || sub.attribute("frameHeight") || sub.attribute("frameX") ||
            sub.attribute("frameY")) {
            Rect f{number(sub, "frameX", false), number(sub, "frameY", false),
                   number(sub, "frameWidth", false, region.width),
                   number(sub, "frameHeight", false, region.height)};
            if (f.width < 0 || f.height < 0) throw atlasError("negative frame for \"" + name + "\"");
            frame = f;
        }
        try {
            addRegion(name, region, frame);
        } catch (const std::invalid_argument&) {
            // `std::invalid_argument` is not a `std::runtime_error`, so it is translated here to
            // keep one error type for bad atlas data.
            throw atlasError("region of \"" + name + "\" lies outside the texture");
        }
    }
}

void TextureAtlas::addRegion(const std::string& name, Rect region, std::optional<Rect> frame) {
    // The right side is evaluated first, so a region that throws leaves the map unchanged, with no
    // empty entry under the name.
    _textures[name] = Texture::fromTexture(_texture, region, frame);
}

void TextureAtlas::removeRegion(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end()) _textures.erase(it);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    // Prefixes match by exact case although the sorting ignores it: "walk" does not find "Walk_1".
    // An empty prefix matches every name.
    for (auto& [name, tex] : _textures)
        if (name.starts_with(prefix)) names.push_back(name);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return nameLess(a, b); });
    return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // The names were just taken from the map, so `find` cannot miss.
    for (auto& name : getTextureNames(prefix)) out.push_back(_textures.find(name)->second);
    return out;
}

}  // namespace rt
