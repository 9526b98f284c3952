#pragma once

#include <gmock/gmock.h>

#include "netlib/api/session.h"
#include "netlib/transport/chnpost.h"
#include "tests/netlib/api/journal.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/** Ada, in a scene of the stand-in server and in its public chat. */
class InScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ada.Enter());
    network.Settle();
    journal.Take();
  }

  /** Brings another member in, and forgets the events of that. */
  void Welcome(TestMember& member) {
    ASSERT_TRUE(member.Enter());
    network.Settle();
    journal.Take();
  }

  server::Id AddBot(const std::string& name) {
    return network.community().AddBot({.nickname = name, .place = "Plaza"});
  }

  CSHandle net() const { return chiLookup<CSSession>(session)->net; }

  /** Has Ada's network layer report something that the stand-in server would never cause. */
  template <class Payload>
  void Inject(chnEvtId id, Payload payload) {
    chnsessAddEvent(*chnsessFromHandle(net()), id, std::move(payload));
    network.Step();
  }

  TestNetwork network{server::Catalog{
      .places = {{.title = "Plaza", .url = "http://worlds.invalid/plaza.vtx"}, {.title = "Pier"}},
      .historyLines = 0,
      .registrationUrl = "http://worlds.invalid/join"}};
  TestMember ada{network, "Ada"};
  const CSHandle session = ada.session();
  Journal journal{session};
};

}  // namespace korvo::test
