/*
 * Downloads from a test server and from local files into the cache, then checks the result, the
 * error text and what is left on disk. The server can redirect, fail, break off or hold an answer,
 * so a test can choose its failure and wait for a request to arrive. Cache entries are looked up
 * by file name to see under which URL a copy is listed. The last test covers the mapping from URLs
 * to local paths alone.
 */
#include "platform/web/download.h"

#include <gmock/gmock.h>

#include <atomic>
#include <future>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/web/url.h"
#include "tests/support/http_server.h"

namespace korvo::web {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

class Download : public ::testing::Test {
 protected:
  static size_t CachedFiles() { return os::ListDirectory(os::TempDirectory() + "cache/").size(); }

  // Gives an empty string when no entry names the file, which is also how a removed copy shows.
  static std::string CachedUrlOf(const std::string& file) {
    for (const CacheEntry& entry : CacheEntries()) {
      if (entry.file == file) return entry.url;
    }
    return "";
  }

  std::string LocalFile(const std::string& name, const std::string& content) const {
    os::WriteFile(local.path() + name, content);
    return local.path() + name;
  }

  test::HttpServer server;
  os::TemporaryDirectory local;
};

TEST_F(Download, FollowsRedirectsAndListsTheCopyUnderTheUrlAskedFor) {
  // The zero byte and the text behind it would be lost if the body were handled as a C string. All
  // 300004 bytes must arrive and be reported.
  const std::string body = std::string(300'000, 'x') + '\0' + "end";
  const std::string target = server.Serve("/worlds/lobby.wrl", body);
  // The redirect is relative, so it has to be resolved against the server's address. The query
  // ends in ".b" to show that the ending of the cached file is not taken from there.
  const std::string url = server.Redirect("/go.wrl", "worlds/lobby.wrl") + "?from=a.b";
  std::pair<uint64_t, uint64_t> lastReport;

  const DownloadResult result = DownloadToCache(url, {.progress = [&](uint64_t received, uint64_t expected) {
                                                  lastReport = {received, expected};
                                                  return true;
                                                }});

  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(os::ReadFile(result.file), body);
  EXPECT_THAT(result.file, EndsWith(".wrl"));
  EXPECT_EQ(result.finalUrl, target);
  EXPECT_EQ(lastReport, std::pair(body.size(), body.size()));
  // The entry keeps the URL asked for, although finalUrl names the target of the redirect.
  EXPECT_EQ(CachedUrlOf(result.file), url);
  os::RemoveFile(result.file);
  EXPECT_EQ(CachedUrlOf(result.file), "");
}

TEST_F(Download, EscapesWhatABrowserWouldAndNothingTwice) {
  server.Serve("/my%20world%21.vtx", "");
  EXPECT_TRUE(DownloadToCache(server.Url("/my world%21.vtx?a=b&c=\r\nX: y")).ok());
  // "%21" is already escaped and must not become "%2521". The line break is escaped, so "X: y"
  // stays part of the address and does not become a header line.
  EXPECT_THAT(server.Requests(), ElementsAre("/my%20world%21.vtx?a=b&c=%0D%0AX:%20y"));
}

TEST_F(Download, ALocalFileIsCopiedSoThatTheCallerMayDeleteTheResult) {
  const std::string path = LocalFile("help index.html", "index");
  // The plain path contains a space and is used as it stands, while the file URL has to be
  // unescaped first; both must lead to the same file.
  for (const std::string& url : {path, FileUrlOf(path)}) {
    const DownloadResult result = DownloadToCache(url);
    EXPECT_EQ(os::ReadFile(result.file), "index") << url;
    os::RemoveFile(result.file);
    EXPECT_TRUE(os::FileExists(path));
  }
}

TEST_F(Download, AFailureGivesItsReasonAndLeavesNoFile) {
  const std::string secret = LocalFile("secret.txt", "secret");
  // The temporary server is gone at the end of this statement, which leaves an address where
  // nothing listens.
  const std::string closedPort = test::HttpServer().Url("/");
  const size_t filesBefore = CachedFiles();
  // The 2000 bytes of "/large" exceed the limit of 1000, and "/dev/zero" has no end at all.
  // "/steal" leads from the web to a local file that could be read if asked for directly, but a
  // redirect must not reach it. Names under ".invalid" are reserved and do not resolve.
  for (const std::string& url : {
           server.Url("/missing"),
           server.Fail("/broken", 500),
           server.Fail("/redirect-without-location", 302),
           server.ServeCutOff("/cut", "half of this arrives"),
           server.Serve("/large", std::string(2000, 'x')),
           server.Redirect("/loop", "/loop"),
           server.Redirect("/steal", FileUrlOf(secret)),
           closedPort,
           local.path(),
           local.path() + "missing",
           std::string("file:///dev/zero"),
           std::string("http://www.veltrex.invalid/index.html"),
           std::string("javascript:alert(1)"),
           std::string(),
       }) {
    const DownloadResult result = DownloadToCache(url, {.maxBytes = 1000});
    EXPECT_FALSE(result.ok()) << url;
    EXPECT_NE(result.error, "") << url;
  }
  EXPECT_EQ(CachedFiles(), filesBefore);
}

TEST_F(Download, WebOnlyRefusesLocalFilesAndFtpAlsoBehindARedirect) {
  const DownloadOptions webOnly{.schemes = Schemes::kWebOnly};
  const std::string path = LocalFile("a.wrl", "local");
  // The address uses the port of the HTTP server, where a connection would succeed, so the error
  // shows that the scheme itself was turned down.
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/a.wrl";

  EXPECT_TRUE(DownloadToCache(server.Serve("/a.wrl", "remote"), webOnly).ok());
  EXPECT_FALSE(DownloadToCache(path, webOnly).ok());
  EXPECT_FALSE(DownloadToCache(FileUrlOf(path), webOnly).ok());
  EXPECT_EQ(DownloadToCache(ftp, webOnly).error, "Unsupported protocol");
  EXPECT_EQ(DownloadToCache(server.Redirect("/ftp", ftp), webOnly).error, "Unsupported protocol");
}

TEST_F(Download, ASilentServerIsWaitedForAbandonedOrGivenUp) {
  const std::string url = server.Serve("/slow", "worth the wait");
  server.Hold("/slow");
  // Atomic because this thread clears it while the download's thread reads it.
  std::atomic<bool> wanted = true;
  // Returning false from progress abandons the transfer, and it is asked even while no data
  // arrives.
  const DownloadOptions whileWanted{.progress = [&](uint64_t, uint64_t) { return wanted.load(); }};
  auto abandoned = std::async(std::launch::async, [&] { return DownloadToCache(url, whileWanted); });
  // Only once the request has arrived is it certain that the download is abandoned while waiting
  // and not before it began.
  ASSERT_TRUE(server.WaitForRequest("/slow"));
  auto patient = std::async(std::launch::async, [&] { return DownloadToCache(url); });

  wanted = false;
  EXPECT_EQ(abandoned.get().error, "aborted");
  // The answer is still held here, so a stall limit of 1 ms must run out, while the patient
  // download, which set no limit, waits until the release.
  EXPECT_EQ(DownloadToCache(url, {.stallTimeoutMs = 1}).error, "timed out");
  server.Release("/slow");
  EXPECT_EQ(os::ReadFile(patient.get().file), "worth the wait");
}

TEST(Url, NamesALocalFileOnlyOnThisMachine) {
  // A plain path is taken literally, with "%25" and "#1" in it, while a file URL loses its
  // fragment and is unescaped. A colon after a slash starts no scheme. Another host, an escaped
  // zero byte or an empty path gives no local file.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/a/50%25#1.vtx", "/a/50%25#1.vtx"},
      {"worlds/a:b.vtx", "worlds/a:b.vtx"},
      {"file:///a/b%20c.wrl#view", "/a/b c.wrl"},
      {"FILE://localhost/a", "/a"},
      {"file:////a", "/a"},
      {"file:/a", "/a"},
      {"file://elsewhere/a", std::nullopt},
      {"file:///a.sh%00.txt", std::nullopt},
      {"file:", std::nullopt},
      {"http://host/a", std::nullopt},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(LocalPathOf(url), path) << url;
}

}  // namespace
}  // namespace korvo::web
