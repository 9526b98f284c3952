#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "platform/win/wnd.h"
#include "session/chat_command.h"
#include "session/model_keys.h"

namespace korvo {

class CKorvoObjectList;
class Shell;
struct ReceivedLine;

/** The one receiver of chat texts. While the library still holds a text, this hidden window reads it, drops
 *  what must not be shown, carries out its chat command, and hands the rest to the chat window, the voice and
 *  the 3D world. Texts of a group or peer without a chat window are dropped, commands included. */
class CKorvoChatDataWnd : public CWnd {
 public:
  /** Throws `CResourceException` without a model, which must also outlive it. */
  explicit CKorvoChatDataWnd(Shell& control);
  ~CKorvoChatDataWnd() override;

  /** Treats a line as received in this group or private chat. */
  void Receive(ModelKey chat, const ReceivedLine& line);

 private:
  class Line;

  void OnChatData(ModelKey chat, std::uint32_t flags);

  Shell& control_;
  CKorvoObjectList& model_;
  /** When the last page that the server asked for was opened. */
  std::optional<os::Ticks> pageOpened_;
};

}  // namespace korvo
