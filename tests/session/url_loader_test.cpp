/*
 * Checks how URL loaders report to a window, both when they download by themselves from a local
 * web server and when a plug-in host does it for them. Requester is the window that receives the
 * answers, and it can also play the host. Answers arrive as messages, so a test must pump before
 * it looks at them; an empty URL is the exception and is answered inside Go.
 */
#include "session/url_loader.h"

#include <gmock/gmock.h>

#include "platform/win/wnd.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/threads.h"
#include "tests/support/ui/ui.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Requester : public CWnd {
 public:
  Requester() {
    On(WM_KORVO_URL_LOADED, &Requester::OnUrlLoaded);
    On(WM_KORVO_HOST_GETURL, &Requester::OnHostGetUrl);
    // Load passes this window's handle on, so the window must exist before the first call.
    CreateMessageWindow();
  }

  ComPtr<CKorvoUrlLoader> Load(const std::string& url) {
    auto loader = MakeObject<CKorvoUrlLoader>(url, GetSafeHwnd());
    // Go refuses only the empty URL here; a missing page still starts and fails later.
    EXPECT_EQ(loader->Go(), !url.empty());
    return loader;
  }

  /** The status, a colon and the file's content. */
  std::vector<std::string> answers;
  std::vector<std::string> askedOfHost;
  ComPtr<CKorvoUrlLoader> releaseWhenAnswered;

 private:
  void OnUrlLoaded(int status, CKorvoUrlLoader* loader) {
    // Gives up the test's reference first, so that reading the file below shows that the loader
    // outlives its handler.
    releaseWhenAnswered = nullptr;
    answers.push_back(std::to_string(status) + ":" + os::ReadFile(loader->GetFile()).value_or(""));
  }
  void OnHostGetUrl(const std::string& url) { askedOfHost.push_back(url); }
};

class UrlLoader : public AppTest {
 protected:
  ~UrlLoader() override {
    // Runs while the window and the server still exist, because members are destroyed after this
    // body. The host window is global state and must not leak into the next test.
    CKorvoUrlLoader::ShutDown();
    SetHostWindow(kNoWindow);
  }

  bool AwaitAnswers(std::size_t count) {
    return PumpUntil([&] { return window.answers.size() >= count; });
  }

  HttpServer web;
  Requester window;
};

TEST_F(UrlLoader, AnswersSuccessAndFailureAndOutlivesItsHandler) {
  const auto empty = window.Load("");
  EXPECT_THAT(window.answers, ElementsAre("1:"));
  const auto missing = window.Load(web.Url("/missing"));
  ASSERT_TRUE(AwaitAnswers(2));
  window.releaseWhenAnswered = window.Load(web.Serve("/page", "content"));
  ASSERT_TRUE(AwaitAnswers(3));
  EXPECT_THAT(window.answers, ElementsAre("1:", "1:", "0:content"));
  EXPECT_EQ(missing->GetStatus(), CKorvoUrlLoader::kFailed);
}

TEST_F(UrlLoader, AReleasedLoaderAnswersNobodyHoweverFarItHadCome) {
  const std::string url = web.Serve("/page", "dropped");
  // Taken before the first download, as the number to which the threads must fall back.
  const std::size_t threads = ThreadCount();
  // Every other loader is released only once its server has the request.
  for (int round = 0; round < 20; ++round) {
    const std::string query = "?" + std::to_string(round);
    // The only reference the test holds goes at the end of each round, which releases the loader.
    const auto loader = window.Load(url + query);
    if (round % 2 == 1) {
      ASSERT_TRUE(web.WaitForRequest("/page" + query)) << round;
    }
  }
  const auto kept = window.Load(web.Serve("/kept", "kept"));
  ASSERT_TRUE(AwaitAnswers(1));
  // Each download ends on its own thread, and what it posts as it ends comes with the next pump.
  ASSERT_TRUE(AwaitThreads(threads)) << ThreadCount() << " threads, against " << threads << " before";
  Pump();
  EXPECT_THAT(window.answers, ElementsAre("0:kept"));
}

TEST_F(UrlLoader, ShutDownStopsDownloadsThatHang) {
  StartTracing();
  std::vector<ComPtr<CKorvoUrlLoader>> loaders;
  for (const char* path : {"/a", "/b", "/c"}) {
    // The server keeps back the last byte, so the download cannot finish by itself.
    web.Hold(path);
    loaders.push_back(window.Load(web.Serve(path, "never whole")));
    ASSERT_TRUE(web.WaitForRequest(path));
  }
  CKorvoUrlLoader::ShutDown();
  Pump();
  EXPECT_THAT(window.answers, IsEmpty());
  EXPECT_EQ(loaders[0]->GetStatus(), CKorvoUrlLoader::kRunning);
  EXPECT_THAT(Trace(), testing::HasSubstr("Destroying 3 active downloads"));
}

TEST_F(UrlLoader, InPlugInModeEachReportOfTheHostCompletesTheOldestLoaderOfItsUrl) {
  SetHostWindow(window.GetSafeHwnd());
  const std::string url = "http://worlds.invalid/a.vtx";
  const auto first = window.Load(url);
  // The result is dropped at once, yet the host has already been asked, so this loader still uses
  // up one report.
  window.Load(url);
  const auto third = window.Load(url);
  const auto fourth = window.Load(url);
  Pump();
  EXPECT_THAT(window.askedOfHost, ElementsAre(url, url, url, url));

  // The capital A makes this another URL, so no loader is completed.
  CKorvoUrlLoader::OnHostDownloadDone("http://worlds.invalid/A.vtx", "", 0);
  CKorvoUrlLoader::OnHostDownloadDone(url, home.Write("delivered", "world"), 0);
  // Reason 1 goes to the released second loader and is heard by nobody, 2 goes to the third and 5
  // to the fourth. The final 0 brings no further answer.
  for (const int reason : {1, 2, 5, 0}) CKorvoUrlLoader::OnHostDownloadDone(url, "", reason);
  EXPECT_THAT(window.answers, ElementsAre("0:world", "2:", "5:"));
  EXPECT_EQ(third->GetStatus(), 2);
  EXPECT_EQ(fourth->GetStatus(), CKorvoUrlLoader::kRunning);
}

TEST_F(UrlLoader, FailsWhenThePlugInHostHasGone) {
  // The temporary window is destroyed at the end of this statement, which leaves the handle of a
  // window that is gone.
  SetHostWindow(Requester().GetSafeHwnd());
  const auto loader = window.Load("http://worlds.invalid/a.vtx");
  Pump();
  EXPECT_THAT(window.answers, ElementsAre("1:"));
}

}  // namespace
}  // namespace korvo::test
