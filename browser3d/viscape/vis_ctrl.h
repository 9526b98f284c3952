#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser3d/viscape/avatar_cache.h"
#include "browser3d/viscape/entity.h"
#include "platform/os/clock.h"

namespace korvo {

class CKorvoObjectList;
class Feeder;
struct CKorvoTimerClient;

/** The bridge between the model and the Viscape browser, for places whose world is a ".svr" file.
 *
 *  It looks for the browser's window at every tick until it is accepted there, and is connected from the
 *  world's first frame on. It notes in its entity list what the members do, which a `Feeder` passes on, and
 *  it tells the others where the user walks and which triggers fire. User-interface thread only. */
class CKorvoVisCtrl : public CWnd {
 public:
  /** The window property that holds the bridge's own handle. */
  static constexpr std::string_view kProperty = "mvpro visctrl";

  explicit CKorvoVisCtrl(CWnd* parent);
  ~CKorvoVisCtrl() override;

  /** Starts to follow the model. False without a window or a model. */
  bool Init();
  /** Leaves the browser and the model. Harmless when done already. */
  void ShutDown();

  /** The name of the member whom one of the browser's entities shows; empty for any other id. */
  std::string GetMemberName(viscape::EntityId id);

 private:
  bool IsConnected() const { return feeder_ != nullptr; }

  // The connection
  bool TryConnect();
  bool CountAttempt();
  void SearchBrowser();
  bool ConnectToAny(const std::vector<HWND>& candidates);
  void ShowStatus(const std::string& text) const;
  bool OnBeforeFirstFrame();
  void OnAfterLastFrame();
  void OnFeederDue();
  void StopFeeding();
  void EndConnection();
  void ForgetBrowser();
  void ClearEntities();

  // The model's notifications
  void OnObjectNew(ModelKey key);
  void OnObjectDelete(ModelKey key);
  void OnObjectUpdate(ModelKey key);
  void OnSceneNew(ModelKey key);
  void OnSceneUpdate(ModelKey key);
  void OnAvatarUpdate(CKorvoVisEntity& entity, const std::string& url);
  void OnGesture(CKorvoVisEntity& entity);
  void OpenWorld(const std::string& url);
  std::string UrlOf(ModelKey key) const;
  void OnUrlLoaded(int status, const CKorvoUrlLoader& loader);

  // The browser's reports
  bool OnCreateEntityComplete(bool failed, viscape::EntityId id);
  bool OnActivateEntity(int, viscape::EntityId id);
  bool OnCopyData(HWND, const COPYDATASTRUCT& data);
  bool OnViewpointMoved(const COPYDATASTRUCT& data);
  bool OnWorldName(const COPYDATASTRUCT& data);
  void OnTriggerFired(const COPYDATASTRUCT& data);
  void RunCycle() const;

  // The tick
  void OnTick();
  void SendOwnPosition();
  ModelKey UpdateAvatarEntities();
  bool UpdateAvatarEntity(CKorvoVisEntity& entity, std::unique_lock<std::mutex>& lock);
  void BeamTo(ModelKey key);

  CKorvoObjectList* model_ = nullptr;  // null before `Init` and after `ShutDown`
  CKorvoTimerClient* timerClient_ = nullptr;
  const std::string connectingText_;
  const std::string connectedText_;
  const GlobalAtom defaultAvatar_;
  AvatarCache cache_;
  VisEntityList list_;
  std::vector<std::string> receivedTriggers_;

  HWND viscape_ = kNoWindow;
  std::unique_ptr<Feeder> feeder_;  // while connected
  int attempts_ = 0;                // negative while the page is given time to change the world
  std::string worldUrl_;
  bool worldReady_ = false;

  WorldPose ownPose_;
  bool ownPoseKnown_ = false;
  bool viewpointMoved_ = false;
  int firstPositionsSent_ = 0;
  os::Ticks ownPoseSent_ = os::NowTicks();
};

}  // namespace korvo
