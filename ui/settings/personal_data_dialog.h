#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialog.h"
#include "session/model_keys.h"

namespace korvo {

class CKorvoObjectList;

/** What a member has published. For the user's own avatar it edits the personal data and the choice of
 * avatar. A click with Ctrl and Shift reveals the controls for experts. Changes that the others should see
 * are reported through the model's `SetReconnect`. */
class CKorvoPersonalDataDlg : public CDialog {
 public:
  enum Control : UINT {
    kNickname = 243,
    kInterests = 244,
    kOk = 245,
    kFirstName = 246,
    kLastName = 247,
    kAvatarUrl = 248,
    kIpAddress = 249,
    kRelogon = 250,
    kUrl = 251,
    kTakeAvatar = 252,
    kAvatarChoice = 253,
    kClientType = 254,
    kNicknameLabel = 304,
    kClientTypeLabel = 305,
    kInterestsLabel = 306,
    kFirstNameLabel = 307,
    kLastNameLabel = 308,
    kUrlLabel = 309,
    kAvatarLabel = 310,
    kTrace = 324,
    kOpenUrl = 332,
  };

  /** Throws `CResourceException` without a model, which must outlive it. */
  explicit CKorvoPersonalDataDlg(ModelKey key, CWnd* parent = nullptr);

 private:
  /** Where the avatar of one kind of world is kept. */
  struct AvatarKeys {
    std::string_view worn;
    std::string_view own;  ///< what is worn unless a world lends another; only VRML worlds do
    std::string_view standard;
    std::string_view recent;
  };

  static AvatarKeys KeysFor(CKorvoObjectList& model);

  void ReadMember(ModelKey key);
  void ReadOwnSettings();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void FillAvatarChoice();
  void AllowEditing();
  int TopOf(UINT id) const;
  /** Moves the rows below the avatar up over those that are hidden, or down to make room for those
   *  shown, and fits the dialog's height to them. */
  void FitRowsBelowAvatar();

  void OnOkButton();
  void StorePersonalData() const;
  void StoreAvatarChoice() const;
  bool TakeAvatar() const;
  void WearAvatar(const std::string& url) const;

  void OnOpenUrl();
  void OnLButtonDown(UINT flags, CPoint point);

  CKorvoObjectList& model_;
  const AvatarKeys avatarKeys_;
  const bool own_;
  const bool editable_;
  const bool nicknameFixed_;
  /** A world that gives the URL a title of its own also decides its value. */
  const std::string urlTitle_;

  std::string nickname_;
  std::string clientType_;
  std::string interests_;
  std::string firstName_;
  std::string lastName_;
  std::string url_;
  std::string ipAddress_;
  std::string avatarUrl_;
  std::string avatarUrlAtOpening_;
  bool takeAvatar_ = false;
  bool relogon_ = true;
  bool trace_;
  /** The tops of the avatar's row and of those below it, as the dialog was laid out. */
  std::vector<int> laidOutTops_;
  /** How much shorter than laid out the dialog now is. */
  int closedUp_ = 0;
};

}  // namespace korvo
