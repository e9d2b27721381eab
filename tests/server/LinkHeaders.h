// Header only: the test program is made of *Test.cpp files alone.
// The message headers the game's link sends with every call, for tests that call the game server
// straight through a remote object: a fresh "RequestId", as every new logical call gets.
#pragma once

#include "runtime/amf/Value.h"
#include "runtime/remoting/AbstractMessage.h"
#include "runtime/remoting/RemotingMessage.h"

namespace qlmtest {

inline rt::Value linkHeaders() {
    rt::Value headers = rt::Value::object();
    headers.set(rt::RemotingMessage::REQUEST_ID_HEADER, rt::AbstractMessage::newMessageId());
    return headers;
}

}  // namespace qlmtest
