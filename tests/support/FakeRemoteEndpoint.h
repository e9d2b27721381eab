// An in-process stand-in for the game server's remoting client. Each send is logged (with its request
// id) and answered later, by `deliver`, never inside `send`: with the next scripted answer for its
// operation (a result or a fault), or with an envelope of status "NONE" when none is scripted.
// Scripted answers are used up in order; `always` scripts an answer that stays.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "qlm/services/RemoteEndpoint.h"
#include "runtime/remoting/Fault.h"

namespace qlmtest {

class FakeRemoteEndpoint : public qlm::services::RemoteEndpoint {
public:
    struct Answer {
        bool isFault = false;
        rt::Value result;
        rt::Fault fault;
    };
    struct Sent {
        std::string name;
        std::vector<rt::Value> args;
        std::string requestId;
    };

    // Declares every game-server operation.
    FakeRemoteEndpoint();

    bool hasOperation(std::string_view name) const override;
    rt::AsyncTokenPtr send(const std::string& name, std::vector<rt::Value> args,
                           const std::string& requestId) override;
    void setChannels(std::vector<ChannelAddress> channels) override { this->channels = std::move(channels); }

    void answer(const std::string& name, rt::Value result, int times = 1);
    void fail(const std::string& name, rt::Fault fault, int times = 1);
    void always(const std::string& name, rt::Value result);
    void alwaysFail(const std::string& name, rt::Fault fault);
    // Answers every call sent so far, in send order; calls sent while delivering wait for the next one.
    void deliver();
    // Forgets what was scripted and sent (calls still waiting stay).
    void clearScripts();

    // An envelope with this status (and payload when given), typed as the server sends it.
    static rt::Value envelope(const std::string& code, rt::Value data = {}, const std::string& version = "");
    static rt::Value status(const std::string& code, const std::string& version = "");
    static rt::Fault connectionFault();
    // The call reached the server but its answer did not come back (a time-out, a broken connection).
    static rt::Fault lostAnswerFault();
    static rt::Fault serverFault(const std::string& code = "Server.Processing");

    std::vector<Sent> sent;
    std::vector<ChannelAddress> channels;
    size_t sentCount(const std::string& name) const;

private:
    Answer next(const std::string& name);

    std::map<std::string, std::deque<Answer>> _scripted;
    std::map<std::string, Answer> _always;
    std::vector<std::pair<rt::AsyncTokenPtr, std::string>> _waiting;
};

}  // namespace qlmtest
