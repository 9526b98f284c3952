#pragma once

#include <memory>
#include <string>

#include "control/app/shell.h"
#include "control/ole_control.h"
#include "control/type_library.h"
#include "control/world_file/avatar_choice.h"

namespace korvo {

class CKorvoChatDataWnd;
class CKorvoLayoutWnd;
class CKorvoModalThread;
class CKorvoObjectList;
class CKorvoUICtrl;
class CKorvoVoiceCtrl;
class PlugInUpdates;
struct CKorvoTimerClient;

/** The control that a page embeds, and the root of the client. Its window's creation builds the parts, its
 *  ticks open the world and then the session, and the page's unloading takes everything down again.
 *
 *  One control is active in a process. Another, made meanwhile, shows an error box in place of a window and
 *  touches nothing that the first one uses.
 *
 *  The container calls it through `Invoke`, with the ids of type_library.h, and must not shut it down while
 *  one of its handlers is running, as one is whenever a dialog or a menu is open. */
class CKorvoCtrl : public COleControl, public IOleCommandTarget, public Shell {
 public:
  CKorvoCtrl();
  ~CKorvoCtrl() override;

  static std::string GetVersionString();
  static int GetTypeInfoCount() { return 1; }

  /** Reads the world file that the property "SRC" names. Blocks while that is downloaded. */
  void DoPropExchange(CPropExchange& exchange) override;
  bool OnDoVerb(int verb) override;
  UINT GetControlFlags() const override;
  bool PreTranslateMessage(const MSG& msg) override;

  // IOleCommandTarget
  HRESULT QueryStatus(std::span<OLECMD> commands) override;
  HRESULT Exec(UINT command) override;

  // Shell
  CWnd& GetWindow() override { return *this; }
  int RunModal(CDialog& dialog, unsigned timeoutMs = kModalTimeoutMs, bool broadcastCancel = false) override;
  bool IsModalThreadRunning() const override { return modalThread_ != nullptr; }
  void TrackPopup(CMenu& menu, CPoint point, CWnd& owner) override;
  void AboutBox() override;
  void ShowDocument(const std::string& url, const std::string& target) override;
  void ShowStatus(const std::string& text) override;
  void Set3dMode(const PlaceView& view) override;
  bool ReadParams(const std::string& file, bool newServer) override;
  bool AreParamsRead() const override { return paramsRead_; }
  std::string GetConfigUrl() const override { return configUrl_; }
  void MakeAbsolute(const std::string& base, std::string& url) const override;
  void ResetColors(bool toDefaults) override;
  bool SetAvatarVrmlDefinition(const std::string& url) override;
  bool SetAvatarViscapeDefinition(const std::string& url) override;

 private:
  enum class StartUpState { kWaitingForParams, kWorldOpened, kSessionRequested };

  // korvo_ctrl.cpp
  bool IsStarted() const { return uiCtrl_ != nullptr; }
  int StartUp();
  void CreateParts();
  void OnTick();
  bool FollowRedirect();
  void OpenWorld();
  void ShutDown();
  void DeleteParts();
  void ReleaseProcess();
  bool OnOpen() override;
  void OnHide() override;
  void OnDestroy();

  // korvo_ctrl_container.cpp
  void ConnectToContainer();
  template <const typelib::Member& kMember, class Result, class... Params>
  void Expose(Result (CKorvoCtrl::*method)(Params...));
  template <const typelib::Member& kEvent, class Argument>
  void Fire(const Argument& argument);
  std::string GetVersion();
  std::string AvatarGetNickname(short handle);
  std::string SceneGetName(short handle);
  bool Register(short subscribe);
  void RemoveListeners();
  void FireOnStatusMessage(const std::string& text);
  void FireOnAvatarNew(short handle);
  void FireOnAvatarDelete(short handle);
  void FireOnSceneNew(short handle);
  void FireOnSceneChange(short handle);
  void FireOnSceneDelete(short handle);
  void FireOnSceneUpdate(short handle);
  void FireOnAvatarUpdate(short handle);
  void OnObjectNew(short handle);
  void OnObjectDelete(short handle);
  void OnObjectUpdate(short handle);
  void OnSize(UINT type, int cx, int cy);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseActivate();
  void OnParentNotify(UINT buttonMessage);
  void OnContextMenu() {}

  // korvo_ctrl_plugin.cpp
  void SetNetscapeWindowHandle(HWND window);
  void SetNetscapeNotifyUrl(const std::string& url, const std::string& file, short reason);
  void TakeDelivery(const std::string& url, const std::string* file);
  void SetConfigFile(const std::string& file);

  // korvo_ctrl_dialogs.cpp
  void OnProperties() override;

  // korvo_ctrl_world.cpp
  /** Says that the world file at `source` cannot be used, in the text that `key` names. */
  void ShowLoadError(const std::string& source, std::string_view key = "[DialogString]vtxLoadError");
  void RefuseX3dScene(const std::string& scene);
  void ShowLoadFailure();

  const bool otherInstanceActive_;
  bool holdsInstanceFlag_;
  std::string x3dNote_;  // what the status bar says of the current place, to be taken away with it

  std::unique_ptr<CKorvoUICtrl> uiCtrl_;
  std::unique_ptr<CKorvoObjectList> objectList_;
  std::unique_ptr<CKorvoLayoutWnd> layoutWnd_;
  std::unique_ptr<CKorvoVoiceCtrl> voiceCtrl_;
  std::unique_ptr<PlugInUpdates> plugInUpdates_;
  std::unique_ptr<CKorvoChatDataWnd> chatDataWnd_;
  CKorvoTimerClient* timerClient_ = nullptr;
  CKorvoModalThread* modalThread_ = nullptr;

  StartUpState startUpState_ = StartUpState::kWaitingForParams;
  short subscription_ = 0;
  bool rightAligned_ = false;

  bool paramsRead_ = false;
  std::string failedWorld_;  // a world file that could not be read, until the window says so
  std::string configUrl_;
  worldFile::AvatarChoice avatar_;
};

}  // namespace korvo
