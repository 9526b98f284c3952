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

void CKorvoVoiceCtrl::DownloadLanguage(int language, bool askFirst, int offerMode) {
  if (download_) return ShowInfoBox(Settings().GetString(kDownloadingText));
  // Who has chosen not to download now is not asked again unbidden, as by the start of the next group.
  if (askFirst && (downloadDeclined_ || Settings().GetInt("[Voice]download") == 0)) return;
  if (const std::optional<int> choice = OfferDownload(askFirst, offerMode)) StartDownload(language, *choice);
}

void CKorvoVoiceCtrl::DownloadLanguageSilenced(int language, int offerMode) {
  if (download_) return ShowInfoBox(Settings().GetString(kDownloadingText));
  const std::optional<int> choice = OfferDownload(false, offerMode);
  if (!choice) return;
  // An offer turned down, or a download that cannot start, leaves the voice as it was.
  StartDownload(language, *choice);
  if (!download_ || !active_) return;
  SetVoiceActive(false);
  download_->silencedVoice = true;
}

void CKorvoVoiceCtrl::StartDownload(int language, int choice) {
  if (choice == kDownloadNotNow) {
    downloadDeclined_ = true;
    return;
  }
  if (!setup_) setup_ = std::make_unique<CveltrexSetup>();
  if (setup_->GetSafeHwnd() == kNoWindow && !setup_->Create(this)) {
    return ShowErrorBox(Settings().GetString(kNoServerText));
  }
  pendingError_.clear();
  download_ = PackageDownload{};
  downloadDeclined_ = false;
  downloadLanguage_ = language;
  setup_->EnableTransfer(true);
  setup_->ConnectTo(choice == kDownloadFromEurope ? "de" : "com");
}

// The voice that was switched off for it comes back, unless a chat group has switched it meanwhile.
void CKorvoVoiceCtrl::EndDownload() {
  const std::optional<PackageDownload> ended = std::exchange(download_, std::nullopt);
  if (!ended || !ended->silencedVoice) return;
  SetVoiceActive(true);
  // As the start of a chat group, which would switch the voice on otherwise, does with its language.
  if (SetLanguage(GetCurrentLanguage(), false)) pendingError_.clear();
}

std::optional<int> CKorvoVoiceCtrl::OfferDownload(bool askFirst, int offerMode) {
  // Groups go on starting behind the dialog, and each of them misses the package too.
  if (std::exchange(offerOpen_, true)) return std::nullopt;
  CKorvoVoiceDownloadDlg dialog(nullptr, askFirst, offerMode);
  const bool answered = Shell::Current()->RunModal(dialog) == IDOK;
  offerOpen_ = false;
  return answered ? std::optional(dialog.GetChoice()) : std::nullopt;
}

void CKorvoVoiceCtrl::OnConnected() {
  if (setup_->GetConnectStatus() != 0) {
    setup_->EnableTransfer(false);
    EndDownload();
    ShowErrorBox(Settings().GetString(kNoServerText));
    return DownloadLanguage(downloadLanguage_, true, kDownloadNotNow);
  }
  speech_->SetLanguage(downloadLanguage_);
  package_ = speech_->GetDLLName() + ".zip";
  setup_->AskFileSize(kSetupFeedDirectory, package_);
}

void CKorvoVoiceCtrl::OnFileSize(const SetupNotification& size) {
  packageSize_ = size.value;
  if (packageSize_ != 0) return setup_->Download(kSetupFeedDirectory, package_);
  setup_->EnableTransfer(false);
  EndDownload();
  DownloadLanguage(downloadLanguage_, true, kDownloadNotNow);
}

void CKorvoVoiceCtrl::OnBytesReceived(const SetupNotification& received) {
  // Rounded up, so that a package smaller than a kilobyte does not read as "0 of 0 KB".
  const auto kilobytes = [](std::uint64_t bytes) { return (bytes + kBytesPerKb - 1) / kBytesPerKb; };
  Shell::Current()->ShowStatus(Settings().GetString(kDownloadingText) +
                               Format(" %lu of %lu KB", kilobytes(received.value), kilobytes(packageSize_)));
  if (received.value != packageSize_) return;
  speech_->CloseLanguage(downloadLanguage_);
  packageSize_ = 0;
  setup_->RunInstaller();
  setup_->CloseTransfer();
}

void CKorvoVoiceCtrl::OnDownloadDone(const SetupNotification& done) {
  Shell::Current()->GetWindow().SetFocus();
  setup_->EnableTransfer(false);
  // After a failure too: the package that was there before is still there.
  speech_->ReinitLanguage(downloadLanguage_);
  if (done.value != 0) {
    ShowInfoBox(Settings().GetString("[ErrorMessages]ttsError007"));
  } else {
    setup_->TraceFailure("CKorvoVoiceCtrl::OnDownloadDone", package_);
    const std::string cause = setup_->GetFailureText();
    ShowErrorBox(cause.empty() ? Settings().GetString("[ErrorMessages]ttsError008") : cause);
  }
  EndDownload();
}

}  // namespace korvo
