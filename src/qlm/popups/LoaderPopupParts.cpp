/*
 * Gives the loader popups their common building blocks: movies that either exist or raise an error
 * naming the popup, texts laid over placeholders, sign-in storage, error-code extraction and
 * ready-made text styles. These are free functions without state of their own. Required art fails
 * loudly by exception, whereas a missing text placeholder yields null, which callers have to test
 * for.
 */
#include "qlm/popups/LoaderPopupParts.h"

#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/io/LocalStorage.h"

namespace qlm::popups {

std::shared_ptr<rt::DisplayObject> loaderMovie(std::string_view symbol, std::string_view popup) {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(ui::QLMPopupManager::LOADER_LIBRARY),
                                                   std::string(symbol));
    if (!movie)
        throw std::logic_error("[" + std::string(popup) + "] the loader library lacks \"" +
                               std::string(symbol) + "\"");
    return movie;
}

std::shared_ptr<rt::DisplayObject> libraryMovie(const std::shared_ptr<rt::anim::Library>& library,
                                                std::string_view symbol, std::string_view popup) {
    // Testing isMovie() first turns a wrong symbol into an error that names both the popup and the
    // symbol.
    if (!library || !library->isMovie(symbol))
        throw std::logic_error("[" + std::string(popup) + "] the library lacks \"" + std::string(symbol) +
                               "\"");
    return tarnwick::ui::UiLibraries::link(library->createMovie(symbol));
}

std::string storedDeviceId(const rt::LocalStorage& storage) {
    auto stored = storage.get(STATE, "guid");
    // The type is tested before the conversion, so a number stored under "guid" gives an empty
    // string like a missing entry.
    return stored && stored->is_string() ? stored->get<std::string>() : std::string();
}

void storeEmailSignIn(rt::LocalStorage& storage, const std::string& email) {
    storage.set(STATE, "signedIn", "noFacebook");
    storage.set(STATE, "email", email);
    // The flush comes after both values are set, so they are written out together.
    storage.flush();
}

std::shared_ptr<ui::QLMTextField> textOver(const rt::DisplayObject& movie, std::string_view child,
                                           std::string text, const ui::QLMTextField::Style& style) {
    auto placeholder = tarnwick::core::AnimMovieWrapper::findChild(movie, child);
    if (!placeholder) return nullptr;
    return ui::QLMTextField::create(placeholder, std::move(text), style);
}

std::vector<std::string> errorCodes(const std::vector<rt::Value>& errors) {
    std::vector<std::string> codes;
    // Entries that are not objects, or whose "error" is not a string, are skipped. The result can
    // therefore be shorter than the input, and its indexes need not match.
    for (const auto& e : errors)
        if (e.isObject() && e.get("error").isString()) codes.push_back(e.get("error").toString());
    return codes;
}

std::vector<std::string> errorCodes(const rt::Value& answer) {
    if (!answer.isObject()) return {};
    const auto& list = answer.get("errors");
    std::vector<rt::Value> entries;
    // The entries are copied into a vector so that the other overload applies the same filter.
    for (size_t i = 0; i < list.size(); ++i) entries.push_back(list.at(i));
    return errorCodes(entries);
}

size_t characterCount(std::string_view text) {
    size_t n = 0;
    // Continuation bytes in UTF-8 have the form 10xxxxxx, so only the other bytes are counted. For
    // "é", stored as C3 A9, C3 counts and A9 does not, which gives 1. Malformed input is not
    // detected.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

ui::QLMTextField::Style accountText(float size, rt::HAlign align) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.outline = true;
    s.vAlign = rt::VAlign::Center;
    s.hAlign = align;
    return s;
}

// Alignment is not set, so the text keeps the Style defaults, unlike the centred styles below.
ui::QLMTextField::Style plainBlack(float size) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.color = 0x000000;
    s.bold = true;
    s.outline = false;
    return s;
}

ui::QLMTextField::Style titleBrown(float size, std::string font) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.color = DARK_BROWN;
    s.bold = true;
    s.outline = false;
    s.font = std::move(font);
    s.vAlign = rt::VAlign::Center;
    s.hAlign = rt::HAlign::Center;
    return s;
}

ui::QLMTextField::Style whiteOutlined(float size) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.outline = true;
    s.vAlign = rt::VAlign::Center;
    s.hAlign = rt::HAlign::Center;
    return s;
}

}  // namespace qlm::popups
