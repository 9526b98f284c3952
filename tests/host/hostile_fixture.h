#pragma once

#include <gmock/gmock.h>

#include "host/page.h"
#include "tests/support/http_server.h"
#include "tests/support/recording_browser.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/ui/onlooker.h"
#include "tests/support/watched_directory.h"
#include "ui/lists/list_tab_ctrl.h"

namespace korvo::test {

/** One kind of hostile text. In it, "SECRET" stands for the path of the user's own files, less their endings.
 */
struct Attack {
  const char* name;
  std::string text;
  host::Page::Kind page;

  friend void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }
};

/** The whole client, the user's own files beside it, and a user who looks at everything. When a test ends,
 *  none of those files may have been touched or shown, and no markup may have come alive. */
class Hostile : public testing::TestWithParam<Attack> {
 protected:
  /** The kinds of file that the client tells apart. The user has one of each. */
  static constexpr const char* kEndings[] = {"", ".wrl", ".vtx", ".svr", ".svc", ".txt", ".png", "world.htm"};

  Hostile();
  void TearDown() override;

  /** The attack's text, cut to `limit` bytes even in the middle of a character. */
  std::string Text(std::size_t limit = std::string::npos) const { return text_.substr(0, limit); }

  /** Opens a world file from the web. `lines` can override what leads to the server and switches all on. */
  void Load(const std::string& lines);
  /** The same, until the public chat is joined. */
  [[nodiscard]] bool Enter(const std::string& lines = {});
  /** Runs the clock, and the downloads, until `done` holds. */
  [[nodiscard]] static bool Await(const std::function<bool()>& done);
  /** Lets requests and downloads end, and looks at the result. */
  void Settle();

  /** Works also where long labels have pushed the tab out of sight. */
  static void ShowTab(ListTabKind kind);
  /** Opens the menu of each row of a tab, and chooses everything in it that destroys no evidence. */
  void TryEveryRow(ListTabKind kind);

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static CKorvoListTabCtrl& Tabs() { return *CKorvoListTabCtrl::GetInstance(); }
  /** The chat logs, one after the other. */
  std::string Logs() const;

  WatchedDirectory ownFiles;
  FreshHome home;
  RecordingBrowser browser;
  HttpServer web;
  Onlooker user;
  TestNetwork network{server::Catalog{.objects = {{.name = "Chair", .place = "Plaza"}}}};
  NetworkInLoop networkInLoop{network};
  host::Page page{GetParam().page};

 private:
  void ExpectOnlyHarmlessDocuments();
  void ExpectNoLiveMarkup();

  const std::string text_;
};

}  // namespace korvo::test
