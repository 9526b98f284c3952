// The offer, the download and the installation of a speech language package.

#include <utility>

#include "chat/voice/setup.h"
#include "chat/voice/voice_ctrl.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "platform/os/strings.h"
#include "platform/speech/multi_lang_ctrl.h"

namespace korvo {
namespace {

constexpr std::string_view kDownloadingText = "[DialogString]static049";
constexpr std::string_view kNoServerText = "[ErrorMessages]ttsError006";
constexpr std::uint64_t kBytesPerKb = 1000;

}  // namespace

void CKorvoVoiceCtrl::HandleSetupEvents() {
  using web::SetupEvent;
  OnNotify(SetupCode(SetupEvent::kConnected), CveltrexSetup::kId, &CKorvoVoiceCtrl::OnConnected);
  OnNotify(SetupCode(SetupEvent::kFileSize), CveltrexSetup::kId, &CKorvoVoiceCtrl::OnFileSize);
  OnNotify(SetupCode(SetupEvent::kBytesReceived), CveltrexSetup::kId, &CKorvoVoiceCtrl::OnBytesReceived);
  OnNotify(SetupCode(SetupEvent::kDone), CveltrexSetup::kId, &CKorvoVoiceCtrl::OnDownloadDone);
}

void CKorvoVoiceCtrl::DownloadLanguage(int language, bool ask_first, int offer_mode) {
  if (download_running_) return ShowInfoBox(Settings().GetString(kDownloadingText));
  if (ask_first && Settings().GetInt("[Voice]download") == 0) return;
  const std::optional<int> choice = OfferDownload(ask_first, offer_mode);
  if (!choice) return;
  if (choice == kDownloadNotNow) {
    download_declined_ = true;
    return;
  }

  if (!setup_) setup_ = std::make_unique<CveltrexSetup>();
  if (setup_->GetSafeHwnd() == kNoWindow && !setup_->Create(this)) {
    return ShowErrorBox(Settings().GetString(kNoServerText));
  }
  pending_error_.clear();
  download_running_ = true;
  download_declined_ = false;
  download_language_ = language;
  setup_->EnableTransfer(true);
  setup_->ConnectTo(choice == kDownloadFromEurope ? "de" : "com");
}

std::optional<int> CKorvoVoiceCtrl::OfferDownload(bool ask_first, int offer_mode) {
  // Groups go on starting behind the dialog, and each of them misses the package too.
  if (std::exchange(offer_open_, true)) return std::nullopt;
  CKorvoVoiceDownloadDlg dialog(nullptr, ask_first, offer_mode);
  const bool answered = Shell::Current()->RunModal(dialog) == IDOK;
  offer_open_ = false;
  return answered ? std::optional(dialog.GetChoice()) : std::nullopt;
}

void CKorvoVoiceCtrl::OnConnected() {
  if (setup_->GetConnectStatus() != 0) {
    download_running_ = false;
    setup_->EnableTransfer(false);
    ShowErrorBox(Settings().GetString(kNoServerText));
    return DownloadLanguage(download_language_, true, kDownloadNotNow);
  }
  speech_->SetLanguage(download_language_);
  package_ = speech_->GetDLLName() + ".zip";
  setup_->AskFileSize(kSetupFeedDirectory, package_);
}

void CKorvoVoiceCtrl::OnFileSize(const SetupNotification& size) {
  package_size_ = size.value;
  if (package_size_ != 0) return setup_->Download(kSetupFeedDirectory, package_);
  download_running_ = false;
  setup_->EnableTransfer(false);
  DownloadLanguage(download_language_, true, kDownloadNotNow);
}

void CKorvoVoiceCtrl::OnBytesReceived(const SetupNotification& received) {
  Shell::Current()->ShowStatus(Settings().GetString(kDownloadingText) + Format(" %lu of %lu KB",
                                                                               received.value / kBytesPerKb,
                                                                               package_size_ / kBytesPerKb));
  if (received.value != package_size_) return;
  speech_->CloseLanguage(download_language_);
  package_size_ = 0;
  setup_->RunInstaller();
  setup_->CloseTransfer();
}

void CKorvoVoiceCtrl::OnDownloadDone(const SetupNotification& done) {
  Shell::Current()->GetWindow().SetFocus();
  setup_->EnableTransfer(false);
  // After a failure too: the package that was there before is still there.
  speech_->ReinitLanguage(download_language_);
  if (done.value != 0) {
    ShowInfoBox(Settings().GetString("[ErrorMessages]ttsError007"));
  } else {
    ShowErrorBox(Settings().GetString("[ErrorMessages]ttsError008"));
  }
  download_running_ = false;
}

}  // namespace korvo
