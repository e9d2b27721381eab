// Feeds untrusted game texts that arrive as XML from the content server to the readers that act on
// them. The first byte picks the text:
//   0  a hidden-object scene's items file, read into the scene's objects, then drawn from
//   1  the tutorial script, read and its events looked up
//   2  the game's configuration (QLMConfig::loadConfiguration)
//   3  a text template with placeholders (as a strings table holds them), filled
// A file may fail to parse (XmlError; the configuration says it is malformed with a runtime_error),
// nothing else. What a reader accepts stays within its rules: a scene's objects are those its entries
// list, each draw takes only the scene's own objects, a configuration's counts are whole and not
// negative, and a filled template holds no placeholder brace.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "com/tarnwick/utils/Mustache.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/tutorial/TutorialController.h"
#include "runtime/io/XmlDocument.h"

namespace {

using namespace tarnwick;

void sceneItems(std::string_view text) {
    rt::XmlDocument doc = rt::XmlDocument::parse(text, "items.xml");
    hog::HiddenObjectScene scene("fuzz", doc.document().document_element(), nullptr,
                                 hog::seededRandomSource(7));
    auto all = scene.allObjects();
    std::set<const hog::HiddenObject*> own(all.begin(), all.end());
    if (own.size() != all.size()) std::abort();
    auto onlyOwn = [&](const std::vector<hog::HiddenObjectGroup*>& groups) {
        for (const auto* g : groups)
            for (const auto* o : g->objects)
                if (!own.count(o)) std::abort();
    };
    onlyOwn(scene.chooseRandomObjects(4));
    onlyOwn(scene.chooseRandomVisibleObjects(3));
    for (auto* o : scene.chooseAllObjects())
        if (!own.count(o)) std::abort();
    for (auto* o : all) (void)scene.getObjectById(o->textureName());
    scene.reset();
    scene.dispose();
}

void tutorialScript(const std::string& text) {
    auto& tutorial = qlm::tutorial::TutorialController::instance();
    try {
        tutorial.loadXml(text);
    } catch (const std::runtime_error&) {
        return;
    }
    (void)tutorial.hasEvent(qlm::tutorial::TutorialController::START_EVENT);
}

void configuration(std::string_view text) {
    const int chapters = qlm::QLMConstants::NUM_CHAPTERS, premium = qlm::QLMConstants::NUM_PREMIUM_CHAPTERS,
              difference = qlm::QLMConstants::NUM_DIFFERENCE_CHAPTERS;
    try {
        qlm::QLMConfig::loadConfiguration(text);
        for (int n : {qlm::QLMConstants::NUM_CHAPTERS, qlm::QLMConstants::NUM_PREMIUM_CHAPTERS,
                      qlm::QLMConstants::NUM_DIFFERENCE_CHAPTERS})
            if (n < 0) std::abort();
    } catch (const std::runtime_error&) {
        // Malformed: the counts stay as they were.
        if (qlm::QLMConstants::NUM_CHAPTERS != chapters ||
            qlm::QLMConstants::NUM_PREMIUM_CHAPTERS != premium ||
            qlm::QLMConstants::NUM_DIFFERENCE_CHAPTERS != difference)
            std::abort();
    }
    qlm::QLMConstants::NUM_CHAPTERS = chapters;
    qlm::QLMConstants::NUM_PREMIUM_CHAPTERS = premium;
    qlm::QLMConstants::NUM_DIFFERENCE_CHAPTERS = difference;
}

void textTemplate(std::string_view text) {
    core::Props values{{"name", core::PropValue(std::string("Ada"))},
                       {"count", core::PropValue(3.0)},
                       {"on", core::PropValue(true)},
                       {"none", core::PropValue()}};
    std::string filled = utils::Mustache::fill(text, values);
    if (filled.find('{') != std::string::npos) std::abort();
    if (text.find('{') == std::string_view::npos && filled != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    core::SingletonRegistry::resetAll();
    try {
        switch (data[0] % 4) {
            case 0:
                sceneItems(text);
                break;
            case 1:
                tutorialScript(text);
                break;
            case 2:
                configuration(text);
                break;
            default:
                textTemplate(text);
                break;
        }
    } catch (const rt::XmlError&) {
    }
    core::SingletonRegistry::resetAll();
    return 0;
}
