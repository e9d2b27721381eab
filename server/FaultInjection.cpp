/*
 * Turns fault rules written as text into FaultRule values and hands them out call by call. `set`
 * has `parse` check the whole text before it takes the lock, so a malformed rule leaves the
 * installed ones alone; `take` looks a name up, copies its rule and counts it down under the same
 * mutex.
 */
#include "FaultInjection.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace qlmserver {

FaultRule FaultInjection::parse(const std::string& text, std::string& operation) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("fault rule without operation: " + text);
    operation = text.substr(0, eq);
    std::string action = text.substr(eq + 1);
    FaultRule rule;
    // The count is cut off first, then the argument at the first colon: "getUser=error:503*2"
    // gives remaining 2, then action "error" and arg "503".
    if (auto star = action.rfind('*'); star != std::string::npos) {
        rule.remaining = std::stoi(action.substr(star + 1));
        if (rule.remaining <= 0) throw std::invalid_argument("fault rule count must be positive: " + text);
        action.resize(star);
    }
    std::string arg;
    if (auto colon = action.find(':'); colon != std::string::npos) {
        arg = action.substr(colon + 1);
        action.resize(colon);
    }
    if (action == "error" && !arg.empty()) {
        rule.action = FaultRule::Action::Error;
        rule.code = arg;
    } else if (action == "drop") {
        rule.action = FaultRule::Action::Drop;
    } else if (action == "delay" && !arg.empty()) {
        rule.action = FaultRule::Action::Delay;
        rule.delayMs = std::stoi(arg);
        if (rule.delayMs < 0 || rule.delayMs > 600000)
            throw std::invalid_argument("fault delay out of range: " + text);
    } else if (action == "close") {
        rule.action = FaultRule::Action::Close;
    } else if (action == "lose") {
        rule.action = FaultRule::Action::Lose;
    } else if (action == "empty") {
        rule.action = FaultRule::Action::Empty;
    } else {
        throw std::invalid_argument("unknown fault rule: " + text);
    }
    // Index 0 exists, since an empty name was refused above. "/a.json=error:404" passes here,
    // while "/a.json=error:Busy" and "/a.json=lose" throw.
    if (operation[0] == '/') {
        bool status = rule.action == FaultRule::Action::Error && rule.code.size() == 3 &&
                      std::all_of(rule.code.begin(), rule.code.end(),
                                  [](unsigned char c) { return std::isdigit(c) != 0; });
        if (rule.action == FaultRule::Action::Lose || (rule.action == FaultRule::Action::Error && !status))
            throw std::invalid_argument("a content path takes an HTTP status, drop, delay, close or empty: " +
                                        text);
    }
    return rule;
}

void FaultInjection::set(const std::string& text) {
    std::string op;
    FaultRule rule = parse(text, op);
    std::lock_guard lock(_mutex);
    // A second rule for the same name replaces the first, its remaining count included.
    _rules[op] = rule;
}

void FaultInjection::clear() {
    std::lock_guard lock(_mutex);
    _rules.clear();
}

std::optional<FaultRule> FaultInjection::take(const std::string& operation) {
    std::lock_guard lock(_mutex);
    auto it = _rules.find(operation);
    if (it == _rules.end()) return std::nullopt;
    FaultRule rule = it->second;
    // A count of 2 goes to 1, then to 0, which erases the rule at its second use; -1 is left as it
    // is. The copy was made before, so it outlives the erase.
    if (it->second.remaining > 0 && --it->second.remaining == 0) _rules.erase(it);
    return rule;
}

}  // namespace qlmserver
