/*
 * Keeps a plan of the world up to date from two sides, the client's messages and the user's input,
 * and repaints it after changes. A connection counts as running once both a client and a world are
 * there and the first frame has been reported; entities can't be created before that. Steps by the
 * user pass through MoveViewer, which reports them to the client, while a viewpoint set by the
 * client is not reported back.
 */
#include "platform/viscape/browser_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/os/strings.h"
#include "platform/win/drawing.h"

namespace korvo::viscape {
namespace {

constexpr UINT kFirstFrameDue = WM_USER;

enum Timer : UINT { kWalkTimer, kGestureTimer };
constexpr UINT kWalkIntervalMs = 40;
constexpr UINT kGestureCheckMs = 250;
constexpr os::Ticks kGestureMs = 3000;

constexpr double kStride = 0.25;
constexpr double kTurnDegrees = 10;
constexpr double kEyeHeight = 1.75;

std::int32_t ToWire(double coordinate) {
  // The limits are symmetric and fit the 32-bit field, so the cast can't overflow. An eye height
  // of 1.75 becomes 17500.
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::lround(std::clamp(coordinate / kWireUnit, -kMost, kMost)));
}

Spot SpotOf(const Placement& placement) {
  // The heading arrives as raw bytes and may be infinite or no number, which would spoil the sines
  // and cosines taken of it later.
  return {placement.x * kWireUnit, placement.z * kWireUnit,
          std::isfinite(placement.heading) ? placement.heading : 0};
}

}  // namespace

BrowserWindow::BrowserWindow(CWnd& parent, Namer namer) : namer_(std::move(namer)) {
  On(Message().StartConnection, &BrowserWindow::OnStartConnection);
  On(Message().EndConnection, &BrowserWindow::OnEndConnection);
  On(Message().CreateEntity, &BrowserWindow::OnCreateEntity);
  On(Message().SetEntityShowState, &BrowserWindow::OnSetEntityShowState);
  On(Message().DoEntityGesture, &BrowserWindow::OnDoEntityGesture);
  On(Message().SetTrigger, &BrowserWindow::OnSetTrigger);
  On(Message().EnableOnViewpointMove, &BrowserWindow::OnEnableViewpointMove);
  On(Message().EnableOnActivateEntity, &BrowserWindow::OnEnableActivateEntity);
  On(Message().GetWorld, &BrowserWindow::OnGetWorld);
  On(WM_COPYDATA, &BrowserWindow::OnCopyData);
  On(kFirstFrameDue, &BrowserWindow::OnFirstFrameDue);
  On(WM_DESTROY, &BrowserWindow::Disconnect);
  On(WM_PAINT, &BrowserWindow::OnPaint);
  On(WM_KEYDOWN, &BrowserWindow::OnKeyDown);
  On(WM_LBUTTONDOWN, &BrowserWindow::OnLButtonDown);
  On(WM_TIMER, &BrowserWindow::OnTimer);
  if (!Create(WS_CHILD, CRect(), &parent)) AfxThrowResourceException();
  SetWindowText(kTitleMark);
}

void BrowserWindow::LoadWorld(const std::string& name) {
  if (name == plan_.world) return;
  // A client that connected while there was no world has seen no first frame. It stays connected
  // and gets one from the message posted below.
  if (firstFrameReported_) Disconnect();
  KillTimer(kWalkTimer);
  // Replaces viewer, markers and lamp together. `lastId_` lies outside the plan, so ids go on
  // counting from one world to the next.
  plan_ = {.world = name};
  Invalidate();
  PostMessage(kFirstFrameDue);
}

bool BrowserWindow::OnStartConnection(HWND client) {
  // Passing `client_` itself always matches, so whatever an earlier client had switched on is
  // reset before the new one takes over.
  OnEndConnection(client_);
  client_ = client;
  // Posted, not sent, so that the client has the result of its request before the first frame is
  // reported.
  PostMessage(kFirstFrameDue);
  return true;
}

