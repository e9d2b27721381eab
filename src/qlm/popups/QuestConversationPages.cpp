/*
 * Splits a conversation into pages and derives button labels and voice names from them. It keeps
 * no state, and missing marks leave the defaults of `ConversationPage`.
 */
#include "qlm/popups/QuestConversationPages.h"

#include <cctype>

#include "com/tarnwick/utils/Localization.h"

namespace qlm::popups {

namespace {
// "[Rabbit-2]Hello[buttonText]Go" gives the label "Go", the speaker "WhiteRabbit", expression 2
// and the content "Hello".
ConversationPage parsePage(std::string page) {
    ConversationPage out;
    const std::string mark(QuestConversationPages::BUTTON_TEXT_KEY);
    // The label is cut out first, so that the brackets of its mark can't be taken for the speaker
    // marker's. It runs to the next "[" or to the page's end.
    if (size_t at = page.find(mark); at != std::string::npos) {
        size_t start = at + mark.size();
        size_t end = page.find('[', start);
        std::string label = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
        page = page.substr(0, at) + (end == std::string::npos ? "" : page.substr(end));
        out.label = std::move(label);
    }
    size_t open = page.find('['), dash = page.find('-');
    if (open != std::string::npos && dash != std::string::npos && dash > open)
        out.speaker = page.substr(open + 1, dash - open - 1);
    if (out.speaker == "Rabbit") out.speaker = "WhiteRabbit";
    // Looks for "-4]" down to "-1]" anywhere in the page; any other number leaves the expression
    // at 1.
    for (int n = 4; n >= 1; --n)
        if (page.find("-" + std::to_string(n) + "]") != std::string::npos) {
            out.expression = n;
            break;
        }
    size_t close = page.find(']');
    out.content = close == std::string::npos ? page : page.substr(close + 1);
    return out;
}
}  // namespace

std::vector<ConversationPage> QuestConversationPages::parse(const std::optional<std::string>& conversation) {
    std::vector<ConversationPage> pages;
    if (!conversation || conversation->empty()) return pages;
    const std::string& text = *conversation;
    // Each slash starts a page, even an empty one: "a/" gives two.
    for (size_t start = 0;;) {
        size_t slash = text.find('/', start);
        pages.push_back(
            parsePage(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return pages;
}

std::string QuestConversationPages::buttonLabel(const std::vector<ConversationPage>& pages, size_t index,
                                                bool intro) {
    if (index < pages.size() && pages[index].label) return *pages[index].label;
    auto& loc = tarnwick::utils::Localization::instance();
    // Adding to `index` avoids `size() - 1`, which would wrap around for an empty list.
    if (index + 1 >= pages.size()) return loc.getString(intro ? "QUESTS_START" : "QUESTS_DONE");
    return loc.getString("QUESTS_MORE");
}

// "Alice" in expression 2 gives "ALICE_2". The rabbit is a special case because plain capitals
// would lose the underscore.
std::string QuestConversationPages::voiceName(const std::string& speaker, int expression) {
    std::string name;
    if (speaker == "WhiteRabbit") {
        name = "WHITE_RABBIT";
    } else {
        for (char c : speaker) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name + "_" + std::to_string(expression);
}

}  // namespace qlm::popups
