/*
 * Turns a JSON table of particle descriptions into one output file per entry. Each entry is first
 * spelled as designer XML, then read by the runtime's own ParticleDescription parser, and what
 * that object writes back is stored, so the output is the runtime's form and not the text built
 * here.
 */
#include "ParticleCompiler.h"

#include <nlohmann/json.hpp>

#include "ContentError.h"
#include "OutputTree.h"
#include "runtime/particles/ParticleDescription.h"

namespace contentc {

using nlohmann::json;

namespace {

std::string number(const json& v) {
    if (!v.is_number()) throw std::invalid_argument("parameters are numbers or lists of 2 or 4 numbers");
    json copy = v;
    return copy.dump();
}

std::string toDesignerXml(const json& desc) {
    std::string xml = "<particleEmitterConfig>\n";
    for (const auto& [name, value] : desc.items()) {
        // Names the output path and is not an emitter parameter.
        if (name == "file") continue;
        xml += "  <" + name;
        if (value.is_array() && value.size() == 2) {
            xml += " x=\"" + number(value[0]) + "\" y=\"" + number(value[1]) + "\"";
        } else if (value.is_array() && value.size() == 4) {
            xml += " red=\"" + number(value[0]) + "\" green=\"" + number(value[1]) + "\" blue=\"" +
                   number(value[2]) + "\" alpha=\"" + number(value[3]) + "\"";
        } else {
            // Lists of other lengths land here too, and number() rejects them because a list is
            // not a number.
            xml += " value=\"" + number(value) + "\"";
        }
        xml += "/>\n";
    }
    return xml + "</particleEmitterConfig>\n";
}

}  // namespace

void compileParticles(const std::string& sourceName, const std::string& text, OutputTree& out) {
    json table;
    try {
        table = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    if (!table.is_object()) throw ContentError(sourceName, 0, "a particle table must be an object of keys");
    for (const auto& [key, desc] : table.items()) {
        try {
            std::string file = desc.at("file").get<std::string>();
            auto description = rt::particles::ParticleDescription::parse(toDesignerXml(desc));
            out.add(file, description.toXml());
        } catch (const ContentError&) {
            // Passed on unchanged, since an error such as add()'s duplicate path already names its
            // place; other exceptions gain the source name and particle key below.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, "particle " + key + ": " + e.what());
        }
    }
}

}  // namespace contentc
