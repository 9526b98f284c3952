#include "host/page.h"

#include <algorithm>
#include <utility>

#include "browser3d/viscape/vis_ctrl.h"
#include "control/app/documents.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/class_factory.h"
#include "control/type_library.h"
#include "host/navigation.h"
#include "host/plug_in_host.h"
#include "platform/mv3d/browser_window.h"
#include "platform/os/ini_file.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/viscape/browser_window.h"
#include "platform/win/application.h"
#include "session/names.h"

namespace korvo::host {
namespace {

constexpr const char* kTitle = "Korvo";
constexpr CSize kFirstSize = {1000, 780};
constexpr CSize kSmallestSize = {560, 400};
constexpr int kControlPercent = 36;
constexpr int kLeastControlHeight = 220;
constexpr UINT kReloadButton = 100;

// Where the window was when the last run ended, in the user's own directory.
constexpr char kPlaceFile[] = "window.ini";
constexpr std::string_view kPlaceSection = "Window";
constexpr std::string_view kPlaceEntries[] = {"left", "top", "width", "height"};
// The frame as the window system keeps it; the four entries above serve a file that lacks it.
constexpr std::string_view kGeometryEntry = "geometry";
constexpr int kLargestCoordinate = 1 << 20;

std::optional<CRect> RememberedPlace() {
  const os::IniFile file = os::IniFile::Load(os::HomeDirectory() + kPlaceFile);
  std::vector<int> values;
  for (const std::string_view entry : kPlaceEntries) {
    const std::optional<int64_t> value = ParseInt(file.Get(kPlaceSection, entry).value_or(""));
    if (!value || *value < -kLargestCoordinate || *value > kLargestCoordinate) return std::nullopt;
    values.push_back(static_cast<int>(*value));
  }
  if (values[2] < kSmallestSize.cx || values[3] < kSmallestSize.cy) return std::nullopt;
  return CRect(CPoint(values[0], values[1]), CSize(values[2], values[3]));
}

std::string RememberedGeometry() {
  return os::IniFile::Load(os::HomeDirectory() + kPlaceFile).Get(kPlaceSection, kGeometryEntry).value_or("");
}

void RememberPlace(const CRect& place, const std::string& geometry) {
  const std::string path = os::HomeDirectory() + kPlaceFile;
  os::IniFile file = os::IniFile::Load(path);
  const int values[] = {place.left, place.top, place.Width(), place.Height()};
  for (std::size_t index = 0; index < std::size(values); ++index)
    file.Set(kPlaceSection, kPlaceEntries[index], std::to_string(values[index]));
  file.Set(kPlaceSection, kGeometryEntry, geometry);
  file.Save(path);
}

std::string MemberNameOf(HWND client, viscape::EntityId id) {
  auto* bridge = dynamic_cast<CKorvoVisCtrl*>(CWnd::FromHandle(client));
  return bridge != nullptr ? bridge->GetMemberName(id) : "";
}

}  // namespace

/** The page's script: it hears the control's events. */
class Page::Events : public DispatchObject {
 public:
  explicit Events(Page& page) : page_(page) {
    Method(typelib::kOnSceneChange.id, typelib::kOnSceneChange.name, &Events::OnSceneChange);
  }

 private:
  void OnSceneChange(short scene) { page_.OnSceneChange(scene); }

