// Reads each input as a page's world file and as one to switch to. Besides not crashing, the reader must
// leave our directories where they are.

#include <cstdint>
#include <cstdlib>

#include "control/app/app.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "control/document_request.h"
#include "control/temp_files.h"
#include "control/world_file/keywords.h"
#include "control/world_file/reader.h"
#include "platform/os/files.h"

namespace korvo {
namespace {

constexpr const char* kConfigUrl = "http://host/worlds/a.vtx";

// A start-up costs as much as many readings, but without one the keys that inputs invent would pile up.
constexpr int kReadingsPerStartUp = 256;

/** As they are now, and as the next start would find them. */
std::vector<std::optional<std::string>> ProtectedSettings() {
  const Profile profile(TheApp().GetProfileName());
  std::vector<std::optional<std::string>> values;
  for (const std::string_view key : worldFile::kProtectedKeys) {
    values.emplace_back(Settings().GetString(key));
    values.push_back(profile.Get(key));
  }
  return values;
}

void ShowDocument(const std::string& url, const std::string& /*target*/) {
  WithDefaultTarget(url, kConfigUrl);
}

auto StartInFreshHome() {
  static const os::TemporaryDirectory home;
  setenv("KORVO_HOME", home.path().c_str(), 1);
  TheApp().InitApp();
  return ProtectedSettings();
}

void ReadWorld(std::string_view text) {
  static const auto before = StartInFreshHome();
  static int readings = 0;
  if (++readings % kReadingsPerStartUp == 0) TheApp().InitApp();

  worldFile::AvatarChoice avatar;
  for (const bool newServer : {false, true})
    worldFile::Reader(newServer, avatar, ShowDocument).Read(text, kConfigUrl);
  RemoveTempFiles();
  if (ProtectedSettings() != before) std::abort();
}

}  // namespace
}  // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvo::ReadWorld({reinterpret_cast<const char*>(data), size});
  return 0;
}
