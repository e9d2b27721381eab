// Sent by a ChannelSet: "channelConnect" when a channel has answered its ping, "channelDisconnect"
// when the connected channel was lost; and its companion ChannelFaultEvent ("channelFault") when a
// channel could not be used, with the fault code that says why.
#pragma once

#include "runtime/events/Event.h"

namespace rt {

class ChannelEvent : public Event {
public:
    static constexpr std::string_view CONNECT = "channelConnect";
    static constexpr std::string_view DISCONNECT = "channelDisconnect";

    ChannelEvent(std::string_view type, std::string channelId)
        : Event(std::string(type)), _channelId(std::move(channelId)) {}
    const std::string& channelId() const { return _channelId; }
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<ChannelEvent>(type(), _channelId);
    }

private:
    std::string _channelId;
};

class ChannelFaultEvent : public Event {
public:
    static constexpr std::string_view FAULT = "channelFault";

    ChannelFaultEvent(std::string channelId, std::string faultCode, std::string faultDetail)
        : Event(std::string(FAULT)),
          _channelId(std::move(channelId)),
          _faultCode(std::move(faultCode)),
          _faultDetail(std::move(faultDetail)) {}
    const std::string& channelId() const { return _channelId; }
    const std::string& faultCode() const { return _faultCode; }
    const std::string& faultDetail() const { return _faultDetail; }
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<ChannelFaultEvent>(_channelId, _faultCode, _faultDetail);
    }

private:
    std::string _channelId, _faultCode, _faultDetail;
};

}  // namespace rt
