// The first screen of a new player, and the fallback whenever no login path works: play with the
// social network, or play at once without an account. It is drawn from the given library's
// "FirstTimeSelection" (the loader library), fitted to the screen over the loading background.
//
// Playing without the social network creates a publisher account whose e-mail, user name and
// password are the device id ("guid" of "quillmereState"). When that account exists already (the
// device played before, then signed out of the social network or failed its automatic sign-in),
// the screen signs in to it by e-mail and device instead. On success it stores "signedIn" =
// "noFacebook" and the device id as "email", writes the storage, closes and announces NO_FACEBOOK;
// any other refusal shows a message with the localised "ERROR_UNKNOWN" and the screen stays usable.
// The social button closes and announces FACEBOOK. Platform answers reach the screen only while it
// lives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/amf/Value.h"

namespace rt {
class LocalStorage;
namespace anim {
class Library;
}
namespace particles {
class ParticleSystem;
}
}  // namespace rt

namespace qlm::popups {

class FirstTimeSelectionPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "FirstTimeSelection";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    static constexpr std::string_view NO_FACEBOOK = "NO_FACEBOOK";
    static constexpr int PARTICLES_AT_ONCE = 1000;

    FirstTimeSelectionPopup(const std::shared_ptr<rt::anim::Library>& library, rt::LocalStorage& storage);
    ~FirstTimeSelectionPopup() override;

    ui::QLMButton* facebookBtn() const { return _facebookBtn.get(); }
    ui::QLMButton* playBtn() const { return _playBtn.get(); }
    ui::QLMTextField* descriptionTxt() const { return _description.get(); }
    const std::vector<std::shared_ptr<rt::particles::ParticleSystem>>& emitters() const { return _emitters; }

    void onPopupShown() override;
    void onDispose() override;

private:
    void onPlay();
    void onCreated(const std::optional<std::vector<rt::Value>>& errors, const std::string& deviceId);
    void onSignedIn(const std::optional<std::vector<rt::Value>>& errors, const std::string& deviceId);
    void finish(const std::string& deviceId);
    void showUnknownError();
    void startEmitter(const std::string& description, const std::string& texture);
    void stopEmitters();

    rt::LocalStorage& _storage;
    std::unique_ptr<ui::QLMButton> _facebookBtn, _playBtn;
    std::shared_ptr<ui::QLMTextField> _facebookTxt, _playTxt, _description;
    std::vector<std::shared_ptr<rt::particles::ParticleSystem>> _emitters;
};

}  // namespace qlm::popups
