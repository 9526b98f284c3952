// Each line of an input is a message of the object service. Whatever they hold, every announced object has
// a record with a finite position, and none is left once the scene has closed.

#include <cmath>
#include <cstdint>

#include "fuzz/fuzzed_client.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

bool IsFinite(const WorldPose& pose) {
  for (const float number : {pose.x, pose.y, pose.z, pose.axisX, pose.axisY, pose.axisZ, pose.angle}) {
    if (!std::isfinite(number)) return false;
  }
  return true;
}

void Receive(std::string_view messages) {
  CKorvoObjectList& model = FuzzedClient::Get().client.model;
  test::RecordingListener world(kListenObjects3d);
  for (const std::string_view message : Split(messages, '\n')) model.ParseObjectMessage(message);

  for (const test::RecordingListener::Notice& notice : world.notices) {
    WorldPose pose;
    Require(model.GetObjectPosition(notice.key, pose) == 0 && IsFinite(pose));
    Require(IsFinite(CKorvoObjectMessage::ParsePosition(CKorvoObjectMessage::FormatPosition(pose))));
  }
  model.OnObjectPreDelete(false);
  for (const test::RecordingListener::Notice& notice : world.notices) Require(!model.HasHandle(notice.key));
}

}  // namespace
}  // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvo::Receive({reinterpret_cast<const char*>(data), size});
  return 0;
}
