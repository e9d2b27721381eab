// Sent by a RemoteObject when a call fails, in transport or on the server: the call's token and the
// fault.
#pragma once

#include "runtime/events/Event.h"
#include "runtime/remoting/AsyncToken.h"
#include "runtime/remoting/Fault.h"

namespace rt {

class FaultEvent : public Event {
public:
    static constexpr std::string_view FAULT = "fault";

    FaultEvent(AsyncTokenPtr token, Fault fault)
        : Event(std::string(FAULT)), _token(std::move(token)), _fault(std::move(fault)) {}

    const AsyncTokenPtr& token() const { return _token; }
    const Fault& fault() const { return _fault; }
    std::unique_ptr<Event> clone() const override { return std::make_unique<FaultEvent>(_token, _fault); }

private:
    AsyncTokenPtr _token;
    Fault _fault;
};

}  // namespace rt
