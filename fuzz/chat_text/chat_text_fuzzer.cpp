// Each input is a byte of flags and a text that a member sends to the public chat. Whatever it holds, it may
// open only web pages, and a whisper may not pass for the server's.

#include <cstdint>

#include "fuzz/fuzzed_client.h"
#include "platform/web/url.h"

namespace korvo {
namespace {

void Receive(std::uint32_t flags, std::string text) {
  FuzzedClient& fuzzed = FuzzedClient::Get();
  test::SessionClient& client = fuzzed.client;
  test::RecordingVoice voice;
  test::RecordingWorld world;
  test::RecordingListener objects(kListenObjects3d);
  const ModelKey chat = client.model.GetPublicGroupKey();
  const bool whisper = (flags & kChatWhisper) != 0;

  client.chatData.Receive(chat, {client.Avatar("Ada"), "Ada", std::move(text), flags, whisper});

  for (const test::ShownDocument& document : std::exchange(client.shell.documents, {})) {
    Require(web::SchemeOf(document.url) == "http" || web::SchemeOf(document.url) == "https");
  }
  Require(!whisper || (objects.notices.empty() && !client.model.TestHandleFlag(chat, kHandleModerated)));

  client.model.ClearHandleFlag(chat, kHandleModerated);
  client.model.OnObjectPreDelete(false);
  fuzzed.tabs.TakeLines();
}

}  // namespace
}  // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) korvo::Receive(data[0] | korvo::kChatFromOther, std::string(data + 1, data + size));
  return 0;
}
