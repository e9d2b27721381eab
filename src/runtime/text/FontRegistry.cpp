/*
 * Turns a font name, size and style into a face to draw with. Names are compared in lower case,
 * and resolve follows aliases until it meets a bitmap font or a TrueType family, ending at the
 * default family otherwise. face then scales the bitmap font, or has faceFile pick a font file and
 * opens it, keeping opened faces in _faces for reuse. A bitmap font wins over a family of the same
 * name.
 */
#include "runtime/text/FontRegistry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "runtime/text/TtfFace.h"

namespace rt {

namespace {

const std::string PARATYPE = "/usr/share/fonts/truetype/paratype/";
const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";

bool exists(const std::string& path) {
    // With an error_code the query reports failure as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Only paths are stored here; whether a file exists is looked up when a face is asked for.
FontRegistry::FontRegistry() {
    addFamily("PT Serif", {PARATYPE + "PTF55F.ttf", PARATYPE + "PTF75F.ttf", PARATYPE + "PTF56F.ttf",
                           PARATYPE + "PTF76F.ttf"});
    addFamily("PT Sans", {PARATYPE + "PTS55F.ttf", PARATYPE + "PTS75F.ttf", PARATYPE + "PTS56F.ttf",
                          PARATYPE + "PTS76F.ttf"});
    // The two bold faces are those of PT Serif.
    addFamily("PT Serif Caption", {PARATYPE + "PTZ55F.ttf", PARATYPE + "PTF75F.ttf", PARATYPE + "PTZ56F.ttf",
                                   PARATYPE + "PTF76F.ttf"});
    addFamily("DejaVu Sans", {DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSans-Bold.ttf",
                              DEJAVU + "DejaVuSans-Oblique.ttf", DEJAVU + "DejaVuSans-BoldOblique.ttf"});
    addFamily("DejaVu Serif", {DEJAVU + "DejaVuSerif.ttf", DEJAVU + "DejaVuSerif-Bold.ttf",
                               DEJAVU + "DejaVuSerif-Italic.ttf", DEJAVU + "DejaVuSerif-BoldItalic.ttf"});
    addAlias("Arial", "PT Sans");
    addAlias("Verdana", "DejaVu Sans");
    addAlias("Bocklin", "PT Serif Caption");
}

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

std::string FontRegistry::key(std::string_view name) {
    std::string k(name);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return k;
}

void FontRegistry::addFamily(std::string_view name, Family family) {
    _families[key(name)] = std::move(family);
    // Drops the cached faces; callers that hold one keep it through their shared_ptr.
    _faces.clear();
}

void FontRegistry::addAlias(std::string_view alias, std::string_view target) {
    // The target is not checked, so it may be added later or be an alias itself. It is stored in
    // key form because resolve looks it up as it is.
    _aliases[key(alias)] = key(target);
}

void FontRegistry::addBitmapFont(std::string_view name, std::shared_ptr<BitmapFont> font) {
    if (!font) throw std::invalid_argument("[FontRegistry] no bitmap font for " + std::string(name));
    _bitmapFonts[key(name)] = std::move(font);
}

void FontRegistry::removeBitmapFont(std::string_view name) {
    _bitmapFonts.erase(key(name));
}

std::string FontRegistry::resolve(std::string_view name) const {
    std::string k = key(name);
    // "ARIAL" becomes "arial", then "pt sans", which is a family. The limit of eight names tried
    // ends a circle of aliases, which then gives the default family.
    for (int hops = 0; hops < 8; ++hops) {
        if (_bitmapFonts.count(k) || _families.count(k)) return k;
        auto it = _aliases.find(k);
        if (it == _aliases.end()) break;
        k = it->second;
    }
    return key(DEFAULT_FAMILY);
}

bool FontRegistry::isBitmapFont(std::string_view name) const {
    return _bitmapFonts.count(resolve(name)) != 0;
}

FontRegistry::FaceFile FontRegistry::faceFile(std::string_view name, bool bold, bool italic) const {
    auto it = _families.find(resolve(name));
    // resolve may return a name that only a bitmap font has; the default family serves then.
    if (it == _families.end()) it = _families.find(key(DEFAULT_FAMILY));
    if (it == _families.end()) throw std::runtime_error("[FontRegistry] no family for " + std::string(name));
    const Family& f = it->second;
    const std::string& wanted = bold && italic ? f.boldItalic : bold ? f.bold : italic ? f.italic : f.regular;
    if (exists(wanted)) return {wanted, false, false};
    // Fall back step by step: the bold or the italic face alone, then the regular face.
    if (bold && italic && exists(f.bold)) return {f.bold, false, true};
    if (bold && italic && exists(f.italic)) return {f.italic, true, false};
    // The styles asked for are left to be synthesised: bold without a bold file gives the regular
    // file with syntheticBold set. The regular file's existence is not tested here.
    return {f.regular, bold, italic};
}

std::shared_ptr<FontFace> FontRegistry::face(std::string_view name, float size, bool bold, bool italic) {
    std::string resolved = resolve(name);
    auto bitmap = _bitmapFonts.find(resolved);
    // Bold and italic have no effect on a bitmap font, and each call makes a new object outside
    // the cache.
    if (bitmap != _bitmapFonts.end()) return bitmap->second->withSize(size);

    FaceFile file = faceFile(name, bold, italic);
    // Sizes round to whole pixels, at least 1, so 11.6 and 12.4 share the face of 12.
    int pixels = std::max(1, static_cast<int>(std::lround(size)));
    // Keyed by file rather than name, so "Arial" and "PT Sans" share one face at the same size and
    // style.
    std::string cacheKey = file.path + "|" + std::to_string(pixels) + "|" + (file.syntheticBold ? "b" : "") +
                           (file.syntheticItalic ? "i" : "");
    auto cached = _faces.find(cacheKey);
    if (cached != _faces.end()) return cached->second;
    auto made = std::make_shared<TtfFace>(file.path, pixels, file.syntheticBold, file.syntheticItalic);
    _faces.emplace(cacheKey, made);
    return made;
}

}  // namespace rt
