#include "chat/voice/software_download.h"

#include <algorithm>

#include "chat/voice/setup.h"
#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/web/installer.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr UINT kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 1000;
constexpr int kProgressStep = 2;
constexpr int kFullProgress = 100;

std::string WorldParam(const std::string& name) { return Settings().GetString("[World Params]" + name); }

bool WorldWantsPlugIn() {
  const auto isGiven = [](const char* name) { return !WorldParam(name).empty(); };
  return Settings().GetInt("[World Params]extprotuse") != 0 && WorldParam("extprotnam") != "none" &&
         std::ranges::all_of(
             std::initializer_list<const char*>{"extprotnam", "extprotdllnam", "extprotdllver",
                                                "extprotclientcert", "extprotclientkey", "extprotcacert"},
             isGiven);
}

}  // namespace

CKorvoSoftwareDownload::CKorvoSoftwareDownload(CKorvoObjectList& model, CWnd* parent)
    : CDialog("software_download", parent), model_(model) {
  using web::SetupEvent;
  Bind(kProgressBar, progress_);
  On(WM_TIMER, &CKorvoSoftwareDownload::OnTimer);
  OnClicked(kCancelButton, &CKorvoSoftwareDownload::OnCancel);
  OnNotify(SetupCode(SetupEvent::kConnected), CveltrexSetup::kId, &CKorvoSoftwareDownload::OnConnected);
  OnNotify(SetupCode(SetupEvent::kFileSize), CveltrexSetup::kId, &CKorvoSoftwareDownload::OnFileSize);
  OnNotify(SetupCode(SetupEvent::kBytesReceived), CveltrexSetup::kId,
           &CKorvoSoftwareDownload::OnBytesReceived);
  OnNotify(SetupCode(SetupEvent::kDone), CveltrexSetup::kId, &CKorvoSoftwareDownload::OnDone);
  Create();
}

CKorvoSoftwareDownload::~CKorvoSoftwareDownload() = default;

bool CKorvoSoftwareDownload::OnInitDialog() {
  SetDlgItemText(kCancelButton, Settings().GetString("[ButtonTitles]cancel"));
  SetDlgItemText(kStatusText, Settings().GetString("[CommonString]connecting"));
  return CDialog::OnInitDialog();
}

void CKorvoSoftwareDownload::Start() {
  if (!CheckSecurityPatch()) return Finish(Result::kFailed);
  if (!downloadNeeded_) {
    TraceMessage("CKorvoSoftwareDownload::OnInitDialog(no security patch download required.)\n");
    return Finish(Result::kDone);
  }
  TraceMessage(
      "CKorvoSoftwareDownload::OnInitDialog(security patch download required, preparing download ...)\n");
  ShowWindow(SW_SHOW);
  DownloadSecurityInfo();
}

bool CKorvoSoftwareDownload::CheckSecurityPatch() {
  if (!WorldWantsPlugIn()) return true;
  setup_ = std::make_unique<CveltrexSetup>();
  if (!setup_->Create(this)) {
    TraceMessage("CKorvoSoftwareDownload::CheckSecurityPatch(could not create veltrexSetupCtrl.)\n");
    return false;
  }
  // As texts, so "1.2" is later than "1.10". Published worlds count on that.
  downloadNeeded_ = setup_->GetInstalledVersion(WorldParam("extprotdllnam")) < WorldParam("extprotdllver");
  return true;
}

void CKorvoSoftwareDownload::DownloadSecurityInfo() {
  const std::string location = WorldParam("extftplocation");
  if (location.empty()) {
    TraceMessage("CKorvoSoftwareDownload::DownloadSecurityInfo(FAILED: not enough parameters given.)\n");
    return Finish(Result::kFailed);
  }
  directory_ = kSetupFeedDirectory;
  file_ = web::kDownloadDescription;
  StartTransfer(location);
}

