/*
 * Turns the text of library.json into a checked LibraryModel and back, and answers lookups on it.
 * Parsing first bounds the raw text, then checks each value as it is copied into the model, and
 * last checks the links between movies and textures, which needs the whole model. Small helpers
 * carry a "where" path so that an error names the spot it came from. Writing leaves out values
 * equal to their defaults, and parsing fills them in again, so the two must agree on what those
 * defaults are.
 */
#include "runtime/anim/LibraryModel.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace rt::anim {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw LibraryFormatError("[LibraryModel] " + where + ": " + what);
}

// Rejects nesting deeper than a library ever needs before the parser sees the text.
void checkNesting(std::string_view text) {
    // Counts open brackets outside strings. A valid library reaches 8 levels: root, movies, movie,
    // layers, layer, keyframes, keyframe, then a pair such as "loc". The limit of 16 therefore
    // leaves room for unknown keys, which the parser skips over.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and brackets behind it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > 16) fail("library.json", "nested too deeply");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Returns a reference into the parsed tree, valid only while the root value lives. A key holding
// null counts as present here and is rejected by the type check that follows.
const json& member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

double number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "not a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, "not a finite number");
    return d;
}

// Accepts a whole number in any spelling, so 3 and 3.0 pass and 3.5 fails. The range is tested
// before the cast because converting a double that does not fit an int is undefined.
int integer(const json& v, const std::string& where, int lo, int hi) {
    double d = number(v, where);
    if (d != std::floor(d) || d < lo || d > hi)
        fail(where, "not a whole number in " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(d);
}

bool boolean(const json& v, const std::string& where) {
    if (!v.is_boolean()) fail(where, "not true or false");
    return v.get<bool>();
}

// The limit counts bytes, not characters. An empty text passes; callers that need a name, such as
// those for atlas files and texture symbols, test for that themselves.
std::string text(const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "not a text");
    auto s = v.get<std::string>();
    if (s.size() > LibraryLimits::MAX_NAME) fail(where, "text too long");
    return s;
}

// Hands back the same list it was given, so a call can wrap a lookup. The count is tested before
// any entry is copied into the model.
const json& list(const json& v, const std::string& where, std::size_t maxCount) {
    if (!v.is_array()) fail(where, "not a list");
    if (v.size() > maxCount) fail(where, "more than " + std::to_string(maxCount) + " entries");
    return v;
}

