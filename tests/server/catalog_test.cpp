/*
 * Feeds catalog text to ParseCatalog and checks the sections it yields, the message for each kind
 * of mistake, and that a very large file is read in reasonable time. A failed parse returns no
 * catalog and leaves its reason in the error string, so the tests look at the result before they
 * use either.
 */
#include "server/catalog.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <thread>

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
  // Stops here on failure, since everything below dereferences the catalog.
  ASSERT_TRUE(catalog) << error;
  EXPECT_FALSE(catalog->opensUnlistedPlaces);
  EXPECT_EQ(catalog->versionNoticeKind, HubKind::kWarning);
  EXPECT_THAT(catalog->places, testing::ElementsAre(testing::FieldsAre("Town Square", "town.vtx", "", 8u)));
  EXPECT_EQ(catalog->groups.at(0).access, 0x5fu);
  EXPECT_THAT(catalog->groups.at(0).stars, testing::ElementsAre("Bo", "Cy"));
  EXPECT_EQ(catalog->bots.at(0).greeting, "Hi, %1");
  // The entry "name" takes precedence over the "Ball 2" of the section heading.
  EXPECT_EQ(catalog->objects.at(0).name, "Ball");
  // Entries that are not settings of the object itself are kept as attributes, in file order; name
  // and place are not among them.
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
    // New for each case, so that no message can be left over from the one before.
    std::string error;
    EXPECT_FALSE(ParseCatalog(text, error));
    EXPECT_EQ(error, expected);
  }
}

// A reader that looked each section up from the top would take minutes over a file this size.
TEST(ServerCatalog, ReadsACrowdOfBotsInOnePass) {
  constexpr int kBots = 100'000;
  std::string text = "[Place Plaza]\nurl=plaza.vtx\n";
  for (int bot = 0; bot < kBots; ++bot)
    text += "[Bot b" + std::to_string(bot) + "]\nplace=Plaza\nposition=1,2,3,0,1,0,0\n";
  // Twice the same name, in another case: the first section counts for an entry that both give.
  text += "[bot B7]\nplace=Garden\ngreeting=Hi\n";

  // The task owns the text, because its thread may outlive this test if the wait below gives up.
  std::packaged_task<std::optional<Catalog>()> read([text = std::move(text)] {
    std::string error;
    return ParseCatalog(text, error);
  });
  std::future<std::optional<Catalog>> catalog = read.get_future();
  // Detached, as joining a reader that is too slow would block past the limit. The future of a
  // packaged task does not wait in its destructor either.
  std::thread(std::move(read)).detach();
  ASSERT_EQ(catalog.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "reading " << kBots << " bots took over a minute";
  const std::optional<Catalog> bots = catalog.get();
  ASSERT_TRUE(bots);
  // The repeated name makes a bot of its own, at index kBots.
  ASSERT_EQ(bots->bots.size(), kBots + 1u);
  EXPECT_EQ(bots->bots.at(kBots - 1).nickname, "b" + std::to_string(kBots - 1));
  // "[bot B7]" says Garden, but the earlier "[Bot b7]" already gave Plaza and wins. The greeting
  // stands only in the later section and is taken from there.
  EXPECT_EQ(bots->bots.at(kBots).place, "Plaza");
  EXPECT_EQ(bots->bots.at(kBots).greeting, "Hi");
}

}  // namespace
}  // namespace korvo::test
