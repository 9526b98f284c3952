#pragma once

#include <string>

#include "platform/win/dialog.h"
#include "session/model_keys.h"

// Run both dialogs through `Shell::RunModal`.

namespace korvo {

class CKorvoPublicInfo;

/** Lets the user choose a speaker and a rate. OK stores them and tells the public chat. */
class CKorvoVoiceSettingsDlg : public CDialog {
 public:
  static constexpr UINT kSpeakerLabel = 335;
  static constexpr UINT kRateLabel = 336;
  static constexpr UINT kSpeakerList = 338;
  static constexpr UINT kRateText = 339;
  static constexpr UINT kRateSlider = 344;
  static constexpr UINT kRateUnit = 347;
  static constexpr UINT kDownloadButton = 370;
  static constexpr UINT kAutomaticDownload = 373;
  static constexpr UINT kVoiceEnabled = 377;
  static constexpr UINT kUseSpokesperson = 378;

  /** `member` is the user's own avatar. Opening it without a model throws CResourceException. */
  explicit CKorvoVoiceSettingsDlg(ModelKey member, CWnd* parent = nullptr);

  /** Whether the user left by the download button. Nothing was saved then, and the download is for the caller
   *  to start: `DownloadLanguage(GetCurrentLanguage(), false, kDownloadFromNorthAmerica)`. */
  bool IsDownloadRequested() const { return downloadRequested_; }

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;
  void OnRateChanged(int rate);
  void OnVoiceEnabledClicked();
  void OnDownloadClicked();

  CKorvoPublicInfo* GetMemberInfo() const;
  void ShowTexts();
  void ShowVoice(int type, int rate);
  void EnableVoiceControls();
  void StoreVoice();

  ModelKey member_;
  std::string rateText_;
  bool automaticDownload_ = false;
  bool voiceEnabled_ = false;
  bool useSpokesperson_ = false;
  bool downloadRequested_ = false;
};

/** The radio buttons of `CKorvoVoiceDownloadDlg`, in order. */
enum VoiceDownloadChoice { kDownloadFromEurope, kDownloadFromNorthAmerica, kDownloadNotNow };

/** Offers a speech language package, and asks where to fetch it. */
class CKorvoVoiceDownloadDlg : public CDialog {
 public:
  static constexpr UINT kEurope = 326;
  static constexpr UINT kExplanation = 371;
  static constexpr UINT kDontAskAgain = 372;
  static constexpr UINT kNorthAmerica = 375;
  static constexpr UINT kNotNow = 376;

  /** `offerMode` is the choice to preselect; `kDownloadNotNow` is offered only when it is that one. Only
   *  with `askFirst` can the user switch such offers off. */
  CKorvoVoiceDownloadDlg(CWnd* parent, bool askFirst, int offerMode);

  /** A `VoiceDownloadChoice`. */
  int GetChoice() const { return choice_; }

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;
  /** Moves what lies below a hidden choice up into its row, and shortens the dialog to match. */
  void CloseUpHiddenRows();

  bool askFirst_;
  int choice_;
  bool dontAskAgain_ = false;
};

}  // namespace korvo
