/*
 * Keeps handlers and journaling settings in two maps that take no lock; a later entry under the
 * same key replaces the earlier one.
 */
#include "HandlerTable.h"

namespace qlmserver {

void HandlerTable::add(std::string destination, std::string operation, Handler handler) {
    _handlers[{std::move(destination), std::move(operation)}] = std::move(handler);
}

HandlerTable::Handler HandlerTable::find(const std::string& destination, const std::string& operation) const {
    // The exact pair wins over "*"; the handler is returned as a copy.
    if (auto it = _handlers.find({destination, operation}); it != _handlers.end()) return it->second;
    if (auto it = _handlers.find({"*", operation}); it != _handlers.end()) return it->second;
    return {};
}

bool HandlerTable::serves(const std::string& destination, const std::string& operation) const {
    return _handlers.count({destination, operation}) > 0;
}

void HandlerTable::setJournaling(std::string destination, Journaling journaling) {
    _journaling[std::move(destination)] = std::move(journaling);
}

const HandlerTable::Journaling* HandlerTable::journaling(const std::string& destination) const {
    auto it = _journaling.find(destination);
    // Points into the map, whose nodes stay put when other destinations are added.
    return it == _journaling.end() ? nullptr : &it->second;
}

}  // namespace qlmserver