std::vector<double> numbers(const json& v, const std::string& where, std::size_t count) {
    if (!v.is_array() || v.size() != count)
        fail(where, "not a list of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(number(v[i], where));
    return out;
}

Vec2 vec2(const json& v, const std::string& where) {
    auto n = numbers(v, where, 2);
    return {n[0], n[1]};
}

// Only "index" and "duration" are required; other missing keys keep the values a new KeyframeModel
// starts with. A null "ref" or "label" means none, whereas null for another optional key, such as
// "loc", fails its type check.
KeyframeModel parseKeyframe(const json& k, const std::string& where) {
    if (!k.is_object()) fail(where, "not an object");
    KeyframeModel kf;
    kf.index = integer(member(k, "index", where), where + ".index", 0, LibraryLimits::MAX_FRAMES);
    kf.duration = integer(member(k, "duration", where), where + ".duration", 1, LibraryLimits::MAX_FRAMES);
    if (auto it = k.find("ref"); it != k.end() && !it->is_null()) kf.ref = text(*it, where + ".ref");
    if (auto it = k.find("loc"); it != k.end()) kf.loc = vec2(*it, where + ".loc");
    if (auto it = k.find("scale"); it != k.end()) kf.scale = vec2(*it, where + ".scale");
    if (auto it = k.find("skew"); it != k.end()) kf.skew = vec2(*it, where + ".skew");
    if (auto it = k.find("pivot"); it != k.end()) kf.pivot = vec2(*it, where + ".pivot");
    if (auto it = k.find("alpha"); it != k.end()) kf.alpha = number(*it, where + ".alpha");
    if (auto it = k.find("visible"); it != k.end()) kf.visible = boolean(*it, where + ".visible");
    if (auto it = k.find("ease"); it != k.end()) {
        kf.ease = number(*it, where + ".ease");
        // Both ends are allowed, so -1 and 1 pass.
        if (kf.ease < -1 || kf.ease > 1) fail(where + ".ease", "outside -1..1");
    }
    if (auto it = k.find("tweened"); it != k.end()) kf.tweened = boolean(*it, where + ".tweened");
    if (auto it = k.find("label"); it != k.end() && !it->is_null()) kf.label = text(*it, where + ".label");
    return kf;
}

LayerModel parseLayer(const json& l, const std::string& where) {
    if (!l.is_object()) fail(where, "not an object");
    LayerModel layer;
    layer.name = text(member(l, "name", where), where + ".name");
    // A "flipbook" key present at all, whatever its value, makes the layer a flipbook.
    if (auto it = l.find("flipbook"); it != l.end() && !it->is_null()) layer.flipbook = true;
    const auto& kfs = list(member(l, "keyframes", where), where + ".keyframes", LibraryLimits::MAX_KEYFRAMES);
    // The first frame not yet covered. After a keyframe with index 0 and duration 5 it is 5, so a
    // following index of 4 fails while 5 or 8 passes: gaps are allowed, overlaps are not. This
    // keeps the keyframes in ascending order, which frameCount relies on.
    int next = 0;
    for (std::size_t i = 0; i < kfs.size(); ++i) {
        std::string kw = where + ".keyframes[" + std::to_string(i) + "]";
        auto kf = parseKeyframe(kfs[i], kw);
        if (kf.index < next) fail(kw, "overlaps the keyframe before it");
        // Each number was bounded on its own, but their sum was not. The addition is done in long
        // long so that it cannot overflow an int.
        if (static_cast<long long>(kf.index) + kf.duration > LibraryLimits::MAX_FRAMES)
            fail(kw, "ends beyond " + std::to_string(LibraryLimits::MAX_FRAMES) + " frames");
        next = kf.index + kf.duration;
        layer.keyframes.push_back(std::move(kf));
    }
    return layer;
}

// Checks what no single entry can show: unique movie ids, names that resolve, and movies that do
// not contain themselves. A movie may refer to one defined later, so this has to run after
// everything is parsed. The maps hold views and pointers into the model, which must not change
// meanwhile.
void checkRefsAndCycles(const LibraryModel& lib) {
    std::map<std::string_view, const MovieModel*> movies;
    for (const auto& m : lib.movies) {
        if (m.id.empty()) fail("movie", "empty id");
        if (!movies.emplace(m.id, &m).second) fail("movie \"" + m.id + "\"", "defined twice");
    }
    // Joins the symbols of all groups. The same symbol may appear in several groups, and a
    // reference passes if at least one group has it.
    std::set<std::string_view> textures;
    for (const auto& g : lib.textureGroups)
        for (const auto& a : g.atlases)
            for (const auto& t : a.textures) textures.insert(t.symbol);
    for (const auto& m : lib.movies) {
        // A reference carries only a name, so a movie and a texture sharing one would make it
        // ambiguous.
        if (textures.count(m.id)) fail("movie \"" + m.id + "\"", "also a texture symbol");
        for (const auto& l : m.layers)
            for (const auto& k : l.keyframes) {
                if (!k.ref) continue;
                std::string where = "movie \"" + m.id + "\" layer \"" + l.name + "\"";
                if (l.flipbook && !textures.count(*k.ref))
                    fail(where, "flipbook frame \"" + *k.ref + "\" is not a texture");
                if (!movies.count(*k.ref) && !textures.count(*k.ref))
                    fail(where, "unknown symbol \"" + *k.ref + "\"");
            }
    }
    // Depth-first walk: 0 unvisited, 1 on the current path, 2 done (with its depth known).
    std::map<std::string_view, int> state;
    std::map<std::string_view, int> depth;
    // Returns how many movies deep the given one goes, counting itself. If A holds B and B holds
    // C, which shows only textures, C gives 1, B gives 2 and A gives 3. The lambda receives itself
    // as an argument because it has no name to call itself by.
    auto visit = [&](auto&& self, const MovieModel& m) -> int {
        // Marked before its keyframes are walked, so a movie that refers directly to itself is
        // caught too.
        state[m.id] = 1;
        int d = 1;
        for (const auto& l : m.layers)
            for (const auto& k : l.keyframes) {
                if (!k.ref) continue;
                auto it = movies.find(*k.ref);
                // References were resolved above, so a name that is not a movie is a texture and
                // adds no depth.
                if (it == movies.end()) continue;
                int s = state[it->first];
                if (s == 1) fail("movie \"" + m.id + "\"", "contains itself through \"" + *k.ref + "\"");
                // A finished movie's depth is reused, so one used in many places is walked only
                // once.
                int sub = s == 2 ? depth[it->first] : self(self, *it->second);
                d = std::max(d, sub + 1);
            }
        if (d > LibraryLimits::MAX_NESTING) fail("movie \"" + m.id + "\"", "nested too deeply");
        state[m.id] = 2;
        depth[m.id] = d;
        return d;
    };
    // Starts from each unvisited movie, since no single movie needs to lead to all the others and
    // a cycle may stand apart from the rest.
    for (const auto& m : lib.movies)
        if (state[m.id] == 0) visit(visit, m);
}

json vec2Json(const Vec2& v) {
    return json::array({v.x, v.y});
}

}  // namespace

