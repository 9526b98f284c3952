// What the server says to everybody. The fatal kinds show in a box of their own.

#include "tests/host/hostile_fixture.h"

namespace korvo::test {
namespace {

using namespace testing;

constexpr std::size_t kLine = 251;

TEST_P(Hostile, EveryKindOfHubMessageDoesNoHarm) {
  ASSERT_TRUE(Enter());
  user.answer = IDOK;
  for (const server::HubKind kind :
       {server::HubKind::kInformation, server::HubKind::kError, server::HubKind::kStandAlone}) {
    for (const std::string& message : {Text(kLine), "http/../" + Text(kLine) + ".txt _top"}) {
      network.community().SendHubMessage(kind, message);
      Settle();
    }
  }
  EXPECT_THAT(user.dialogs(), IsSupersetOf({"information", "error"}));
  if (Text().starts_with("<h1>")) {
    EXPECT_THAT(user.texts(), Contains(HasSubstr("<h1>loud")));
  }
}

}  // namespace
}  // namespace korvo::test
