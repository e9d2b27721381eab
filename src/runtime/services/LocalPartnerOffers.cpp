#include "runtime/services/LocalPartnerOffers.h"

namespace rt {

void LocalPartnerOffers::setIdentity(const std::string& partnerName, const std::string& siteName,
                                     const std::string& gameName, const std::string& userId) {
    _partner = partnerName;
    _site = siteName;
    _game = gameName;
    _userId = userId;
}

void LocalPartnerOffers::setCallbacks(Callback onPromoAnswer, Callback onPromoClosed,
                                      Callback onCodeToRedeem) {
    _onAnswer = std::move(onPromoAnswer);
    _onClosed = std::move(onPromoClosed);
    _onCode = std::move(onCodeToRedeem);
}

void LocalPartnerOffers::attach() {
    if (_attached) return;
    _attached = true;
    _calls.post(
        _life,
        [this] {
            _ready = true;
            auto held = std::move(_held);
            _held.clear();
            for (const auto& entry : held) answer(entry);
        },
        READY_DELAY_MS);
}

void LocalPartnerOffers::answer(const Value& entry) {
    Value reply = Value::object({{"promoName", entry.get("promoName")},
                                 {"available", Value(_available)},
                                 {"itemKey", Value(_available ? "local_item" : "")}});
    _calls.post(
        _life,
        [this, reply] {
            if (_onAnswer) _onAnswer(reply);
        },
        ANSWER_DELAY_MS);
}

bool LocalPartnerOffers::requestPromo(const Value& entry) {
    if (_failToLoad) {
        if (_onAnswer)
            _onAnswer(Value::object({{"promoName", entry.get("promoName")}, {"available", Value(false)}}));
        return false;
    }
    if (!_ready)
        _held.push_back(entry);
    else
        answer(entry);
    return true;
}

void LocalPartnerOffers::launchPromo(const Value& entry) {
    std::string name = entry.isString() ? entry.asString() : entry.get("promoName").toString();
    _launches.push_back(name);
    _showing = true;
    std::string reason = _nextReason.empty() ? "redeemed" : _nextReason;
    _nextReason.clear();
    _calls.post(
        _life,
        [this, name, reason] {
            if (reason != "redeemed") {
                _showing = false;
                if (_onClosed)
                    _onClosed(Value::object({{"promoName", Value(name)}, {"reason", Value(reason)}}));
                return;
            }
            if (!_issuer) return finish(name, "LOCAL-VEX-" + std::to_string(++_codes));
            auto alive = _life.weak();
            _issuer(_userId, [this, alive, name](const std::string& code) {
                if (alive) finish(name, code);
            });
        },
        SHOW_MS);
}

void LocalPartnerOffers::finish(const std::string& name, const std::string& code) {
    _showing = false;
    if (_onCode && !code.empty()) _onCode(Value::object({{"vexCode", Value(code)}}));
    if (_onClosed) _onClosed(Value::object({{"promoName", Value(name)}, {"reason", Value("redeemed")}}));
}

void LocalPartnerOffers::redemptionComplete(const Value& codeRecord) {
    _redemptions.push_back(codeRecord);
}

}  // namespace rt
