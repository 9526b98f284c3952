#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/dialog.h"
#include "session/login_dialogs.h"

namespace korvo {

class CveltrexSetup;
struct SetupNotification;

/** Brings the external-protocol plug-in up to the version that the world asks for, showing its progress, and
 *  then lets the model log in, whatever has happened. "ftp.inf" says where the plug-in lies. */
class CKorvoSoftwareDownload : public CDialog, public SoftwareDownload {
 public:
  static constexpr UINT kStatusText = 260;
  static constexpr UINT kCancelButton = 370;
  static constexpr UINT kProgressBar = 380;

  /** The dialog stays hidden unless something has to be fetched. */
  CKorvoSoftwareDownload(CKorvoObjectList& model, CWnd* parent);
  ~CKorvoSoftwareDownload() override;

  void Start() override;
  std::string GetResultText() const override { return resultText_; }

  /** "ftp.inf" spells a server's name backwards. */
  static std::string UnscramblePath(std::string_view scrambled);

 private:
  enum class Result { kDone = 1, kFailed = 2 };
  enum class Phase { kDescription, kLibrary };

  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer();
  void OnConnected();
  void OnFileSize(const SetupNotification& size);
  void OnBytesReceived(const SetupNotification& received);
  void OnDone(const SetupNotification& done);

  bool CheckSecurityPatch();
  void DownloadSecurityInfo();
  void ReadFtpInf();
  void DownloadSecurityPatch(std::string_view scrambledServer, std::string_view directory);
  void StartTransfer(const std::string& server);
  /** The model may delete this object before the call returns. */
  void Finish(Result result);

  CKorvoObjectList& model_;
  std::unique_ptr<CveltrexSetup> setup_;
  CProgressCtrl progress_;
  bool downloadNeeded_ = false;
  Phase phase_ = Phase::kDescription;
  std::string directory_;
  std::string file_;
  std::uint64_t fileSize_ = 0;
  std::string cause_;  // why the software itself was refused, if it was
  std::string resultText_;
};

/** Has the model update the plug-in before a login, for as long as this lives. */
class PlugInUpdates final : public SoftwareDownloads {
 public:
  explicit PlugInUpdates(CWnd* parent) : parent_(parent) {}

  std::unique_ptr<SoftwareDownload> CreateDownload(CKorvoObjectList& model) override {
    return std::make_unique<CKorvoSoftwareDownload>(model, parent_);
  }

 private:
  CWnd* parent_;
  Registration registration_{*this};
};

}  // namespace korvo
