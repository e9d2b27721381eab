// The town HUD's settings against quillmere-server on loopback: the sound, music and animation
// switches of the top-right panel reach the server, which keeps them for the next login's player
// record; a switch set to the state it has sends nothing.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "com/tarnwick/ui/AnimCheckBox.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDTopRight.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/ui/QLMCheckBox.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using namespace qlm;

// Each test starts with a linked, signed-in player whose model is built from the server's own
// record. Tests that need the top-right panel call showPanel, work it with flip and read back what
// the server got with received.
class TownHudEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", compiledLibrary("art/ui/IsoHud_atf.zip"));
        std::string bytes = compiledFile("xml/en-us/strings.xml");
        // load_buffer copies the bytes, so the local string may go; nodes are only handles into
        // their document, which is why the document is a member.
        strings.load_buffer(bytes.data(), bytes.size());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        QLMStage::VERSION = "ANDROID";
        link();
        // The id must be stored before signInModel, which asks the server for the state of this
        // player.
        me = signIn("acct-hud", "", "Mira Quill");
        signInModel();
    }
    void TearDown() override {
        // The panel is null when SetUp skipped or the test never called showPanel.
        if (panel) panel->dispose();
        panel.reset();
        stage.removeChildren(0, -1, true);
        tarnwick::ui::StageContext::setStage(nullptr);
        GameServerFixture::TearDown();
    }
    // The player model from the player's login record as the server keeps it.
    void signInModel() {
        model::UserManager::instance().setUser(
            model::User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(control("userState", {me}))));
    }
    // Can be called again within a test: the old panel is disposed first, and the new one starts
    // from the current player model.
    void showPanel() {
        if (panel) panel->dispose();
        auto& sound = tarnwick::sound::SoundManager::instance();
        const auto* user = model::UserManager::instance().user();
        // Both channels are set either way, muted or not, because the shared SoundManager may
        // still hold the state of an earlier panel.
        for (auto [type, muted] : {std::pair{tarnwick::sound::SoundTypes::SFX, user->sfxMuted},
                                   std::pair{tarnwick::sound::SoundTypes::MUSIC, user->musicMuted}}) {
            if (muted)
                sound.mute(type);
            else
                sound.unmute(type);
        }
        panel = std::make_shared<iso::IsoHUDTopRight>();
        stage.addChild(panel->asset());
        panel->reposition(stage.stageWidth(), stage.stageHeight());
        // Empties the server's list, so received tells only of calls made after the panel was
        // shown.
        control("clearReceived");
    }
    // Taps the centre of the box in stage coordinates, then waits until no call is pending or due
    // for a retry, so that successive flips reach the server in order.
    void flip(ui::QLMCheckBox* box) {
        rt::Rect r = box->asset()->getBounds(&stage);
        touch.tap({r.x + r.width / 2, r.y + r.height / 2});
        ASSERT_TRUE(pollUntil([] {
            auto& db = services::DatabaseService::instance();
            return db.pendingCalls() == 0 && db.scheduledRetries() == 0;
        }));
    }
    // Turns each call into one line, such as "setAudioSettings true false". Arguments are read as
    // booleans, so other kinds would lose their value here.
    std::vector<std::string> received() {
        std::vector<std::string> out;
        for (const auto& c : control("receivedCalls").listItems()) {
            std::string line = c.get("operation").toString();
            for (const auto& a : c.get("arguments").listItems()) line += a.toBool() ? " true" : " false";
            out.push_back(line);
        }
        return out;
    }

    // Must stay above the touch driver, which is constructed from it; members are initialised in
    // order of declaration.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    pugi::xml_document strings;
    std::shared_ptr<iso::IsoHUDTopRight> panel;
    double me = 0;
};

