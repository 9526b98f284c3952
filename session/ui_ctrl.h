#pragma once

#include <memory>
#include <vector>

#include "platform/win/wnd.h"
#include "session/messages.h"
#include "session/net/ccs_session.h"
#include "session/request_params.h"
#include "session/window_list.h"

namespace korvo {

class Shell;

/** A window's subscription to the main loop. `CKorvoUICtrl` owns it. */
struct CKorvoTimerClient {
  WindowRef window;
  int period;     ///< main-loop cycles between two ticks
  int countdown;  ///< cycles until the next

  /** Counts one cycle. True when a tick is due. */
  bool Tick();
  HWND GetWindow() const { return window.Get(); }
};

/** Owns the network session and drives the whole client from one timer.
 *
 *  A cycle pumps the session, whose events go to the listeners as WM_KORVO_EVT_* messages, and then ticks the
 *  timer clients. It runs every "[MultiUser]socketMainTimer" milliseconds, and whenever this hidden window
 *  gets a WM_TIMER, whatever its id. The window also serves the model's WM_KORVO_REQ_* messages.
 *  User-interface thread only. */
class CKorvoUICtrl : public CWnd, private CcsSessionCallback {
 public:
  /** Throws `CResourceException` when the control has no window. */
  explicit CKorvoUICtrl(Shell& control);
  /** Closes the scene and the session. No dialog that the model showed may still be open. */
  ~CKorvoUICtrl() override;

  /** Null is ignored. A window that is added twice hears everything twice. */
  void AddListener(CWnd* window) { listeners_.Add(window); }
  void RemoveListener(CWnd* window) { listeners_.Remove(window); }
  /** True when every delivery returned non-zero. */
  bool Broadcast(UINT message, int value, CcsObject::Ticket object, bool send);

  /** Has WM_KORVO_TICK posted to the window every `period` cycles, first `period` cycles from now. Keep the
   *  result to remove it. A client whose window is gone is skipped. */
  CKorvoTimerClient* AddTimerClient(CWnd* window, int period);
  /** Leaves alone a client that is not registered, such as after `RemoveAllTimerClients`. */
  void RemoveTimerClient(CKorvoTimerClient* client);
  void RemoveAllTimerClients() { timerClients_.clear(); }

  /** The period of the main timer. */
  UINT GetCycleMs() const { return cycleMs_; }

  /** Null while there is none. A dialog may let a reconnect run, so do not keep it across one. */
  CcsSession* GetSession() const { return session_.get(); }
  /** False without a session, or when its server sends no totals. */
  bool GetSessionInfo(SceneListInfo& info) const;

 private:
  void OnTimer();
  void TickTimerClients();

  void CreateSession();
  int CloseSession();
  void DeleteRetiredSessions();

  void RouteRequests();
  int Answer(UINT event, int error);
  int AnswerIfRefused(int result, UINT event, const CcsObject& object);
  int OnReqOpenSession(WPARAM, const CKorvoSessionParams* params);
  int OnReqCloseSession();
  int OnReqAuthUrl();
  int OnReqOpenScene(WPARAM, const CKorvoSceneParams& params);
  int OnReqCloseScene();
  int OnReqSceneList();
  int OnReqGroupList();
  int OnReqAvatarAll();
  int OnReqAvatarPublicInfo(WPARAM, const CKorvoAvatarRequest& request);
  int OnReqAvatarIpAddress(WPARAM, const CKorvoAvatarRequest& request);
  int OnReqAvatarDefinition(WPARAM, const CKorvoAvatarRequest& request);
  int OnReqAvatarPosition(WPARAM, const CKorvoAvatarRequest& request);
  int OnReqGroupStart(WPARAM, const CKorvoGroupParams& params);
  int OnReqGroupJoin(WPARAM, const CKorvoGroupRequest& request);
  int OnReqGroupDescription(WPARAM, const CKorvoGroupRequest& request);
  int OnReqGroupMemberList(WPARAM, const CKorvoGroupRequest& request);
  int OnReqPeerCall(WPARAM, CKorvoPeerCallParams& call);
  bool BeginRequest(const char* name, const void* block = nullptr) const;

  void EvtSessionOpen(int value) override;
  void EvtSessionOpenScene(int value) override;
  void EvtSessionNewScene(CcsScene& scene) override;
  void EvtSessionPreDeleteScene(CcsScene& scene) override;
  void EvtSessionSceneList(int value) override;
  void EvtSessionAuthUrl(int value) override;
  void EvtAvatarNew(CcsAvatar& avatar) override;
  void EvtAvatarAll(int value) override;
  void EvtAvatarDefinition(CcsAvatar& avatar, int value) override;
  void EvtAvatarPublicInfo(CcsAvatar& avatar, int value) override;
  void EvtAvatarIpAddress(CcsAvatar& avatar, int value) override;
  void EvtAvatarMotionName(CcsAvatar& avatar, int value) override;
  void EvtAvatarPosition(CcsAvatar& avatar, int value) override;
  void EvtAvatarMoved(CcsAvatar& avatar) override;
  void EvtAvatarLeftHorizon(CcsAvatar& avatar) override;
  void EvtAvatarEnterHorizon(CcsAvatar& avatar) override;
  void EvtAvatarPreDelete(CcsAvatar& avatar) override;
  void EvtGroupNew(CcsGroup& group) override;
  void EvtGroupList(int value) override;
  void EvtGroupJoin(CcsGroup& group, int value) override;
  void EvtGroupStart(CcsGroup& group, int value) override;
  void EvtGroupDescription(CcsGroup& group, int value) override;
  void EvtGroupMemberJoined(CcsGroup& group) override;
  void EvtGroupMemberLeft(CcsGroup& group) override;
  void EvtGroupMemberList(CcsGroup& group, int value) override;
  void EvtGroupData(CcsGroup& group, int value) override;
  void EvtGroupPreDelete(CcsGroup& group) override;
  void EvtSceneSetMotionName(int value) override;
  void EvtSceneUrl(int value) override;
  void EvtSessionLostServer() override;
  void EvtSessionHubMessage(int value) override;
  void EvtPeerCall(CcsPeer& peer, int value) override;
  void EvtPeerRing(CcsPeer& peer, int value) override;
  void EvtPeerHangup(CcsPeer& peer, int value) override;
  void EvtPeerData(CcsPeer& peer, int value) override;
  void EvtPeerPartnerLeft(CcsPeer& peer) override;
  void EvtPeerPreDelete(CcsPeer& peer) override;
  void EvtShObjectInit(CcsShObject& object, int value) override;
  void EvtShObjectNew(CcsShObject& object, int value) override;
  void EvtShObjectLock(CcsShObject& object, int value) override;
  void EvtShFieldInit(CcsShField& field, int value) override;
  void EvtShFieldNew(CcsShField& field, int value) override;
  void EvtShFieldChanged(CcsShField& field) override;

  UINT cycleMs_ = 0;
  std::unique_ptr<CcsSession> session_;
  /** Closed sessions that library calls on the stack may still be using. */
  std::vector<std::unique_ptr<CcsSession>> retiredSessions_;
  WindowList listeners_;
  std::vector<std::unique_ptr<CKorvoTimerClient>> timerClients_;
};

}  // namespace korvo
