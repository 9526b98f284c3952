// Entering and leaving places.

#include <algorithm>

#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

// Decides which place to enter and how its world is shown, then asks for it. EnterScene takes the
// place from its arguments or from the settings, stores it, classifies the world and either loads
// a frameset or goes straight on to RequestOpenScene. The settings carry the place from one step
// to the next and across a page change, so they must be written before LoadFrameset copies them.
// browserType_ keeps the latest classification.
constexpr std::string_view kVrmlAvatar = "[MultiUser]avatarVrmlDefinition";
constexpr std::string_view kViscapeAvatar = "[MultiUser]avatarViscapeDefinition";

/** Whether the address names a file in one of the X3D encodings. */
bool IsX3dAddress(std::string_view address) {
  constexpr std::string_view kEndings[] = {".x3d",   ".x3dv",   ".x3db",   ".x3dz",
                                           ".x3dvz", ".x3d.gz", ".x3dv.gz"};
  // Cuts off query and fragment and ignores case, so "Town.X3D?v=2" is tested as "town.x3d". An
  // address with neither is taken whole.
  const std::string path = ToLower(address.substr(0, address.find_first_of("?#")));
  return std::ranges::any_of(kEndings, [&](std::string_view ending) { return path.ends_with(ending); });
}

/** How the world at `url`, which a place's title may follow, is shown. */
PlaceView ClassifyWorld(std::string_view url) {
  PlaceView view{Mode3d::kNone, BeforeFirstBlank(url)};
  if (HasExtension(url, ".svr")) view.mode = Mode3d::kViscape;
  if (HasExtension(url, ".wr")) view.mode = Mode3d::kVrml;
  // Tested last, and only if no other format matched. It looks at the part before the blank, so
  // "town.x3dv Old Town" still counts as X3D.
  if (view.mode == Mode3d::kNone && IsX3dAddress(view.world)) view.mode = Mode3d::kX3d;
  return view;
}

/** What the reloaded page needs in order to come back to this place. */
constexpr std::pair<std::string_view, std::string_view> kLastSceneKeys[] = {
    {"[Server]lastserver", "[Server]server"},   {"[Server]lastport", "[Server]port"},
    {"[Server]last3dscene", "[Server]3dscene"}, {"[Server]lastscene", "[Server]scene"},
    {"[Server]lastsname", "[Server]sname"},
};

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Takes at most one quote from each end; the two need not match. The trimmed value is written
// back, so running it again on an unquoted value changes nothing.
void RemoveQuotes(std::string_view key) {
  const std::string stored = Settings().GetString(key);
  std::string_view value = Trim(stored);
  if (!value.empty() && IsQuote(value.front())) value.remove_prefix(1);
  // Asks for emptiness again, because a value of a single quote is used up by the line before.
  if (!value.empty() && IsQuote(value.back())) value.remove_suffix(1);
  Settings().SetString(key, value);
}

// For a world file, scene holds the file name, a blank and perhaps the title, while scene3d holds
// the address of the 3D world.
struct Place {
  std::string scene;
  std::string sname;
  std::string scene3d;

  bool IsWorldFile() const { return HasExtension(scene, kWorldFileExtension); }
};

Place StoredPlace() {
  Place place{Settings().GetString("[Server]scene"), Settings().GetString("[Server]sname"),
              Settings().GetString("[Server]3dscene")};
  // Others know an untitled world file by its name and one blank, which a later login must not add again.
  if (place.IsWorldFile() && !Contains(place.scene, " ")) place.scene += ' ';
  return place;
}

// Leaves out the scene itself, which EnterScene stores once the title has been joined to it.
void StorePlace(const Place& place, const std::string& frameset) {
  Settings().SetString("[Server]frameset", frameset);
  Settings().SetString("[Server]sname", place.sname);
  Settings().SetString("[Server]3dscene", BeforeFirstBlank(place.scene3d));
}

std::string OwnNickname() {
  const CKorvoSettings& settings = Settings();
  return Nickname{settings.GetString("[Public Info]userName"), settings.GetString("[Public Info]userPreName"),
                  settings.GetString("[Public Info]userPostName")}
      .ToText();
}

CKorvoPublicInfoParams OwnPublicInfo() {
  const CKorvoSettings& settings = Settings();
  return {settings.GetString("[Public Info]firstName"), settings.GetString("[Public Info]lastName"),
          settings.GetString("[Public Info]interests"), settings.GetString("[Public Info]url")};
}

