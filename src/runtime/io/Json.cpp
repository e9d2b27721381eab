#include "runtime/io/Json.h"

namespace rt {

namespace {

struct DepthExceeded {};

}  // namespace

nlohmann::json Json::parse(std::string_view text, std::string_view source, size_t maxBytes) {
    std::string where = "[Json] " + std::string(source) + ": ";
    if (text.size() > maxBytes)
        throw JsonError(where + "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(maxBytes));
    auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > static_cast<int>(MAX_DEPTH)) throw DepthExceeded{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), guard);
    } catch (const DepthExceeded&) {
        throw JsonError(where + "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    } catch (const nlohmann::json::parse_error& e) {
        // The message already names the line and column ("parse error at line L, column C: ...").
        std::string what = e.what();
        auto cut = what.find("parse error");
        if (cut != std::string::npos) what = what.substr(cut);
        throw JsonError(where + what);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(where + e.what());
    }
}

std::string Json::stringify(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rt