// The last keyframe ends the layer: index 8 with duration 4 gives 12 frames. This holds only while
// keyframes are in ascending order, which parsing enforces and code that builds a layer by hand
// must keep.
int LayerModel::frameCount() const {
    return keyframes.empty() ? 0 : keyframes.back().index + keyframes.back().duration;
}

int MovieModel::frameCount() const {
    // Starts at 1, so a movie with no layers, or only empty ones, still has one frame.
    int n = 1;
    for (const auto& l : layers) n = std::max(n, l.frameCount());
    return n;
}

std::string_view textureFormatName(TextureFormat format) {
    return format == TextureFormat::Atf ? "atf" : "png";
}

LibraryModel LibraryModel::parse(std::string_view jsonText) {
    if (jsonText.size() > LibraryLimits::MAX_JSON_BYTES) fail("library.json", "too large");
    // Has to come before json::parse, so that too deep a text is refused before a tree is built
    // from it.
    checkNesting(jsonText);
    // With exceptions turned off, bad input gives a discarded value instead of the JSON library's
    // own exception, so callers see a LibraryFormatError.
    json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) fail("library.json", "not valid JSON");
    if (!root.is_object()) fail("library.json", "not an object");

    LibraryModel lib;
    lib.frameRate = number(member(root, "frameRate", "library"), "frameRate");
    // Zero is refused and 1000 is allowed.
    if (lib.frameRate <= 0 || lib.frameRate > 1000) fail("frameRate", "outside 0..1000");
    if (auto it = root.find("textureFormat"); it != root.end() && !it->is_null()) {
        auto f = text(*it, "textureFormat");
        if (f == "atf")
            lib.textureFormat = TextureFormat::Atf;
        else if (f == "png")
            lib.textureFormat = TextureFormat::Png;
        else
            fail("textureFormat", "unknown format \"" + f + "\"");
    }
    // Kept as plain text and compared with nothing here. It is separate from the archive's "md5"
    // entry, which is checked against the bytes of library.json.
    if (auto it = root.find("md5"); it != root.end() && !it->is_null()) lib.md5 = text(*it, "md5");

    const auto& movies = list(member(root, "movies", "library"), "movies", LibraryLimits::MAX_MOVIES);
    for (std::size_t i = 0; i < movies.size(); ++i) {
        std::string where = "movies[" + std::to_string(i) + "]";
        const auto& m = movies[i];
        if (!m.is_object()) fail(where, "not an object");
        MovieModel movie;
        // From here on errors name the movie by its id instead of its position in the list. An
        // empty id gets through here and is refused in checkRefsAndCycles.
        movie.id = text(member(m, "id", where), where + ".id");
        where = "movie \"" + movie.id + "\"";
        const auto& layers = list(member(m, "layers", where), where + ".layers", LibraryLimits::MAX_LAYERS);
        for (std::size_t j = 0; j < layers.size(); ++j)
            movie.layers.push_back(parseLayer(layers[j], where + ".layers[" + std::to_string(j) + "]"));
        lib.movies.push_back(std::move(movie));
    }

    const auto& groups =
        list(member(root, "textureGroups", "library"), "textureGroups", LibraryLimits::MAX_GROUPS);
    // Runs across all groups, so the texture limit holds for the whole library and not just for
    // each atlas.
    std::size_t textureCount = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::string where = "textureGroups[" + std::to_string(i) + "]";
        const auto& g = groups[i];
        if (!g.is_object()) fail(where, "not an object");
        TextureGroupModel group;
        group.scaleFactor = number(member(g, "scaleFactor", where), where + ".scaleFactor");
        if (group.scaleFactor <= 0) fail(where + ".scaleFactor", "not above 0");
        const auto& atlases =
            list(member(g, "atlases", where), where + ".atlases", LibraryLimits::MAX_ATLASES);
        // One set per group: a symbol may not repeat within a group, even in different atlases,
        // but other groups may use it again.
        std::set<std::string> symbols;
        for (std::size_t j = 0; j < atlases.size(); ++j) {
            std::string aw = where + ".atlases[" + std::to_string(j) + "]";
            const auto& a = atlases[j];
            if (!a.is_object()) fail(aw, "not an object");
            AtlasModel atlas;
            atlas.file = text(member(a, "file", aw), aw + ".file");
            if (atlas.file.empty()) fail(aw + ".file", "empty");
            const auto& textures =
                list(member(a, "textures", aw), aw + ".textures", LibraryLimits::MAX_TEXTURES);
            textureCount += textures.size();
            if (textureCount > LibraryLimits::MAX_TEXTURES) fail(where, "too many textures");
            for (std::size_t k = 0; k < textures.size(); ++k) {
                std::string tw = aw + ".textures[" + std::to_string(k) + "]";
                const auto& t = textures[k];
                if (!t.is_object()) fail(tw, "not an object");
                TextureModel tex;
                tex.symbol = text(member(t, "symbol", tw), tw + ".symbol");
                if (tex.symbol.empty()) fail(tw + ".symbol", "empty");
                if (!symbols.insert(tex.symbol).second)
                    fail(tw, "texture \"" + tex.symbol + "\" twice in a group");
                // The order is x, y, width, height. The far edges are bounded too: x 16000 with
                // width 384 ends at 16384 and passes, while width 385 fails. Fractions and zero
                // sizes are accepted.
                auto r = numbers(member(t, "rect", tw), tw + ".rect", 4);
                if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || r[0] + r[2] > 16384 ||
                    r[1] + r[3] > 16384)
                    fail(tw + ".rect", "outside 0..16384");
                tex.x = r[0];
                tex.y = r[1];
                tex.width = r[2];
                tex.height = r[3];
                tex.origin = vec2(member(t, "origin", tw), tw + ".origin");
                atlas.textures.push_back(std::move(tex));
            }
            group.atlases.push_back(std::move(atlas));
        }
        lib.textureGroups.push_back(std::move(group));
    }
    // Runs last because it needs all the movies and textures in place.
    checkRefsAndCycles(lib);
    return lib;
}

