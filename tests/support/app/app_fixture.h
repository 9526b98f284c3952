#pragma once

#include <gtest/gtest.h>

#include <string>

#include "control/app/app.h"
#include "control/app/settings.h"
#include "platform/os/files.h"
#include "tests/support/environment.h"

namespace korvo::test {

/** A process that has just been started with an empty KORVO_HOME, no proxy, no web browser and silent
 * speakers. No control has started yet, so there is no settings store until `CKorvoApp::InitApp` runs. */
class FreshHome {
 public:
  FreshHome();
  ~FreshHome();

  /** The install directory, ending in "/". */
  const std::string& path() const { return directory_.path(); }

  /** A file of the install directory; empty when it is missing. */
  std::string Read(const std::string& name) const;
  /** Creates folders as needed, and returns the file's path. */
  std::string Write(const std::string& name, const std::string& content) const;

  /** Ends the program and starts it again, up to and including `CKorvoApp::InitApp`. */
  void Restart() const;

 private:
  os::TemporaryDirectory directory_;
  ScopedVariable home_{"KORVO_HOME", directory_.path()};
  ScopedVariable speakers_{"SDL_AUDIODRIVER", "dummy"};
  ScopedVariable browser_{"BROWSER", "true"};
  ScopedVariable proxy_{"http_proxy", std::nullopt};
};

/** A test that begins with a fresh home and the application object started. */
class AppTest : public ::testing::Test {
 protected:
  AppTest() { TheApp().InitApp(); }

  /** Starts the program again with this as its "mvpro.ini". */
  void RestartWithProfile(const std::string& text) const;

  /** Switches tracing on; `Trace` then gives all that has been written. */
  static void StartTracing() { Settings().SetInt("[Trace]enable", 1); }
  std::string Trace() const { return home.Read("trace.log"); }

  FreshHome home;
};

}  // namespace korvo::test
