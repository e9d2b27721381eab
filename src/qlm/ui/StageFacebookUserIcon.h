// Puts a social-network user's profile picture on an image of a screen. Pictures are shared by
// all icons through a cache keyed by the user id: the decoded picture stays for the life of the
// process, the texture made from it lives while icons use it (counted), so two lists that show
// the same friend download the picture once and a list opened again needs no download.
//
// Downloads go through the picture source the application sets (an image request to the photo
// address, decoded to a bitmap); a failed download leaves the image as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/display/Image.h"
#include "runtime/events/LifeToken.h"
#include "runtime/render/Bitmap.h"

namespace qlm::ui {

class PictureSource {
public:
    using Done = std::function<void(std::optional<rt::Bitmap>)>;
    virtual ~PictureSource() = default;
    // Starts a download; `done` is called once, later, unless the download is cancelled first.
    virtual int start(const std::string& url, Done done) = 0;
    virtual void cancel(int handle) = 0;
};

class StageFacebookUserIcon : public tarnwick::core::IDisposable {
public:
    // A missing image throws std::invalid_argument.
    StageFacebookUserIcon(std::shared_ptr<rt::Image> image, std::string socialId, std::string photoUrl);
    ~StageFacebookUserIcon() override;

    static void setPictureSource(PictureSource* source);
    // How many icons use the user's texture now (0 without one), and whether a picture is kept.
    static int useCount(const std::string& socialId);
    static bool hasPicture(const std::string& socialId);

    const std::shared_ptr<rt::Image>& displayImage() const { return _displayImage; }
    bool loaded() const { return _loaded; }
    void dispose() override;

private:
    void take(const std::shared_ptr<rt::Texture>& texture);
    void onLoadComplete(std::optional<rt::Bitmap> bitmap);

    std::string _socialId, _photoURL;
    std::shared_ptr<rt::Image> _displayImage;
    std::optional<int> _loader;
    bool _loaded = false;
    bool _usesTexture = false;
    rt::LifeToken _life;
};

}  // namespace qlm::ui
