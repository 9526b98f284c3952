#pragma once

#include "session/provided.h"

namespace korvo {

/** The settings dialogs that a chat window's options menu opens. The layout registers them. */
class ChatSettingsDialogs : public Provided<ChatSettingsDialogs> {
 public:
  /** Runs `CKorvoBodyLanguageDlg` through `Shell::RunModal`. */
  virtual void RunBodyLanguageDialog() = 0;
  /** Runs `CKorvoChatMacroDlg` the same way. */
  virtual void RunChatMacroDialog() = 0;

 protected:
  ~ChatSettingsDialogs() = default;
};

}  // namespace korvo
