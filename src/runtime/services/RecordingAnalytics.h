#pragma once

// Stand-ins for both analytics clients: each call becomes a `Record` kept in order and, when a log
// sink is set, one line of text (client, call, then JSON of the arguments). Product events carry the
// super properties merged under their own properties, as the real client sends them.

#include "runtime/services/ProductAnalytics.h"
#include "runtime/services/WebAnalytics.h"

#include <functional>
#include <vector>

namespace rt {

class RecordingAnalytics : public WebAnalytics, public ProductAnalytics {
public:
    struct Record {
        std::string client;  // "web" or "product"
        std::string call;    // "trackEvent", "track", "register", "identify", "peopleSet", "peopleIncrement",
                             // "trackCharge"
        Value data;          // the arguments as an object
    };

    explicit RecordingAnalytics(std::string accountOrToken = "") : _account(std::move(accountOrToken)) {}

    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, const std::optional<double>& value) override;
    void track(const std::string& name, const Value& properties) override;
    void registerSuperProperties(const Value& properties, bool onlyIfUnset) override;
    void identify(const std::string& userId) override;
    void peopleSet(const Value& properties) override;
    void peopleIncrement(const std::string& name, double by) override;
    void trackCharge(double amount) override;

    void setLog(std::function<void(const std::string&)> log) { _log = std::move(log); }
    const std::vector<Record>& records() const { return _records; }
    const Value& superProperties() const { return _super; }
    const std::string& account() const { return _account; }
    void clear() { _records.clear(); }

private:
    void add(std::string client, std::string call, Value data);

    std::string _account;
    Value _super = Value::object();
    std::vector<Record> _records;
    std::function<void(const std::string&)> _log;
};

}  // namespace rt
