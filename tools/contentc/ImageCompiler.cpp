/*
 * Turns a JSON table of drawing instructions into encoded pictures, one canvas per entry, and
 * hands each to the output tree under its path.
 */
#include "ImageCompiler.h"

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "ContentError.h"
#include "OutputTree.h"
#include "Painter.h"

namespace contentc {

void compileImages(const std::string& sourceName, const std::string& text, OutputTree& out) {
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    if (!table.is_object()) throw ContentError(sourceName, 0, "an image table must be an object of paths");
    for (const auto& [path, desc] : table.items()) {
        try {
            int w = desc.at("width").get<int>(), h = desc.at("height").get<int>();
            // Checked before the canvas is allocated, so a bad size is reported with the image's
            // path.
            if (w < 1 || h < 1 || w > 4096 || h > 4096)
                throw std::invalid_argument("image size out of range");
            Canvas canvas(w, h);
            paintOps(canvas.cr(), desc.at("draw"));
            // The ending alone picks the format, and the match is exact: "a.jpeg" or "a.JPG" would
            // get PNG bytes.
            out.add(path, path.ends_with(".jpg") ? canvas.jpeg(90) : canvas.png());
        } catch (const ContentError&) {
            // Passed on untouched so that the handler below does not wrap it a second time.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, "image " + path + ": " + e.what());
        }
    }
}

}  // namespace contentc