// The JSON library keeps object keys sorted, so equal models give equal text, and with it an equal
// checksum in the archive. Texts must be valid UTF-8, or dump throws. Numbers must be finite,
// because dump writes others as null, which parse then refuses.
std::string LibraryModel::toJson() const {
    json root = json::object();
    root["frameRate"] = frameRate;
    if (textureFormat != TextureFormat::Png)
        root["textureFormat"] = std::string(textureFormatName(textureFormat));
    if (md5) root["md5"] = *md5;
    json movieList = json::array();
    for (const auto& m : movies) {
        json layerList = json::array();
        for (const auto& l : m.layers) {
            json kfList = json::array();
            for (const auto& k : l.keyframes) {
                // A braced list whose items are all pairs led by a text becomes a JSON object,
                // here one with two keys.
                json kj = {{"index", k.index}, {"duration", k.duration}};
                if (k.ref) kj["ref"] = *k.ref;
                // From here to "label" a key is written only when its value differs from the
                // default. These defaults must match those of KeyframeModel; otherwise a skipped
                // value would come back changed.
                if (k.loc != Vec2{0, 0}) kj["loc"] = vec2Json(k.loc);
                if (k.scale != Vec2{1, 1}) kj["scale"] = vec2Json(k.scale);
                if (k.skew != Vec2{0, 0}) kj["skew"] = vec2Json(k.skew);
                if (k.pivot != Vec2{0, 0}) kj["pivot"] = vec2Json(k.pivot);
                if (k.alpha != 1) kj["alpha"] = k.alpha;
                if (!k.visible) kj["visible"] = false;
                if (k.ease != 0) kj["ease"] = k.ease;
                if (!k.tweened) kj["tweened"] = false;
                if (k.label) kj["label"] = *k.label;
                kfList.push_back(std::move(kj));
            }
            json lj = {{"name", l.name}};
            if (l.flipbook) lj["flipbook"] = true;
            lj["keyframes"] = std::move(kfList);
            layerList.push_back(std::move(lj));
        }
        movieList.push_back({{"id", m.id}, {"layers", std::move(layerList)}});
    }
    root["movies"] = std::move(movieList);
    json groupList = json::array();
    for (const auto& g : textureGroups) {
        json atlasList = json::array();
        for (const auto& a : g.atlases) {
            json texList = json::array();
            for (const auto& t : a.textures)
                texList.push_back({{"symbol", t.symbol},
                                   {"rect", json::array({t.x, t.y, t.width, t.height})},
                                   {"origin", vec2Json(t.origin)}});
            atlasList.push_back({{"file", a.file}, {"textures", std::move(texList)}});
        }
        groupList.push_back({{"scaleFactor", g.scaleFactor}, {"atlases", std::move(atlasList)}});
    }
    root["textureGroups"] = std::move(groupList);
    // Indents by one tab per level.
    return root.dump(1, '\t');
}