void CKorvoSoftwareDownload::ReadFtpInf() {
  const std::string wanted = WorldParam("extftpfilename");
  const std::string text = os::ReadFile(TheApp().GetInstallPath() + file_).value_or("");
  const std::vector<std::string_view> lines = SplitLines(text);
  const auto line =
      std::ranges::find_if(lines, [&wanted](std::string_view each) { return each.ends_with(wanted); });
  if (line == lines.end()) return Finish(Result::kFailed);

  const size_t firstBlank = line->find(' ');
  const size_t lastBlank = line->rfind(' ');
  if (firstBlank == lastBlank) return Finish(Result::kFailed);
  DownloadSecurityPatch(line->substr(0, firstBlank), line->substr(0, lastBlank).substr(firstBlank + 1));
}

void CKorvoSoftwareDownload::DownloadSecurityPatch(std::string_view scrambledServer,
                                                   std::string_view directory) {
  phase_ = Phase::kLibrary;
  directory_ = directory;
  file_ = WorldParam("extftpfilename");
  if (!web::IsPlugInName(file_)) {
    TraceMessage("CKorvoSoftwareDownload::DownloadSecurityPatch(FAILED: not enough parameters given.)\n");
    return Finish(Result::kFailed);
  }
  StartTransfer(UnscramblePath(scrambledServer));
}

std::string CKorvoSoftwareDownload::UnscramblePath(std::string_view scrambled) {
  return {scrambled.rbegin(), scrambled.rend()};
}

void CKorvoSoftwareDownload::StartTransfer(const std::string& server) {
  SetTimer(kProgressTimer, kProgressTimerMs);
  OnTimer();
  setup_->EnableTransfer(true);
  setup_->ConnectTo(server);
}

// The bar creeps on, and round again, to show that the wait for a server is not a hang.
void CKorvoSoftwareDownload::OnTimer() {
  const int position = progress_.GetPos() + kProgressStep;
  progress_.SetPos(position > kFullProgress ? position - kFullProgress : position);
}

void CKorvoSoftwareDownload::OnConnected() {
  if (setup_->GetConnectStatus() != 0) {
    TraceMessage("CKorvoSoftwareDownload::OnConnectToServerVeltrexSetupCtr(FAILED.)\n");
    return Finish(Result::kFailed);
  }
  SetDlgItemText(kStatusText, WorldParam("extftpdescrip"));
  setup_->AskFileSize(directory_, file_);
}

void CKorvoSoftwareDownload::OnFileSize(const SetupNotification& size) {
  fileSize_ = size.value;
  if (fileSize_ != 0) return setup_->Download(directory_, file_);
  TraceMessage("CKorvoSoftwareDownload::OnFileSizeVeltrexSetupCtrl(FAILED.)\n");
  Finish(Result::kFailed);
}

void CKorvoSoftwareDownload::OnBytesReceived(const SetupNotification& received) {
  const bool isLibrary = phase_ == Phase::kLibrary;
  progress_.SetPos(isLibrary ? static_cast<int>(received.value * kFullProgress / fileSize_) : 0);
  if (received.value < fileSize_) return;
  if (isLibrary) {
    setup_->CloseTransfer();
  } else {
    ReadFtpInf();
  }
}

// The setup control has checked the library's signature and its entry point before putting it in place.
void CKorvoSoftwareDownload::OnDone(const SetupNotification& done) {
  if (done.value != 0) return Finish(Result::kDone);
  setup_->TraceFailure("CKorvoSoftwareDownload::OnDone", file_);
  cause_ = setup_->GetFailureText();
  Finish(Result::kFailed);
}

void CKorvoSoftwareDownload::OnCancel() {
  TraceMessage("CKorvoSoftwareDownload::OnCancel()\n");
  Finish(Result::kFailed);
}

void CKorvoSoftwareDownload::Finish(Result result) {
  DestroyWindow();  // The timer and the setup control's transfer end with it.
  resultText_ = result == Result::kDone ? ""
                : cause_.empty()        ? WorldParam("extftperrormsg")
                                        : WorldParam("extftperrormsg") + "\n\n" + cause_;
  model_.RequestOpenSession(false, this);
}

}  // namespace korvo
