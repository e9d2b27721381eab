// The pages of a quest's conversation as the conversation popup plays them: each page's text, its
// button label, its speaker with the expression, and the voice to play. The conversation is the
// quest's intro or outro, localised already: pages separated by "/", each opening with a speaker
// marker "[Name-N]" and holding, perhaps, the label mark "[buttonText]" and the button's label.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::popups {

struct ConversationPage {
    std::string content;               // what the page shows: the text after the speaker marker
    std::optional<std::string> label;  // the page's own button label
    std::string speaker;               // the character's art and voice name
    int expression = 1;                // 1 to 4
};

class QuestConversationPages {
public:
    static constexpr std::string_view BUTTON_TEXT_KEY = "[buttonText]";

    // The pages of a conversation; none for a quest without this conversation.
    static std::vector<ConversationPage> parse(const std::optional<std::string>& conversation);
    // The next button's label on the page: its own label, else the localised "QUESTS_START" (intro)
    // or "QUESTS_DONE" (outro) on the last page and "QUESTS_MORE" before it.
    static std::string buttonLabel(const std::vector<ConversationPage>& pages, size_t index, bool intro);
    // The sound of the speaker's voice in the expression ("WhiteRabbit" speaks as "WHITE_RABBIT_").
    static std::string voiceName(const std::string& speaker, int expression);
};

}  // namespace qlm::popups
