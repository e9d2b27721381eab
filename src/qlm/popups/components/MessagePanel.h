// One message of the message centre on the friends screen's messages tab: the sender's picture, an
// item icon, a title and the date, and one button that accepts the message. The content exists only
// while the panel is visible (the panel list shows the panels near its window): it is built on
// entering the window and released on leaving it, so a long list carries few texts and pictures.
//
// Accepting answers the message in the library, removes it there and raises MESSAGE_ACCEPT on the
// panel; the listener may rebuild the list and dispose this panel from inside that call, so the
// panel keeps itself (and its button, which a disposed panel keeps allocated) until the next frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/data/Message.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"

namespace qlm::popups::components {

class MessagePanel : public tarnwick::core::AnimMovieWrapper,
                     public std::enable_shared_from_this<MessagePanel> {
public:
    static constexpr std::string_view SYMBOL = "MessagePanel";

    explicit MessagePanel(data::Message message);
    ~MessagePanel() override;

    // The message's date without the time of day, in the strings' form ("MSG_DATE").
    static std::string dateText(const rt::Date& date);

    void showMessage();
    bool visible() const override { return _visible; }
    void setVisible(bool on) override;

    const data::Message& message() const { return _message; }
    bool built() const { return _built; }
    ui::QLMTextField* title() const { return _title.get(); }
    ui::QLMTextField* body() const { return _body.get(); }
    ui::QLMButton* button() const { return _button.get(); }
    ui::StageFacebookUserIcon* picture() const { return _picture.get(); }
    // The icon child shown, or an empty name.
    std::string shownIcon() const;

    void handleMessageClick();
    void onDispose() override;

private:
    void release(bool disposing);

    data::Message _message;
    bool _visible = false;
    bool _built = false;
    rt::Subscription _buttonSub;
    std::shared_ptr<ui::QLMButton> _button;
    std::unique_ptr<ui::StageFacebookUserIcon> _picture;
    std::shared_ptr<ui::QLMTextField> _title, _body;
};

}  // namespace qlm::popups::components
