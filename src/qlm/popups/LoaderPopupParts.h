// Helpers shared by the popups drawn from the loader library (the art embedded in the application
// and registered under QLMPopupManager::LOADER_LIBRARY before any download) and their text styles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/Value.h"

#include "qlm/ui/QLMTextField.h"
#include "runtime/display/DisplayObject.h"

namespace rt {
class LocalStorage;
namespace anim {
class Library;
}
}  // namespace rt

namespace qlm::popups {

// The dark brown of the popups' titles.
constexpr uint32_t DARK_BROWN = 0x4D4134;

// A new movie of a loader-library symbol; throws std::logic_error naming the popup when the
// library is not registered or lacks the symbol.
std::shared_ptr<rt::DisplayObject> loaderMovie(std::string_view symbol, std::string_view popup);

// A new movie of a symbol of the given library (the root passes its loader library), with its
// linked children resolved; throws std::logic_error naming the popup when there is no library or
// no such symbol.
std::shared_ptr<rt::DisplayObject> libraryMovie(const std::shared_ptr<rt::anim::Library>& library,
                                                std::string_view symbol, std::string_view popup);

// The local storage object of the sign-in state, its device id ("guid"; empty when absent or not
// a text), and the record of a sign-in by e-mail: "signedIn" = "noFacebook" and "email", written
// to disk at once.
constexpr std::string_view STATE = "quillmereState";
std::string storedDeviceId(const rt::LocalStorage& storage);
void storeEmailSignIn(rt::LocalStorage& storage, const std::string& email);

// A text laid over the named child of `movie`; none when the art has no such child.
std::shared_ptr<ui::QLMTextField> textOver(const rt::DisplayObject& movie, std::string_view child,
                                           std::string text, const ui::QLMTextField::Style& style);

// The error codes of a platform answer's error entries (the `error` field of each), in order.
std::vector<std::string> errorCodes(const std::vector<rt::Value>& errors);
// The same for an answer envelope's "errors" list; none when it has no such list.
std::vector<std::string> errorCodes(const rt::Value& answer);
// The number of characters (code points) of a UTF-8 text.
size_t characterCount(std::string_view text);

// Styles used by several of these popups.
ui::QLMTextField::Style plainBlack(float size);                     // black, bold, no outline
ui::QLMTextField::Style titleBrown(float size, std::string font);   // dark brown, bold, centred
ui::QLMTextField::Style whiteOutlined(float size);                  // "PT Serif", white, outlined, centred
ui::QLMTextField::Style accountText(float size, rt::HAlign align);  // white, outlined, vertically centred

}  // namespace qlm::popups
