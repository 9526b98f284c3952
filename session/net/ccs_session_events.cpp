// The bridge from the library's one event handler to the operations of `CcsSessionCallback`.

#include <algorithm>
#include <iterator>

#include "session/net/ccs_session.h"

namespace korvo {
namespace {

using Callback = CcsSessionCallback;

// An operation's signature says which of the event's arguments it takes.
void Call(Callback& callback, void (Callback::*operation)(), CSHandle, int) { (callback.*operation)(); }

// Chosen for events that concern the whole session: the handle is dropped and only the value is
// passed on.
void Call(Callback& callback, void (Callback::*operation)(int), CSHandle, int value) {
  (callback.*operation)(value);
}

// `Wrapper` is deduced from the operation's parameter, so `EvtAvatarNew(CcsAvatar&)` looks the
// handle up as a `CcsAvatar`. Without a wrapper the event is skipped, since the operation takes a
// reference.
template <class Wrapper>
void Call(Callback& callback, void (Callback::*operation)(Wrapper&), CSHandle handle, int) {
  if (Wrapper* wrapper = Wrapper::FromHandle(handle)) (callback.*operation)(*wrapper);
}

// The same for operations that also want the value, such as `EvtAvatarDefinition(CcsAvatar&,
// int)`.
template <class Wrapper>
void Call(Callback& callback, void (Callback::*operation)(Wrapper&, int), CSHandle handle, int value) {
  if (Wrapper* wrapper = Wrapper::FromHandle(handle)) (callback.*operation)(*wrapper, value);
}

// With the operation as a template argument, each instance is a plain function of one common type,
// which is what lets `EventRoute` hold them all in a constant table.
template <auto kOperation>
void Deliver(Callback& callback, CSHandle handle, int value) {
  Call(callback, kOperation, handle, value);
}

// For objects the library is about to delete: the callback still sees an attached wrapper, and
// only afterwards is it detached from the handle.
template <class Wrapper, void (Callback::*kOperation)(Wrapper&)>
void DeliverAndDetach(Callback& callback, CSHandle handle, int) {
  Wrapper* wrapper = Wrapper::FromHandle(handle);
  if (!wrapper) return;
  // This share keeps the wrapper alive until `Detach` has run, even if the callback gives up the
  // other shares.
  const std::shared_ptr<Wrapper> held = wrapper->Share();
  (callback.*kOperation)(*held);
  held->Detach();
}

// For shared objects and fields, whose deletion is not reported to the callback. A handle with no
// wrapper needs nothing.
void DetachOnly(Callback&, CSHandle handle, int) {
  if (CcsObject* wrapper = CcsObject::AttachedTo(handle)) wrapper->Detach();
}

// Gives events that need no action a route, so that `deliver` is never null.
void Ignore(Callback&, CSHandle, int) {}

struct EventRoute {
  int code;
  void (*deliver)(Callback&, CSHandle, int);
};

// One table serves both registration and lookup, so a new event needs only a row here. Rows must
// be in rising order of the numeric code, whatever their names suggest, and each code may appear
// once.
constexpr EventRoute kRoutes[] = {
    {CSEvtException, Ignore},
    {CSEvtSessionOpen, Deliver<&Callback::EvtSessionOpen>},
    {CSEvtSessionOpenScene, Deliver<&Callback::EvtSessionOpenScene>},
    {CSEvtSessionNewScene, Deliver<&Callback::EvtSessionNewScene>},
    {CSEvtSessionSceneList, Deliver<&Callback::EvtSessionSceneList>},
    {CSEvtSessionPreDelete, Ignore},
    {CSEvtSessionPreDeleteScene, DeliverAndDetach<CcsScene, &Callback::EvtSessionPreDeleteScene>},
    {CSEvtSessionLostServer, Deliver<&Callback::EvtSessionLostServer>},
    {CSEvtSessionHubMessage, Deliver<&Callback::EvtSessionHubMessage>},
    {CSEvtSessionAuthUrl, Deliver<&Callback::EvtSessionAuthUrl>},
    {CSEvtSceneSetMotionName, Deliver<&Callback::EvtSceneSetMotionName>},
    {CSEvtSceneUrl, Deliver<&Callback::EvtSceneUrl>},
    {CSEvtAvatarNew, Deliver<&Callback::EvtAvatarNew>},
    {CSEvtAvatarDefinition, Deliver<&Callback::EvtAvatarDefinition>},
    {CSEvtAvatarPublicInfo, Deliver<&Callback::EvtAvatarPublicInfo>},
    {CSEvtAvatarPosition, Deliver<&Callback::EvtAvatarPosition>},
    {CSEvtAvatarMotionName, Deliver<&Callback::EvtAvatarMotionName>},
    {CSEvtAvatarLeftHorizon, Deliver<&Callback::EvtAvatarLeftHorizon>},
    {CSEvtAvatarEnterHorizon, Deliver<&Callback::EvtAvatarEnterHorizon>},
    {CSEvtAvatarPreDelete, DeliverAndDetach<CcsAvatar, &Callback::EvtAvatarPreDelete>},
    {CSEvtAvatarAll, Deliver<&Callback::EvtAvatarAll>},
    {CSEvtAvatarMoved, Deliver<&Callback::EvtAvatarMoved>},
    {CSEvtAvatarIpAddress, Deliver<&Callback::EvtAvatarIpAddress>},
    {CSEvtPeerCall, Deliver<&Callback::EvtPeerCall>},
    {CSEvtPeerRing, Deliver<&Callback::EvtPeerRing>},
    {CSEvtPeerHangup, Deliver<&Callback::EvtPeerHangup>},
    {CSEvtPeerData, Deliver<&Callback::EvtPeerData>},
    {CSEvtPeerPartnerLeft, Deliver<&Callback::EvtPeerPartnerLeft>},
    {CSEvtPeerPreDelete, DeliverAndDetach<CcsPeer, &Callback::EvtPeerPreDelete>},
    {CSEvtGrpNew, Deliver<&Callback::EvtGroupNew>},
    {CSEvtGrpPreDelete, DeliverAndDetach<CcsGroup, &Callback::EvtGroupPreDelete>},
    {CSEvtGrpList, Deliver<&Callback::EvtGroupList>},
    {CSEvtGrpDescription, Deliver<&Callback::EvtGroupDescription>},
    {CSEvtGrpMemberJoined, Deliver<&Callback::EvtGroupMemberJoined>},
    {CSEvtGrpMemberLeft, Deliver<&Callback::EvtGroupMemberLeft>},
    {CSEvtGrpMemberList, Deliver<&Callback::EvtGroupMemberList>},
    {CSEvtGrpStart, Deliver<&Callback::EvtGroupStart>},
    {CSEvtGrpJoin, Deliver<&Callback::EvtGroupJoin>},
    {CSEvtGrpData, Deliver<&Callback::EvtGroupData>},
    {CSEvtTagObjPreDelete, Ignore},
    {CSEvtShObjectInit, Deliver<&Callback::EvtShObjectInit>},
    {CSEvtShObjectPreDelete, DetachOnly},
    {CSEvtShObjectLock, Deliver<&Callback::EvtShObjectLock>},
    {CSEvtShFieldInit, Deliver<&Callback::EvtShFieldInit>},
    {CSEvtShFieldPreDelete, DetachOnly},
    {CSEvtShFieldChanged, Deliver<&Callback::EvtShFieldChanged>},
    {CSEvtShObjectNew, Deliver<&Callback::EvtShObjectNew>},
    {CSEvtShFieldNew, Deliver<&Callback::EvtShFieldNew>},
};

const EventRoute* FindRoute(int code) {
  const auto* route =
      std::lower_bound(std::begin(kRoutes), std::end(kRoutes), code,
                       [](const EventRoute& entry, int wanted) { return entry.code < wanted; });
  // `lower_bound` stops at the first code that is not smaller. With codes 3 and 5 in the table, a
  // search for 4 stops at 5, so the code has to be compared again.
  return route != std::end(kRoutes) && route->code == code ? route : nullptr;
}

// The binary search in `FindRoute` relies on this order; a misplaced row stops the build.
static_assert(std::is_sorted(std::begin(kRoutes), std::end(kRoutes),
                             [](const EventRoute& a, const EventRoute& b) { return a.code < b.code; }));

// More than 1 while a dialog, shown from an event, keeps the main loop running.
int g_deliveryDepth = 0;

// Counting in a destructor keeps the depth right on every way out, and a count instead of a flag
// lets a nested delivery end without hiding the outer one.
struct DeliveryScope {
  DeliveryScope() { ++g_deliveryDepth; }
  ~DeliveryScope() { --g_deliveryDepth; }
};

}  // namespace

// The owner asks this before it destroys a session; while it is true, `Retire` is the call that
// can still be made.
bool CcsSession::IsDeliveringEvent() { return g_deliveryDepth > 0; }

void CcsSession::RegisterEvents() {
  // Set without a session handle, unlike the registrations below, which are made for this session
  // alone.
  csSetErrorHandler(EventHandler);
  for (const EventRoute& route : kRoutes) {
    csRegisterHandler(handle_, route.code, EventHandler);
    csActivateEvent(handle_, route.code, 1);
  }
}

// Static, because the library calls a plain function; the session is recovered from the event's
// handle.
int CcsSession::EventHandler(int code, CSHandle handle, std::int32_t value) {
  // Its handle may be a bad one, and looking that up would raise the exception again.
  if (code == CSEvtException) return 0;
  const EventRoute* route = FindRoute(code);
  // The handle may belong to an avatar, a group or another object, so its session is looked up
  // first, and the user data is read from that.
  auto* session = static_cast<CcsSession*>(csGetUserDataPtr(csGetSessionHandle(handle)));
  // A retired session has no callback, so events that still come in end here.
  if (!route || !session || !session->callback_) return 0;
  if (code == CSEvtSessionOpen) session->TraceLocalPort();  // the login may have moved to another transport
  const DeliveryScope scope;
  // The callback may retire the session, which clears `callback_`. The reference was taken before
  // that, and nothing below touches the session again.
  route->deliver(*session->callback_, handle, value);
  return 0;
}

}  // namespace korvo
