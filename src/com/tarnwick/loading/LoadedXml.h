// Access to the XML documents that the asset loader holds, by asset id. The loader installs the
// provider; until then (and in tests that install none) nothing is found.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace tarnwick::loading {

class LoadedXml {
public:
    using Document = std::shared_ptr<const pugi::xml_document>;
    using Provider = std::function<Document(const std::string& id)>;

    static void setProvider(Provider provider);
    // The loaded document of that id, or none.
    static Document find(const std::string& id);
};

}  // namespace tarnwick::loading
