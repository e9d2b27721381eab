/*
 * Looks a type name up in the resolver's own table first and then along the chain, so an outer
 * resolver can override the names of those behind it.
 */
#include "com/tarnwick/quest/ActionResolver.h"

#include "com/tarnwick/quest/AbstractAction.h"

namespace tarnwick::quest {

const ActionFactory* AbstractActionResolver::resolveActionReference(std::string_view typeName) const {
    // The pointer leads into the map, so it must not outlive this resolver.
    if (auto it = _map.find(typeName); it != _map.end()) return &it->second;
    return _next ? _next->resolveActionReference(typeName) : nullptr;
}

void AbstractActionResolver::init(std::vector<std::pair<std::string, ActionFactory>> classes) {
    // A name listed twice keeps the later factory.
    for (auto& [name, factory] : classes) _map.insert_or_assign(name, std::move(factory));
}

QuestActionResolver::QuestActionResolver(std::unique_ptr<IActionResolver> next)
    : AbstractActionResolver(std::move(next)) {
    init({entry<AbstractAction>("AbstractAction"), entry<AutomaticAction>("AutomaticAction"),
          entry<ValueAction>("ValueAction")});
}

}  // namespace tarnwick::quest