void BrowserWindow::OnEndConnection(HWND client) {
  // A late goodbye from a client that has since been replaced must not end the present connection.
  if (client != client_) return;
  client_ = kNoWindow;
  firstFrameReported_ = reportsMoves_ = reportsClicks_ = false;
  plan_.markers.clear();
  Invalidate();
}

void BrowserWindow::Disconnect() {
  // The state is reset before the client is told, since it may connect again while the message is
  // being handled. Resetting afterwards would wipe out that new connection.
  const HWND client = client_;
  OnEndConnection(client);
  korvo::SendMessage(client, Message().OnAfterLastFrame);
}

void BrowserWindow::OnFirstFrameDue() {
  // The exchange stands last so that the flag is set only when client and world are both there. If
  // a reconnecting client and LoadWorld have each posted this message, the second one stops here.
  if (client_ == kNoWindow || plan_.world.empty() || std::exchange(firstFrameReported_, true)) return;
  korvo::SendMessage(client_, Message().OnBeforeFirstFrame);
}

EntityId BrowserWindow::OnCreateEntity(ATOM url) {
  if (!GlobalGetAtomName(url) || !firstFrameReported_) return 0;
  // Ids start at 1, which keeps 0 free for "none". The marker stays hidden until the client shows
  // it.
  plan_.markers[++lastId_] = {};
  // Posted, so the client has the id as its result before it hears that the entity is complete.
  korvo::PostMessage(client_, Message().OnCreateEntityComplete, false, lastId_);
  return lastId_;
}

Marker* BrowserWindow::MarkerToChange(EntityId id) {
  const auto found = plan_.markers.find(id);
  if (found == plan_.markers.end()) return nullptr;
  // Painting waits for a later WM_PAINT, so the caller can still make its change through the
  // pointer.
  Invalidate();
  return &found->second;
}

void BrowserWindow::OnSetEntityShowState(bool shown, EntityId id) {
  if (Marker* marker = MarkerToChange(id)) marker->shown = shown;
}

void BrowserWindow::OnDoEntityGesture(EntityId id, int gesture) {
  Marker* marker = MarkerToChange(id);
  if (marker == nullptr) return;
  marker->gesture = gesture;
  // A new gesture replaces the old one and starts the three seconds afresh. Its end is noticed at
  // the next check, up to about 250 ms late.
  marker->gestureEnd = os::NowTicks() + kGestureMs;
  SetTimer(kGestureTimer, kGestureCheckMs);
}

void BrowserWindow::EndGestures() {
  bool anyLeft = false;
  for (auto& [id, marker] : plan_.markers) {
    // A marker that never made a gesture has an end of 0 and passes through here unchanged.
    if (os::NowTicks() >= marker.gestureEnd) marker.gesture.reset();
    anyLeft |= marker.gesture.has_value();
  }
  if (!anyLeft) KillTimer(kGestureTimer);
  Invalidate();
}

void BrowserWindow::OnSetTrigger(int value, ATOM name) {
  const std::optional<std::string> trigger = GlobalGetAtomName(name);
  if (!trigger) return;
  if (*trigger == kLampTrigger) plan_.lampLit = value != 0;
  plan_.lastTrigger = Format("%s = %d", trigger->c_str(), value);
  Invalidate();
}

void BrowserWindow::OnEnableViewpointMove(bool on) {
  reportsMoves_ = on;
  // The client learns the present viewpoint at once, without waiting for a step. When reports are
  // switched off, this call sends nothing.
  ReportViewpoint();
}

void BrowserWindow::OnEnableActivateEntity(int, int mask) { reportsClicks_ = mask != 0; }

void BrowserWindow::OnGetWorld() {
  // The copy keeps the bytes in place during the send, while the client's answer might load
  // another world. The size counts the closing zero, so "abc" goes out as 4 bytes.
  const std::string name = plan_.world;
  const COPYDATASTRUCT data{kWorldName, name.size() + 1, name.c_str()};
  korvo::SendMessage(client_, WM_COPYDATA, GetSafeHwnd(), &data);
}

