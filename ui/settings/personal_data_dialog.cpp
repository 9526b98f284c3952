#include "ui/settings/personal_data_dialog.h"

#include <array>

#include "control/app/dialog_helpers.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/object_list.h"
#include "session/public_info.h"
#include "session/require_model.h"
#include "ui/lists/link.h"
#include "ui/settings/settings_entry.h"

namespace korvo {
namespace {

constexpr std::size_t kLongestName = 20;
constexpr std::size_t kLongestLastName = 30;
constexpr std::size_t kLongestInterests = 70;
constexpr std::size_t kLongestUrl = 200;
constexpr std::size_t kMostRecentAvatars = 10;

/** The rows below the avatar, top to bottom, each with its controls; 0 fills a row's free place. The
 *  first control of a row says whether it is shown. The buttons, always shown, come last. */
constexpr std::array<std::array<UINT, 2>, 4> kRowsBelowAvatar{{
    {CKorvoPersonalDataDlg::kRelogon, 0},
    {CKorvoPersonalDataDlg::kTakeAvatar, 0},
    {CKorvoPersonalDataDlg::kTrace, CKorvoPersonalDataDlg::kIpAddress},
    {CKorvoPersonalDataDlg::kOk, IDCANCEL},
}};

constexpr std::string_view kDefaultAvatarLabel = "[CommonString]localDefaultAvatar";

struct Product {
  int clientType;
  std::string_view nameKey;
};

constexpr Product kProducts[] = {
    {0x11, "[CommonString]productMVpro"},  {0x21, "[CommonString]productMVstd1"},
    {0x22, "[CommonString]productMVstd2"}, {0x23, "[CommonString]productMVstd3"},
    {0x31, "[CommonString]productMVbots"}, {0x41, "[CommonString]productMVlite"},
};

std::string ProductName(int clientType) {
  for (const Product& product : kProducts) {
    if (product.clientType == clientType) return Settings().GetString(product.nameKey);
  }
  return Settings().GetString("[CommonString]productUnknown");
}

void StoreField(std::string_view key, const std::string& text) {
  Settings().Store(key, text.empty() ? CKorvoSettings::kKeptEmpty : text, /*write=*/true);
}

}  // namespace

CKorvoPersonalDataDlg::CKorvoPersonalDataDlg(ModelKey key, CWnd* parent)
    : CDialog("personal_data", parent),
      model_(RequireModel()),
      avatarKeys_(KeysFor(model_)),
      own_(key == model_.GetOwnAvatarKey()),
      editable_(own_ && IsOffered(kEntryPersonalData)),
      nicknameFixed_(Settings().GetInt("[World Params]protectname") != 0),
      urlTitle_(Settings().GetString("[Public Info]urlTitleExt")),
      trace_(Settings().GetInt("[Trace]enable") > 0) {
  OnClicked(kOk, &CKorvoPersonalDataDlg::OnOkButton);
  OnClicked(kOpenUrl, &CKorvoPersonalDataDlg::OnOpenUrl);
  On(WM_LBUTTONDOWN, &CKorvoPersonalDataDlg::OnLButtonDown);

  if (model_.HasHandle(key)) {
    ReadMember(key);
  } else if (own_) {
    ReadOwnSettings();
  }
  if (avatarUrlAtOpening_ == Settings().GetString(avatarKeys_.standard)) {
    avatarUrlAtOpening_ = Settings().GetString(kDefaultAvatarLabel);
  }
  avatarUrl_ = Settings().GetString(own_ ? avatarKeys_.worn : "[CommonString]protected");
}

// Profiles in use hold the key "avatarVicapeList", so it keeps its spelling.
CKorvoPersonalDataDlg::AvatarKeys CKorvoPersonalDataDlg::KeysFor(CKorvoObjectList& model) {
  if (model.GetBrowserType(nullptr) == Mode3d::kVrml) {
    return {"[MultiUser]avatarVrmlDefinition", "[MultiUser]avatarVrmlDefinitionUser",
            "[MultiUser]avatarVrmlDefault", "[MultiUser]avatarVrmlList"};
  }
  return {"[MultiUser]avatarViscapeDefinition", "", "[MultiUser]avatarViscapeDefault",
          "[MultiUser]avatarVicapeList"};
}

void CKorvoPersonalDataDlg::ReadMember(ModelKey key) {
  nickname_ = model_.GetHandleName(key);
  const CKorvoPublicInfo* info = model_.GetPublicInfo(key);
  if (info == nullptr) return;
  clientType_ = ProductName(info->GetClientType());
  interests_ = info->GetInterests();
  firstName_ = info->GetFirstName();
  lastName_ = info->GetLastName();
  url_ = info->GetUrl();
  ipAddress_ = info->GetIpAddress();
  avatarUrlAtOpening_ = info->GetAvatarDefinition();
}

void CKorvoPersonalDataDlg::ReadOwnSettings() {
  nickname_ = Settings().GetString("[Public Info]userName");
  interests_ = Settings().GetString("[Public Info]interests");
  firstName_ = Settings().GetString("[Public Info]firstName");
  lastName_ = Settings().GetString("[Public Info]lastName");
  url_ = Settings().GetString("[Public Info]url");
}

// ---- Showing

bool CKorvoPersonalDataDlg::OnInitDialog() {
  SetInterfaceTexts(*this, "[DialogTitles]personalData",
                    {{kOk, kOkText.key},
                     kCancelText,
                     {kNicknameLabel, "[DialogString]static003"},
                     {kClientTypeLabel, "[DialogString]static004"},
                     {kInterestsLabel, "[DialogString]static005"},
                     {kFirstNameLabel, "[DialogString]static006"},
                     {kLastNameLabel, "[DialogString]static007"},
                     {kUrlLabel, urlTitle_.empty() ? "[DialogString]static008" : "[Public Info]urlTitleExt"},
                     {kAvatarLabel, "[DialogString]static009"},
                     {kTakeAvatar, "[DialogString]static010"},
                     {kRelogon, "[DialogString]static011"}});
  if (own_) FillAvatarChoice();
  if (editable_) AllowEditing();
  Item(kOpenUrl).EnableWindow(!Trim(url_).empty());
  const bool result = CDialog::OnInitDialog();
  laidOutTops_.push_back(TopOf(kAvatarUrl));
  for (const auto& row : kRowsBelowAvatar) laidOutTops_.push_back(TopOf(row[0]));
  FitRowsBelowAvatar();
  return result;
}

int CKorvoPersonalDataDlg::TopOf(UINT id) const { return ScreenToClient(Item(id).GetWindowRect()).top; }

void CKorvoPersonalDataDlg::FitRowsBelowAvatar() {
  int shift = 0;
  for (std::size_t index = 0; index < kRowsBelowAvatar.size(); ++index) {
    const auto& row = kRowsBelowAvatar[index];
    const int move = laidOutTops_[index + 1] - shift - TopOf(row[0]);
    for (const UINT id : row) {
      if (id == 0) continue;
      CRect place = ScreenToClient(Item(id).GetWindowRect());
      place.OffsetRect(0, move);
      Item(id).MoveWindow(place);
    }
    if ((Item(row[0]).GetStyle() & WS_VISIBLE) == 0) shift += laidOutTops_[index + 1] - laidOutTops_[index];
  }
  const int shorter = shift - closedUp_;
  if (shorter == 0) return;
  closedUp_ = shift;
  CRect frame = GetWindowRect();
  frame.OffsetRect(0, shorter / 2);
  frame.bottom -= shorter;
  MoveWindow(frame);
}

void CKorvoPersonalDataDlg::DoDataExchange(CDataExchange& exchange) {
  const auto limited = [&exchange](UINT id, std::string& text, std::size_t bytes) {
    DDX_Text(exchange, id, text);
    DDV_MaxChars(exchange, id, text, bytes);
  };
  limited(kNickname, nickname_, kLongestName);
  limited(kInterests, interests_, kLongestInterests);
  limited(kFirstName, firstName_, kLongestName);
  limited(kLastName, lastName_, kLongestLastName);
  limited(kUrl, url_, kLongestUrl);
  limited(kAvatarUrl, avatarUrl_, kLongestUrl);
  DDX_Text(exchange, kClientType, clientType_);
  DDX_Text(exchange, kIpAddress, ipAddress_);
  DDX_Check(exchange, kTakeAvatar, takeAvatar_);
  DDX_Check(exchange, kRelogon, relogon_);
  DDX_Check(exchange, kTrace, trace_);
}

void CKorvoPersonalDataDlg::FillAvatarChoice() {
  auto& choice = Item<CComboBox>(kAvatarChoice);
  choice.AddString(avatarUrl_);
  for (const std::string& url : Settings().GetList(avatarKeys_.recent)) {
    if (choice.FindStringExact(url) == CB_ERR) choice.AddString(url);
  }
  choice.SetCurSel(0);
}

void CKorvoPersonalDataDlg::AllowEditing() {
  Item<CEdit>(kNickname).SetReadOnly(nicknameFixed_);
  Item<CEdit>(kUrl).SetReadOnly(!urlTitle_.empty());
  for (const UINT id : {kFirstName, kLastName, kInterests}) Item<CEdit>(id).SetReadOnly(false);
  Item(kAvatarUrl).ShowWindow(SW_HIDE);
  Item(kAvatarChoice).ShowWindow(SW_SHOW);
  Item(kRelogon).ShowWindow(SW_SHOW);
}

void CKorvoPersonalDataDlg::OnLButtonDown(UINT flags, CPoint) {
  if ((flags & MK_CONTROL) != 0 && (flags & MK_SHIFT) != 0) {
    Item<CEdit>(kAvatarUrl).SetReadOnly(false);
    SetDlgItemText(kAvatarUrl, avatarUrlAtOpening_);
    for (const UINT id : {kIpAddress, kTakeAvatar, kRelogon, kTrace}) Item(id).ShowWindow(SW_SHOW);
    FitRowsBelowAvatar();
  }
  Default();
}

void CKorvoPersonalDataDlg::OnOpenUrl() {
  const Link page = Link::Parse(Trim(GetDlgItemText(kUrl)));
  if (!page.IsSafeHomePage())
    return AfxMessageBox(FormatSetting("[DialogString]invalidLink", page.url), this);
  model_.SendMessage(WM_KORVO_UI_SHOWDOCUMENT, page.url, "_blank");
  EndDialog(0);
}

// ---- Storing

void CKorvoPersonalDataDlg::OnOkButton() {
  if (!UpdateData()) return;
  if (editable_) {
    const ProfileBatch oneWrite;
    StorePersonalData();
    StoreAvatarChoice();
  }
  const bool changed = editable_ || TakeAvatar();
  if (changed && relogon_) model_.SetReconnect(true);
  Settings().StoreInt("[Trace]enable", trace_ ? 1 : 0, /*write=*/true);
  EndDialog(0);
}

void CKorvoPersonalDataDlg::StorePersonalData() const {
  if (!nicknameFixed_) StoreField("[Public Info]userName", nickname_);
  StoreField("[Public Info]interests", interests_);
  StoreField("[Public Info]firstName", firstName_);
  StoreField("[Public Info]lastName", lastName_);
  if (urlTitle_.empty()) StoreField("[Public Info]url", url_);
}

void CKorvoPersonalDataDlg::StoreAvatarChoice() const {
  const auto& choice = Item<CComboBox>(kAvatarChoice);
  const std::string chosen = choice.GetWindowText();
  WearAvatar(chosen);

  std::vector<std::string> recent{chosen};
  for (int i = 0; i < choice.GetCount(); ++i) {
    if (choice.GetLBText(i) != chosen) recent.push_back(choice.GetLBText(i));
  }
  std::erase(recent, "");  // an empty entry would end the stored list
  recent.resize(std::min(recent.size(), kMostRecentAvatars));

  Settings().ClearList(avatarKeys_.recent);
  int number = 0;
  for (const std::string& url : recent) {
    Settings().Store(CKorvoSettings::ListKey(avatarKeys_.recent, ++number), url, /*write=*/true);
  }
}

bool CKorvoPersonalDataDlg::TakeAvatar() const {
  if (!takeAvatar_ || avatarUrl_.empty()) return false;
  const bool isLabel = avatarUrl_ == Settings().GetString(kDefaultAvatarLabel);
  WearAvatar(isLabel ? Settings().GetString(avatarKeys_.standard) : avatarUrl_);
  return true;
}

void CKorvoPersonalDataDlg::WearAvatar(const std::string& url) const {
  Settings().Store(avatarKeys_.worn, url, /*write=*/true);
  if (!avatarKeys_.own.empty()) Settings().Store(avatarKeys_.own, url, /*write=*/true);
}

}  // namespace korvo