  Page& page_;
};

Page::Page(Kind kind) : kind_(kind) {
  On(WM_SIZE, &Page::OnSize);
  On(WM_CLOSE, &Page::OnClose);
  OnClicked(kReloadButton, &Page::OnReload);
  if (!Create(kTitle, kFirstSize, "korvo")) AfxThrowResourceException();
  if (!RestoreGeometry(RememberedGeometry())) {
    if (const std::optional<CRect> place = RememberedPlace()) PlaceOnScreen(*place);
  }
  SetMinimumSize(kSmallestSize);
  ShowWindow(SW_SHOW);
}

Page::~Page() {
  RememberPlace(GetWindowRect(), SaveGeometry());
  Unload();
}

void Page::Run(const std::string& worldUrl) {
  Load(worldUrl);
  while (RunMessageLoopUntil([this] { return nextWorld_.has_value(); }) && !IsQuitting()) LoadNextWorld();
  Unload();
}

void Page::Load(const std::string& worldUrl) {
  Unload();
  PumpMessages();  // or worlds that lead to each other at once would shut the user out
  worldUrl_ = worldUrl;
  nextWorld_.reset();
  SetWindowText(kTitle);
  browser_ = std::make_unique<mv3d::BrowserWindow>();
  browser_->Create(WS_CHILD | WS_VISIBLE, GetViewRect(), this);
  EmbedControl();
}

bool Page::LoadNextWorld() {
  if (!nextWorld_) return false;
  Load(*std::exchange(nextWorld_, std::nullopt));
  return true;
}

void Page::EmbedControl() {
  control_ = CKorvoCtrlFactory::CreateInstance();
  // The interface texts are there once a control is.
  AddStatusButton(kReloadButton, "reload", Settings().GetString("[MenuTitles]tlPopupRefreshName") + " (F5)");
  control_->SetClientSite(this);
  control_->GetEvents().Advise(MakeObject<Events>(*this).get());
  SetStatusText(FormatSetting("[StatusMessages]miStatus003", worldUrl_));
  if (kind_ == Kind::kPlugIn) {
    plugInHost_ = std::make_unique<PlugInHost>(*this, *control_);
    plugInHost_->FetchWorld(worldUrl_, [this] { ActivateControl(); });
  } else {
    CPropExchange parameters = {.properties = {{"SRC", worldUrl_}}};
    control_->DoPropExchange(parameters);
    ActivateControl();
  }
}

// Not before the world file has been read: the control's parts take their looks from it as they are made.
void Page::ActivateControl() {
  SetStatusText("");
  control_->OnActivateInPlace(false);
  COleDispatchDriver(control_.get()).InvokeHelper(typelib::kRegister.id, typelib::kSubscribeScenes);
}

// The control goes first, for its 3D bridge still holds on to the view.
void Page::Unload() {
  if (control_) {
    QueryInterface<IOleCommandTarget>(control_)->Exec(OLECMDID_ONUNLOAD);
    plugInHost_.reset();
    control_->DestroyWindow();
    control_->SetClientSite(nullptr);
    control_ = nullptr;
  }
  if (browser_) browser_->DestroyWindow();
  browser_.reset();
  viscape_.reset();
  placeWorld_.clear();
  SetStatusText("");
}

void Page::HlinkSimpleNavigateToString(const std::string& url, const std::string& target) {
  const Navigation navigation = PlanNavigation(worldUrl_, url, target);
  switch (navigation.kind) {
    case Navigation::Kind::kNothing: break;
    case Navigation::Kind::kWorld: nextWorld_ = navigation.url; break;
    // As it was asked for: under any other name the bridge would take it for a link that the user followed.
    case Navigation::Kind::kViscape: ShowViscapeWorld(url); break;
    case Navigation::Kind::kDocument:
      if (documents_.MayOpen()) {
        OpenInBrowser(navigation.url);  // which tells the user why, should the browser fail
        break;
      }
      [[fallthrough]];
    case Navigation::Kind::kRefused:
      SetStatusText(FormatSetting("[DialogString]cannotOpen", navigation.url));
      break;
  }
}

CRect Page::GetControlRect() const {
  CRect rect = GetClientRect();
  const int height = std::max(rect.Height() * kControlPercent / 100, kLeastControlHeight);
  rect.top = std::max(rect.top, rect.bottom - height);
  return rect;
}

CRect Page::GetViewRect() const {
  CRect rect = GetClientRect();
  rect.bottom = GetControlRect().top;
  return rect;
}

/** An empty URL brings the VRML view back. */
void Page::ShowViscapeWorld(const std::string& url) {
  if (!viscape_ && url.empty()) return;
  if (!viscape_) viscape_ = std::make_unique<viscape::BrowserWindow>(*this, MemberNameOf);
  viscape_->MoveWindow(GetViewRect());
  viscape_->LoadWorld(url);
  viscape_->ShowWindow(url.empty() ? SW_HIDE : SW_SHOW);
  browser_->ShowWindow(url.empty() ? SW_SHOW : SW_HIDE);
}

void Page::OnSize() {
  if (viscape_) viscape_->MoveWindow(GetViewRect());
  if (browser_) browser_->MoveWindow(GetViewRect());
  if (control_) control_->MoveWindow(GetControlRect());
}

void Page::OnClose() { PostQuitMessage(0); }

bool Page::PreTranslateMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_F5) return CFrameWnd::PreTranslateMessage(msg);
  OnReload();
  return true;
}

void Page::OnReload() { nextWorld_ = worldUrl_; }

void Page::OnSceneChange(short scene) {
  const auto name =
      COleDispatchDriver(control_.get()).InvokeHelper(typelib::kSceneGetName.id, scene).As<std::string>();
  // A place's name is its address, and then, after a blank, its title.
  const std::size_t blank = name.find(' ');
  SetWindowText(blank == std::string::npos ? kTitle : name.substr(blank + 1) + " - " + kTitle);

  const std::string named = Settings().GetString("[Server]3dscene");
  const std::string world = BeforeFirstBlank(named.empty() ? name : named);
  if (std::exchange(placeWorld_, world) != world) ShowViscapeWorld(IsViscapeWorld(world) ? world : "");
}

}  // namespace korvo::host
