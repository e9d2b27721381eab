// Maps the type name written in a script to the factory of the action class built for it. A
// resolver that does not know a name asks the next one of its chain.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace tarnwick::quest {

class AbstractAction;
class QuestEngine;

using ActionFactory = std::function<std::shared_ptr<AbstractAction>(QuestEngine&, pugi::xml_node)>;

class IActionResolver {
public:
    virtual ~IActionResolver() = default;
    // The factory registered under the name, or none.
    virtual const ActionFactory* resolveActionReference(std::string_view typeName) const = 0;
};

class AbstractActionResolver : public IActionResolver {
public:
    explicit AbstractActionResolver(std::unique_ptr<IActionResolver> next = nullptr)
        : _next(std::move(next)) {}
    const ActionFactory* resolveActionReference(std::string_view typeName) const override;

    template <class T>
    static std::pair<std::string, ActionFactory> entry(std::string name) {
        return {std::move(name),
                [](QuestEngine& engine, pugi::xml_node xml) -> std::shared_ptr<AbstractAction> {
                    return std::make_shared<T>(engine, xml);
                }};
    }

protected:
    void init(std::vector<std::pair<std::string, ActionFactory>> classes);

private:
    std::unique_ptr<IActionResolver> _next;
    std::map<std::string, ActionFactory, std::less<>> _map;
};

// The library's generic names: "AbstractAction", "AutomaticAction", "ValueAction".
class QuestActionResolver : public AbstractActionResolver {
public:
    explicit QuestActionResolver(std::unique_ptr<IActionResolver> next = nullptr);
};

}  // namespace tarnwick::quest
