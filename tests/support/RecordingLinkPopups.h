// A stand-in for the game-server link's popups: records every popup asked for and lets the test
// close the open ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qlm/services/LinkPopups.h"

namespace qlmtest {

class RecordingLinkPopups : public qlm::services::LinkPopups {
public:
    struct Shown {
        std::string kind;  // "error" or "outOfDate"
        std::string title, message, button;
        bool open = true;
        std::function<void()> onClose;
    };

    void showErrorPopup(const std::string& title, const std::string& message,
                        std::function<void()> onClose) override {
        shown.push_back({"error", title, message, "", true, std::move(onClose)});
    }
    void showOutOfDatePopup(const std::string& title, const std::string& message,
                            const std::string& buttonText, std::function<void()> onClose) override {
        shown.push_back({"outOfDate", title, message, buttonText, true, std::move(onClose)});
    }

    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (auto& s : shown) n += s.kind == kind;
        return n;
    }
    // Closes the last open popup.
    void closeLast() {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->open) {
                it->open = false;
                if (it->onClose) it->onClose();
                return;
            }
    }

    std::vector<Shown> shown;
};

}  // namespace qlmtest