bool BrowserWindow::OnCopyData(HWND, const COPYDATASTRUCT& data) {
  if (data.dwData == kPlaceEntity) {
    const auto record = ReadRecord<EntityPlacement>(data);
    Marker* marker = record ? MarkerToChange(record->id) : nullptr;
    if (marker != nullptr) marker->spot = SpotOf(record->placement);
    return marker != nullptr;
  }
  const auto record = ReadRecord<Placement>(data);
  if (data.dwData != kPlaceViewpoint || !record) return false;
  // Otherwise a walk under way would carry the viewer off from where the client has just put it.
  KillTimer(kWalkTimer);
  plan_.viewer = SpotOf(*record);
  Invalidate();
  return true;
}

void BrowserWindow::OnPaint() {
  CPaintDC dc(this);
  plan_.Draw(dc, GetClientRect(), [this](EntityId id) { return namer_(client_, id); });
}

void BrowserWindow::OnKeyDown(UINT key) {
  Spot spot = plan_.viewer;
  switch (key) {
    case VK_UP: spot = spot.Ahead(kStride); break;
    case VK_DOWN: spot = spot.Ahead(-kStride); break;
    // Headings grow anticlockwise on the plan: from 180, which is up, to 190, which is slightly to
    // the left.
    case VK_LEFT: spot.heading += kTurnDegrees; break;
    case VK_RIGHT: spot.heading -= kTurnDegrees; break;
    default: Default(); return;
  }
  // Reached by the arrow keys alone, so other keys leave a walk under way.
  KillTimer(kWalkTimer);
  MoveViewer(spot);
}

void BrowserWindow::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  const CRect area = GetClientRect();
  if (const EntityId id = plan_.MarkerAt(point, area)) {
    // A click on a marker ends here even when clicks are not reported; it starts no walk.
    if (reportsClicks_) korvo::SendMessage(client_, Message().OnActivateEntity, 0, id);
  } else if (plan_.IsLampAt(point, area)) {
    SwitchLamp();
  } else {
    // Stored as a place in the world, since the same pixel means another spot as soon as the
    // viewer moves.
    destination_ = plan_.SpotAt(point, area);
    SetTimer(kWalkTimer, kWalkIntervalMs);
  }
}

void BrowserWindow::SwitchLamp() {
  const GlobalAtom name(kLampTrigger);
  const Trigger trigger{.value = plan_.lampLit ? 0 : 1, .name = name.get()};
  // The plan changes first, then the client hears of it. `name` stays in scope until the send has
  // returned.
  OnSetTrigger(trigger.value, trigger.name);
  SendRecord(client_, GetSafeHwnd(), kTriggerFired, trigger);
}

void BrowserWindow::OnTimer(UINT id) { id == kWalkTimer ? WalkOn() : EndGestures(); }

void BrowserWindow::WalkOn() {
  const double distance = plan_.viewer.DistanceTo(destination_);
  // The last step covers just what is left: 0.6 units take steps of 0.25, 0.25 and 0.1. Within one
  // wire unit of the goal there is no step, as the direction would mean little.
  if (distance <= kStride) KillTimer(kWalkTimer);
  if (distance > kWireUnit) MoveViewer(plan_.viewer.Facing(destination_).Ahead(std::min(distance, kStride)));
}

void BrowserWindow::MoveViewer(const Spot& spot) {
  // Keeps the heading between -180 and 180, so 190 becomes -170 and repeated turns don't add up.
  plan_.viewer = {spot.x, spot.z, std::remainder(spot.heading, 360.0)};
  Invalidate();
  ReportViewpoint();
}

void BrowserWindow::ReportViewpoint() {
  if (!reportsMoves_) return;
  const Spot& viewer = plan_.viewer;
  SendRecord(client_, GetSafeHwnd(), kViewpointMoved,
             Placement{.x = ToWire(viewer.x),
                       .y = ToWire(kEyeHeight),
                       .z = ToWire(viewer.z),
                       .heading = static_cast<float>(viewer.heading)});
}

}  // namespace korvo::viscape