void TraceSceneRequest(const CKorvoSceneParams& params) {
  TraceMessage("CKorvoObjectList::RequestOpenScene() called with\n");
  TraceMessage(" <scene=%s>\n", params.sceneName.c_str());
  TraceMessage(" <motion=%s>\n", params.motion.c_str());
  TraceMessage(" <avatar=%s>\n", params.avatarDefinition.c_str());
  TraceMessage(" <nickname=%s>\n", params.nickname.c_str());
  TraceMessage(" <visible=%d>\n", params.visible);
  TraceMessage(" <force=%d>\n", params.force);
}

}  // namespace

bool CKorvoObjectList::EnterScene(const std::string& scene, const std::string& sname,
                                  const std::string& scene3d, const std::string& frameset) {
  // An empty scene means the stored place; sname and scene3d are then ignored, but frameset still
  // counts.
  Place place = scene.empty() ? StoredPlace() : Place{scene, sname, scene3d};
  if (!scene.empty()) StorePlace(place, frameset);
  // Any old title is dropped before the new one is added: "town Old" with the title "New" becomes
  // "town New", so that repeated entries do not pile up titles.
  if (place.IsWorldFile() && !place.sname.empty())
    place.scene = BeforeFirstBlank(place.scene) + ' ' + place.sname;
  Settings().SetString("[Server]scene", place.scene);

  // A world file has its 3D address apart from its name; for other places the name itself is the
  // address.
  const std::string world = place.IsWorldFile() ? BeforeFirstBlank(place.scene3d) : place.scene;
  browserType_ = ClassifyWorld(world);
  if (frameset.empty()) return RequestOpenScene(place.scene, browserType_);
  LoadFrameset(frameset);
  return true;
}

void CKorvoObjectList::LoadFrameset(const std::string& frameset) {
  for (const auto& [last, current] : kLastSceneKeys)
    Settings().Store(last, Settings().GetString(current), true);
  // Tells the reloaded page to use the copies, so it is set after them and before the document is
  // replaced.
  Settings().StoreInt("[Server]uselastscene", 1, true);
  control_.ShowDocument(frameset, "_top");
}

bool CKorvoObjectList::RequestOpenScene(const std::string& scene, const PlaceView& view) {
  // Both definitions are stripped before either is read, so the request carries no quotes.
  RemoveQuotes(kVrmlAvatar);
  RemoveQuotes(kViscapeAvatar);
  if (view.mode == Mode3d::kVrml || view.mode == Mode3d::kViscape) {
    sceneParams_.avatarDefinition =
        Settings().GetString(view.mode == Mode3d::kVrml ? kVrmlAvatar : kViscapeAvatar);
  }
  control_.Set3dMode(view);

  // The members stay filled after the request: AskForRegistration later reads the scene name from
  // them.
  sceneParams_.sceneName = sceneParams_.motion = scene;
  sceneParams_.nickname = OwnNickname();
  sceneParams_.visible = sceneParams_.force = true;
  sceneParams_.publicInfo = OwnPublicInfo();
  TraceSceneRequest(sceneParams_);
  uiCtrl_.SendMessage(WM_KORVO_REQ_OPENSCENE, 0, &sceneParams_);
  // Colour numbers start afresh with every entry.
  nextColourId_ = 1;
  return true;
}

bool CKorvoObjectList::RequestCloseScene(bool resetColours) {
  // Shared objects belong to the place, so they go before the request; avatars, groups and scenes
  // keep their handles here.
  OnObjectPreDelete(false);
  avatarChanged_ = false;
  control_.ResetColors(resetColours);
  if (ListTabs* lists = GetListManager()) lists->SetReloadTabs();
  uiCtrl_.SendMessage(WM_KORVO_REQ_CLOSESCENE);
  return true;
}

// A null url asks about the current place, whereas an empty string is classified as it stands. The
// answer is also kept in browserType_, so asking changes state.
Mode3d CKorvoObjectList::GetBrowserType(const char* url) {
  std::string world = url ? url : "";
  // Before the first scene, the world's own 3D scene is the one to come.
  if (!url)
    world = currentScene_ != 0 ? GetSceneUrlOrName(currentScene_) : Settings().GetString("[Server]3dscene");
  browserType_ = ClassifyWorld(world);
  return browserType_.mode;
}

void CKorvoObjectList::OpenWorldScene() {
  // Uses a local view and leaves browserType_ alone; worlds that are not VRML are not shown ahead
  // of entry.
  const PlaceView world = ClassifyWorld(Settings().GetString("[Server]3dscene"));
  if (world.mode == Mode3d::kVrml) control_.Set3dMode(world);
}

}  // namespace korvo
