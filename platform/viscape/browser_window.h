#pragma once

#include "platform/viscape/plan.h"

namespace korvo::viscape {

/** Takes the Viscape browser's place, and serves one client by the messages of "protocol.h".
 *
 *  It reads no world and no model. It draws a plan of the place with a marker for each entity, on which
 *  the user walks with the arrow keys or by clicking the ground. */
class BrowserWindow : public CWnd {
 public:
  /** Gives the label of an entity that `client` has created, since no message does. */
  using Namer = std::function<std::string(HWND client, EntityId id)>;

  /** Makes a hidden child of `parent`, without a world. Throws `CResourceException` when that fails. */
  BrowserWindow(CWnd& parent, Namer namer);

  /** Goes to another world, or to none with an empty name. The last frame of the old one ends the connection.
   *  A client that then connects again learns the name: that is how it hears of a link. */
  void LoadWorld(const std::string& name);

 private:
  // The client's messages
  bool OnStartConnection(HWND client);
  void OnEndConnection(HWND client);
  void OnFirstFrameDue();
  EntityId OnCreateEntity(ATOM url);
  void OnSetEntityShowState(bool shown, EntityId id);
  void OnDoEntityGesture(EntityId id, int gesture);
  void OnSetTrigger(int value, ATOM name);
  void OnEnableViewpointMove(bool on);
  void OnEnableActivateEntity(int, int mask);
  void OnGetWorld();
  bool OnCopyData(HWND, const COPYDATASTRUCT& data);
  void Disconnect();
  /** Null for an unknown id. The plan is painted again. */
  Marker* MarkerToChange(EntityId id);

  // The user
  void OnPaint();
  void OnKeyDown(UINT key);
  void OnLButtonDown(UINT, CPoint point);
  void OnTimer(UINT id);
  void WalkOn();
  void EndGestures();
  void SwitchLamp();
  void MoveViewer(const Spot& spot);
  void ReportViewpoint();

  const Namer namer_;
  Plan plan_;
  Spot destination_;
  EntityId lastId_ = 0;

  HWND client_ = kNoWindow;
  bool firstFrameReported_ = false;
  bool reportsMoves_ = false;
  bool reportsClicks_ = false;
};

}  // namespace korvo::viscape
