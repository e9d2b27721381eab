/*
 * Shows a fixed notice by laying two texts over the art's placeholders, and wires up no input, so
 * nothing in this class closes it.
 */
#include "qlm/popups/LoadingErrorPopup.h"

#include "qlm/popups/LoaderPopupParts.h"

namespace qlm::popups {

namespace {

// A present but empty string counts as not given: "" yields the fallback, "Offline" is kept.
std::string orDefault(const std::optional<std::string>& given, std::string_view fallback) {
    return given && !given->empty() ? *given : std::string(fallback);
}

}  // namespace

LoadingErrorPopup::LoadingErrorPopup(std::optional<std::string> title, std::optional<std::string> message)
    : QLMPopup(loaderMovie(SYMBOL, "LoadingErrorPopup"), std::nullopt, 1, false) {
    _title = textOver(*asset(), "title", orDefault(title, DEFAULT_TITLE), plainBlack(40));
    _message = textOver(*asset(), "message", orDefault(message, DEFAULT_MESSAGE), plainBlack(24));
}

LoadingErrorPopup::~LoadingErrorPopup() = default;

void LoadingErrorPopup::onDispose() {
    _subs.clear();
    // Either text is null when the art lacks its placeholder.
    for (auto* t : {_title.get(), _message.get()})
        if (t) t->removeFromParent(true);
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
