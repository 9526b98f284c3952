// Reads each input as a page's world file and as one to switch to. Besides not crashing, the reader must
// leave our directories where they are.

#include <cstdint>
#include <cstdlib>

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/document_request.h"
#include "control/temp_files.h"
#include "control/world_file/keywords.h"
#include "control/world_file/reader.h"
#include "platform/os/files.h"

namespace korvo {
namespace {

const std::string kConfigUrl = "http://host/worlds/a.vtx";

std::vector<std::string> ProtectedSettings() {
  std::vector<std::string> values;
  for (const std::string_view key : world_file::kProtectedKeys) values.push_back(Settings().GetString(key));
  return values;
}

void ShowDocument(const std::string& url, const std::string& /*target*/) {
  WithDefaultTarget(url, kConfigUrl);
}

std::vector<std::string> StartInFreshHome() {
  static const os::TemporaryDirectory home;
  setenv("KORVO_HOME", home.path().c_str(), 1);
  TheApp().InitApp();
  return ProtectedSettings();
}

void ReadWorld(std::string_view text) {
  static const std::vector<std::string> before = StartInFreshHome();
  world_file::AvatarChoice avatar;
  for (const bool newServer : {false, true})
    world_file::Reader(newServer, avatar, ShowDocument).Read(text, kConfigUrl);
  RemoveTempFiles();
  if (ProtectedSettings() != before) std::abort();

  // What the world had written to the profile file must not move them at the next start either.
  TheApp().InitApp();
  if (ProtectedSettings() != before) std::abort();
}

}  // namespace
}  // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvo::ReadWorld({reinterpret_cast<const char*>(data), size});
  return 0;
}
