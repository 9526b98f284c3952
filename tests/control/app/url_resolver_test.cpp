/*
 * Tables the results of MakeAbsoluteUrl, which takes a base, a reference and the address of the
 * configuration. The first test passes the base as the configuration too, so both share one root;
 * the second separates them to show which one a leading slash follows.
 */
#include "control/app/url_resolver.h"

#include "tests/support/app/app_fixture.h"

namespace korvo {
namespace {

using UrlResolver = test::AppTest;

TEST_F(UrlResolver, FollowsTheRulesThatWorldsRelyOn) {
  const struct {
    // The last segment is dropped, and a slash inside a query does not count: "w.vtx?at=a/b"
    // leaves the folder /d/. A Windows path as base gives a result with backslashes.
    const char* base;
    // A scheme or a drive letter lets the reference pass unchanged, but a colon after "?" or "#"
    // makes no scheme, and dots in a query are not resolved.
    const char* url;
    // Surplus ".." steps stop at the root, so "../../../../x.wrl" from /d/ gives /x.wrl. A
    // reference with "//" borrows the base's scheme, and stays as it is if the base has none.
    const char* expected;
  } cases[] = {
      {"http://host/worlds/a.vtx", "lobby.wrl", "http://host/worlds/lobby.wrl"},
      {"http://host/worlds/a.vtx", "../b.wrl", "http://host/b.wrl"},
      {"http://host/w/x/a.vtx", "lost/../../b.wrl", "http://host/w/b.wrl"},
      {"http://h/d/w.vtx", "../models/vrml_2/../vrml_2/teapot.wrl", "http://h/models/vrml_2/teapot.wrl"},
      {"http://h/d/e/w.vtx", "../../vrml_1/./concave.wrl#Top", "http://h/vrml_1/concave.wrl#Top"},
      {"http://h/d/w.vtx", "../../../../x.wrl", "http://h/x.wrl"},
      {"http://h/d/w.vtx?at=a/b", "x.php?up=../y", "http://h/d/x.php?up=../y"},
      {"http://host", "a.wrl", "http://host/a.wrl"},
      {"http://host:81/worlds/a.vtx", "/x/y.wrl", "http://host:81/x/y.wrl"},
      {"http://host", "/y.wrl", "http://host/y.wrl"},
      {"http://host/worlds/a.vtx", "http://other/z.wrl", "http://other/z.wrl"},
      {"http://h/d/w.vtx", "../models/teapot.wrl?t=12:30", "http://h/models/teapot.wrl?t=12:30"},
      {"http://h/d/w.vtx", "a b.wrl#at:2", "http://h/d/a b.wrl#at:2"},
      {"http://h/d/w.vtx", "mailto:ada@h", "mailto:ada@h"},
      {"http://h/d/w.vtx", R"(D:\w\x.wrl)", R"(D:\w\x.wrl)"},
      {"https://h/d/w.vtx", "//other:8080/x.wrl", "https://other:8080/x.wrl"},
      {"http://h/d/w.vtx", "//other/x.wrl?at=1:2", "http://other/x.wrl?at=1:2"},
      {"file:///srv/w/a.vtx", "//other/x.wrl", "file://other/x.wrl"},
      {"/srv/w/a.vtx", "//other:81/x.wrl", "//other:81/x.wrl"},
      {"http://host/worlds/a.vtx", "", ""},
      {R"(C:\Cache\a.vtx)", "sub/x.wrl", R"(C:\Cache\sub\x.wrl)"},
      {R"(C:\Cache\a.vtx)", "/x.wrl", R"(C:\x.wrl)"},
      {R"(C:\Cache\w\a.vtx)", "../../x.wrl", R"(C:\x.wrl)"},
      {"file:///C:/w/a.vtx", "/x.wrl", "file:///C:/x.wrl"},
      {"file:///srv/w/a.vtx", "/opt/x.wrl", "file:///opt/x.wrl"},
      {"/srv/w/a.vtx", "../av/x.wrl", "/srv/av/x.wrl"},
      {"/srv/w/a.vtx", "../av/x.wrl?t=12:30", "/srv/av/x.wrl?t=12:30"},
      {"/srv/w/a.vtx", "av/../../../x.wrl", "/x.wrl"},
      {"/srv/w/a.vtx", "/opt/x.wrl", "/opt/x.wrl"},
      {"a.vtx", "../../x.wrl", "x.wrl"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeAbsoluteUrl(c.base, c.url, c.base), c.expected) << c.base << " + " << c.url;
}

TEST_F(UrlResolver, ALeadingSlashMeansTheWebRootOfTheConfigurationExceptForOurOwnFiles) {
  const auto resolved = [](const std::string& url) {
    // Base and configuration name different hosts, so the result reveals which of them was used.
    return MakeAbsoluteUrl("http://other/w/a.wrl", url, "http://host/a.vtx");
  };
  EXPECT_EQ(resolved("/x.wrl"), "http://host/x.wrl");
  EXPECT_EQ(resolved(home.path() + "chatLog/a.html"), home.path() + "chatLog/a.html");
  // A path that climbs out of the home folder does not count as our own file although it begins
  // with that folder's name, so it goes to the web root with its dots kept.
  EXPECT_EQ(resolved(home.path() + "../secret"), "http://host" + home.path() + "../secret");
}

}  // namespace
}  // namespace korvo