// Picks the largest scale factor not above the content scale, or the smallest one if all are above
// it. With groups 1, 2 and 4, a scale of 3 picks 2 and a scale of 0.5 picks 1. Of equal factors
// the first wins. The result is null when there are no groups, and points into textureGroups, so
// changing that list can invalidate it.
const TextureGroupModel* LibraryModel::textureGroupFor(double contentScale) const {
    const TextureGroupModel* best = nullptr;
    const TextureGroupModel* smallest = nullptr;
    for (const auto& g : textureGroups) {
        if (!smallest || g.scaleFactor < smallest->scaleFactor) smallest = &g;
        if (g.scaleFactor <= contentScale && (!best || g.scaleFactor > best->scaleFactor)) best = &g;
    }
    return best ? best : smallest;
}

// Scans in order and returns the first match, or null. The pointer leads into the movie list and
// can dangle once that list changes.
const MovieModel* LibraryModel::findMovie(std::string_view id) const {
    for (const auto& m : movies)
        if (m.id == id) return &m;
    return nullptr;
}

// Looks through all groups, so true does not promise that the group chosen for a given content
// scale has the symbol.
bool LibraryModel::hasTexture(std::string_view symbol) const {
    for (const auto& g : textureGroups)
        for (const auto& a : g.atlases)
            for (const auto& t : a.textures)
                if (t.symbol == symbol) return true;
    return false;
}

}  // namespace rt::anim
