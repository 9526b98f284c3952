/*
 * Checks that avatar models from the configured server are copied into a local folder, once each,
 * and that the browser is then given the copy. A local web server counts, holds back or cuts off
 * the downloads, while the scripted browser lists the model URLs it was asked for. UseFolder has
 * to come before Connect, which uses up the server setting.
 */
#include "tests/browser3d/viscape/bridge_fixture.h"
#include "tests/support/http_server.h"

namespace korvo::test {
namespace {

using namespace testing;

class ViscapeAvatarCache : public BridgeTest {
 protected:
  // Runs before `web` is destroyed, so no worker thread is still downloading from it.
  ~ViscapeAvatarCache() override { CKorvoUrlLoader::ShutDown(); }

  void UseFolder(const std::string& name) {
    Settings().SetString("[MultiUser]localAvatarServer", web.Url("/models/"));
    Settings().SetString("[MultiUser]localAvatarDir", name);
  }

  HttpServer web;
  const std::string folder = home.path() + "avatars/town/";
};

TEST_F(ViscapeAvatarCache, FillsOnceAndIsThenUsed) {
  UseFolder("town");
  const std::string url = web.Serve("/models/a.svc", "a model");
  const std::string copy = "file://" + folder + "a.svc";
  // With the answer held back, Ada and Bo both wait for the same file, and entities 1 and 2 show
  // the default model.
  web.Hold("/models/a.svc");
  Connect();
  EXPECT_EQ(Settings().GetString("[MultiUser]localAvatarServer"), "");
  const auto ada = Arrive("Ada", url), bo = Arrive("Bo", url);
  ASSERT_TRUE(IsTold("SetEntityShowState 1 2"));
  EXPECT_THAT(browser.models, Each(EndsWith("default.svc")));
  web.Release("/models/a.svc");
  ASSERT_TRUE(IsTold("SetEntityShowState 1 4"));
  EXPECT_EQ(os::ReadFile(folder + "a.svc"), "a model");

  const auto cy = Arrive("Cy", url);
  ASSERT_TRUE(IsTold("SetEntityShowState 1 5"));
  // Entities 3 and 4 replace the defaults of Ada and Bo. Cy gets the copy as entity 5 at once,
  // without a default, and the server has still seen one request.
  EXPECT_THAT(browser.models, ElementsAre(_, _, copy, copy, copy));
  EXPECT_THAT(web.Requests(), SizeIs(1));
}

TEST_F(ViscapeAvatarCache, AFailedDownloadOrCopyLeavesTheDefaultModelAndNoFile) {
  UseFolder("town");
  Connect();
  // A directory under the name of the copy makes writing it fail. It is also the one entry that
  // the folder may hold at the end.
  os::MakeDirectories(folder + "blocked.svc/");
  const auto ada = Arrive("Ada", web.ServeCutOff("/models/cut.svc", "half a model"));
  const auto bo = Arrive("Bo", web.Serve("/models/blocked.svc", "a model"));
  ASSERT_TRUE(IsTraced("download of avatar failed") && IsTraced("didn't write whole file"));
  const auto cy = Arrive("Cy");
  // Entities 1 to 3 are the three defaults and 4 is Cy's own model, so the failures of Ada and Bo
  // created nothing more.
  ASSERT_TRUE(IsTold("SetEntityShowState 1 4"));
  EXPECT_THAT(browser.models, Not(testing::Contains(HasSubstr("/avatars/"))));
  EXPECT_THAT(os::ListDirectory(folder), SizeIs(1));
}

TEST_F(ViscapeAvatarCache, TakesNothingForeignAndStaysInsideItsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"town", "http://evil.invalid/?" + web.Url("/models/a.svc")},
      {"town", web.Url("/models/..\\..\\mvpro.ini")},
      {"town", web.Url("/models/..")},
      {"town", web.Url("/models/")},
      {"town", web.Url("/models/page.HTML")},
      {"../chatLog", web.Url("/models/a.svc")},
      {"town\\..\\..", web.Url("/models/a.svc")},
  };
  for (const auto& [name, url] : cases) {
    UseFolder(name);
    CKorvoVisEntity entity{.url = url};
    // A new cache for each case takes up the settings just made. A refusal must also leave the
    // entity's URL as it was.
    EXPECT_EQ(AvatarCache().Adopt(entity, kNoWindow), AvatarCache::Lookup::kNotCached) << name << ' ' << url;
    EXPECT_EQ(entity.url, url);
  }
}

}  // namespace
}  // namespace korvo::test