TEST_F(TownHudEndToEndTest, TheSwitchesAreKeptForTheNextLogin) {
    showPanel();
    ASSERT_TRUE(panel->soundToggle()->isChecked());
    flip(panel->soundToggle());
    flip(panel->soundToggle());
    flip(panel->soundToggle());
    flip(panel->musicToggle());
    // The starting state is read, not assumed, since both the expected call and the kept record
    // are its opposite.
    bool animated = panel->animationsToggle()->isChecked();
    flip(panel->animationsToggle());
    // Sent without a tap; it must add no sixth line to the list below.
    panel->soundToggle()->dispatchEventWith(tarnwick::ui::AnimCheckBoxEvent::UNCHECKED);  // already off
    ASSERT_TRUE(pollUntil([] { return services::DatabaseService::instance().pendingCalls() == 0; }));
    // The arguments are sound muted, then music muted. Three sound flips go off, on, off, giving
    // true, false, true with music still false; the music flip then gives true true.
    EXPECT_EQ(received(),
              (std::vector<std::string>{"setAudioSettings true false", "setAudioSettings false false",
                                        "setAudioSettings true false", "setAudioSettings true true",
                                        animated ? "setAnimationState false" : "setAnimationState true"}));

    auto record = rt::fromValue<persist::RemoteUser>(control("userState", {me}));
    EXPECT_TRUE(record.soundMuted);
    EXPECT_TRUE(record.musicMuted);
    EXPECT_EQ(record.isAnimated, !animated);
    // Rebuilds the model from the server's record, so the second panel shows what was kept there
    // and not what the first left behind.
    signInModel();
    showPanel();
    EXPECT_FALSE(panel->soundToggle()->isChecked()) << "the next start shows the kept settings";
    EXPECT_FALSE(panel->musicToggle()->isChecked());
}

TEST_F(TownHudEndToEndTest, TheMessageBubbleFollowsThe30sPoll) {
    double friendId = signIn("acct-friend", "2002", "Tam Brook");
    // Replaces the player from SetUp, who signed in with an empty social id; "2001" is also how
    // the gift below names its receiver.
    me = signIn("acct-hud-social", "2001", "Mira Quill");
    control("befriend", {me, friendId});
    signInModel();
    auto& db = services::DatabaseService::instance();
    services::DatabaseService::Hooks hooks;
    hooks.platform = [] { return std::string("FACEBOOK"); };
    hooks.hasPlayer = [] { return model::UserManager::instance().user() != nullptr; };
    // Reads the user without a null check, so it relies on signInModel having set one.
    hooks.playerHasSocialId = [] { return !model::UserManager::instance().user()->socialId.empty(); };
    hooks.checkForMessages = [] { data::MessageLibrary::instance().checkForMessages(); };
    db.setHooks(hooks);
    auto bottom = std::make_shared<iso::IsoHUDBottom>();
    stage.addChild(bottom->asset());
    EXPECT_FALSE(bottom->bubble()->visible());

    // The friend sends a gift; the player's link speaks again for the player.
    signIn("acct-friend", "2002", "Tam Brook");
    call("sendGift", {rt::Value::array({"2001"}), 1});
    signIn("acct-hud-social", "2001", "Mira Quill");
    // Moves the manual clock in 500 ms steps and lets pending calls finish after each one, so a
    // reply is handled before time goes on.
    auto wait = [&](double ms) {
        for (double t = 0; t < ms; t += 500) {
            ticker.advance(500);
            pollUntil([&] { return db.pendingCalls() == 0; });
        }
    };
    // 58 steps, stopping a second short of the 30 s mark; the next wait adds three more and ends
    // at 30.5 s.
    wait(29000);
    EXPECT_FALSE(bottom->bubble()->visible()) << "nothing before the poll";
    wait(1500);
    EXPECT_TRUE(bottom->bubble()->visible());
    EXPECT_EQ(bottom->countTxt()->text(), "1");
    // TearDown disposes only the top-right panel, so this bar is disposed here.
    bottom->dispose();
}

}  // namespace
}  // namespace qlmtest
