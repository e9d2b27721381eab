// Sent by a RemoteObject when a call answers: the call's token and the decoded result.
#pragma once

#include "runtime/events/Event.h"
#include "runtime/remoting/AsyncToken.h"

namespace rt {

class ResultEvent : public Event {
public:
    static constexpr std::string_view RESULT = "result";

    ResultEvent(AsyncTokenPtr token, Value result)
        : Event(std::string(RESULT)), _token(std::move(token)), _result(std::move(result)) {}

    const AsyncTokenPtr& token() const { return _token; }
    const Value& result() const { return _result; }
    std::unique_ptr<Event> clone() const override { return std::make_unique<ResultEvent>(_token, _result); }

private:
    AsyncTokenPtr _token;
    Value _result;
};

}  // namespace rt
