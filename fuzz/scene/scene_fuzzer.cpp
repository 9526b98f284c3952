// Loads the input as a world and runs it: time passes while the user walks, points and drags.

#include <cstdlib>

#include "platform/mv3d/browser.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/win/application.h"

namespace korvo::mv3d {
namespace {

constexpr int kFrames = 8;
constexpr os::Ticks kFrameTicks = 170;

/** Serves the input for every URL, so it is also its own Inline, EXTERNPROTO, script and texture. */
class Client final : public BrowserObserver {
 public:
  Client(Browser& browser, std::string file) : browser_(browser), file_(std::move(file)) {}

  void OnUrlRequest(const std::string& url) override {
    browser_.AnswerUrlRequest(url, {}, file_, answers_++ < kMaxAnswers ? 0 : 1);
  }
  void OnStatusText(const std::string&) override {}
  void OnUrlError(const std::string&, const std::string&) override {}
  void OnLoadUrl(const std::string&, const std::string&) override {}
  void OnAnchor(const std::string&, const MFString&, const MFString&) override {}
  void OnViewpointChanged(const Vec3&, const Rotation&) override {}
  void OnSceneChanged(const std::string&) override {}

 private:
  static constexpr int kMaxAnswers = 3;

  Browser& browser_;
  std::string file_;
  int answers_ = 0;
};

void Run(std::string_view input) {
  static const os::TemporaryDirectory folder;
  const std::string file = folder.path() + "input";
  os::OutputFile output;
  if (!output.Open(file, os::OutputFile::Mode::kTruncate) || !output.Write(input)) std::abort();

  os::ManualClock clock;
  const ComPtr<Browser> browser = MakeBrowser();
  Client client(*browser, file);
  browser->SetObserver(&client, BrowserObserver::kEverything);
  browser->SetUrl("http://town.invalid/world.wrl");
  for (int frame = 0; frame < kFrames; ++frame) {
    clock.Advance(kFrameTicks);
    browser->Advance();
    browser->SetMotion({.forward = 1, .turnLeft = 0.05f});
    browser->MovePointer(400 + 5 * frame, 300);
    if (frame == kFrames / 2) browser->PressButton(Button::kLeft);
    if (frame == kFrames - 2) browser->ReleaseButton(Button::kLeft);
  }
  browser->Close();
}

}  // namespace
}  // namespace korvo::mv3d

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fonts and scripts need the toolkit, though no window is made. It cannot be shut down from a static
  // destructor.
  [[maybe_unused]] static const int offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1);
  [[maybe_unused]] static const auto* volatile const windows = new korvo::WindowSystem("fuzz-scene");
  korvo::mv3d::Run({reinterpret_cast<const char*>(data), size});
  return 0;
}
