#include "server/catalog.h"

#include <gmock/gmock.h>

namespace korvo::test {
namespace {

using namespace server;

TEST(ServerCatalog, ReadsEveryKindOfSection) {
  std::string error;
  const std::optional<Catalog> catalog = ParseCatalog(
      "[Server]\nunlistedPlaces=0\nversionNoticeKind=Warning\n"
      "[Place Town Square]\nURL = town.vtx\ncapacity=8\n"
      "[Group Talk]\naccess=0x5f\nstars=Bo, Cy\n"
      "[Bot Guide]\ngreeting=Hi, %1\n"
      "[Object Ball 2]\nname=Ball\nplace=Town Square\nTPR=5\na3DKick=Kick\n",
      error);
  ASSERT_TRUE(catalog) << error;
  EXPECT_FALSE(catalog->opensUnlistedPlaces);
  EXPECT_EQ(catalog->versionNoticeKind, HubKind::kWarning);
  EXPECT_THAT(catalog->places, testing::ElementsAre(testing::FieldsAre("Town Square", "town.vtx", "", 8u)));
  EXPECT_EQ(catalog->groups.at(0).access, 0x5fu);
  EXPECT_THAT(catalog->groups.at(0).stars, testing::ElementsAre("Bo", "Cy"));
  EXPECT_EQ(catalog->bots.at(0).greeting, "Hi, %1");
  EXPECT_EQ(catalog->objects.at(0).name, "Ball");
  EXPECT_THAT(catalog->objects.at(0).attributes,
              testing::ElementsAre(testing::FieldsAre("TPR", "5"), testing::FieldsAre("a3DKick", "Kick")));
}

TEST(ServerCatalog, NamesAMistake) {
  const std::pair<std::string, const char*> cases[] = {
      {"[Place A]\npasword=x", "[Place A]: unknown entry \"pasword\""},
      {"[Place A]\ncapacity=-1", "[Place A]: bad value for \"capacity\""},
      {"[Place]", "[Place]: a name must follow the kind of section"},
      {"[Palace A]", "[Palace A]: unknown kind of section"},
      {"[Object A]\nurl=a.wrl", "[Object A]: an object needs a place"},
      {"[Object A]\nTXT=" + std::string(256, 'x'), "[Object A]: the entry \"TXT\" is too long"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(ParseCatalog(text, error));
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
}  // namespace korvo::test
