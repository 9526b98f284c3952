/*
 * Builds the state that a transport test starts from, in three steps: the library alone, a client
 * logged in over UDP, and a client inside a scene. Each fixture's constructor continues where its
 * base stopped, so the library exists before any client and outlives it.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "netlib/transport/chnav.h"
#include "netlib/transport/chnchat.h"
#include "netlib/transport/chngrp.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnsess.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/strings.h"
#include "tests/support/wire/wire_client.h"

namespace korvo::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

MATCHER_P(Is, notation, std::string("is ") + notation) {
  *result_listener << "which is " << Hex(arg);
  return BytesMatch(arg, notation);
}

class Wire : public testing::Test {
 protected:
  WireLibrary library;
};

/** A client that has logged in over UDP. */
class LoggedIn : public Wire {
 protected:
  LoggedIn() { client.LogIn(server); }

  UdpHost server;
  WireClient client;
  // Copied from client, so it must be declared after it.
  const CSHandle session = client.session;
};

/** It has also entered a scene and its public group. */
class InScene : public LoggedIn {
 protected:
  InScene() {
    client.Enter(server);
    // Both hosts send to the address that the client used towards the server, so their datagrams
    // reach the same socket.
    bo.client = stranger.client = server.client;
  }

  int32_t Say(std::string_view text) { return chngrpSndData(session, kWireScene, kWireGroup, ' ', text); }

  UdpHost bo;
  UdpHost stranger;
};

}  // namespace korvo::test
