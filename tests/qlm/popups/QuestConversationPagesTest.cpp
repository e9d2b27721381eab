#include "qlm/popups/QuestConversationPages.h"

#include <gtest/gtest.h>

#include "qlm/quest/QuestTestSupport.h"

namespace {

using qlm::popups::ConversationPage;
using qlm::popups::QuestConversationPages;

class QuestConversationPagesTest : public qlmtest::QuestFixture {};

TEST_F(QuestConversationPagesTest, SplitsPagesIntoTextLabelSpeakerAndExpression) {
    auto pages =
        QuestConversationPages::parse(std::string("\n[Hatter-3]Tea time![buttonText]Lovely/\n  [Rabbit-2]I'm "
                                                  "late[buttonText][note]/[Grandma-1]No label"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].content, "Tea time!");
    EXPECT_EQ(pages[0].label, "Lovely");
    EXPECT_EQ(pages[0].speaker, "Hatter");
    EXPECT_EQ(pages[0].expression, 3);
    // The marker and the line break before it go; the label runs to the next "[".
    EXPECT_EQ(pages[1].content, "I'm late[note]");
    EXPECT_EQ(pages[1].label, "");
    EXPECT_EQ(pages[1].speaker, "WhiteRabbit");
    EXPECT_EQ(pages[2].label, std::nullopt);
    EXPECT_EQ(pages[2].content, "No label");
}

TEST_F(QuestConversationPagesTest, LabelsOfPagesWithoutTheirOwn) {
    auto pages = QuestConversationPages::parse(std::string("[A-1]one/[A-4]two"));
    EXPECT_EQ(QuestConversationPages::buttonLabel(pages, 0, true), "More");
    EXPECT_EQ(QuestConversationPages::buttonLabel(pages, 1, true), "Start");
    EXPECT_EQ(QuestConversationPages::buttonLabel(pages, 1, false), "Done");
    auto one = QuestConversationPages::parse(std::string("[A-1]only[buttonText]Go"));
    EXPECT_EQ(QuestConversationPages::buttonLabel(one, 0, true), "Go");
}

TEST_F(QuestConversationPagesTest, VoicesAndMissingConversations) {
    EXPECT_EQ(QuestConversationPages::voiceName("WhiteRabbit", 3), "WHITE_RABBIT_3");
    EXPECT_EQ(QuestConversationPages::voiceName("Grandma", 1), "GRANDMA_1");
    // A claimed quest without an outro has no pages: no conversation is shown.
    EXPECT_TRUE(QuestConversationPages::parse(std::nullopt).empty());
    EXPECT_TRUE(QuestConversationPages::parse(std::string()).empty());
    // A page without a marker speaks with no one, in the first expression.
    auto bare = QuestConversationPages::parse(std::string("plain - text"));
    EXPECT_EQ(bare[0].speaker, "");
    EXPECT_EQ(bare[0].expression, 1);
    EXPECT_EQ(bare[0].content, "plain - text");
}

}  // namespace
