#pragma once

#include "chat/chat_settings_dialogs.h"
#include "control/app/shell.h"
#include "session/login_dialogs.h"
#include "session/model_keys.h"

namespace korvo {

/** Runs the connection dialog, and then logs in anew if the user asked for that. */
void RunConnectionDialog(CKorvoObjectList& model);

/** Runs the personal-data dialog of a member, and then enters the place anew if that makes a change seen. */
void RunPersonalDataDialog(CKorvoObjectList& model, ModelKey member);

/** For as long as it lives, lets the model and the chat windows open the settings dialogs. */
class SettingsDialogs final : public ChatSettingsDialogs, public ConnectionSettingsPrompt {
 public:
  void RunBodyLanguageDialog() override;
  void RunChatMacroDialog() override;
  void AskConnectionSettings() override;

 private:
  ChatSettingsDialogs::Registration forChat_{*this};
  ConnectionSettingsPrompt::Registration forLogin_{*this};
};

/** Runs a dialog that needs no arguments through the control. */
template <class Dialog>
void RunDialog() {
  Dialog dialog;
  Shell::Current()->RunModal(dialog);
}

}  // namespace korvo
