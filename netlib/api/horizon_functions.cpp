// The own position, and the host's view of the horizon.
#include <limits>

#include "netlib/api/call.h"
#include "netlib/api/library.h"
#include "netlib/api/session.h"
#include "netlib/transport/chnav.h"
#include "netlib/transport/chnsettings.h"

using namespace korvo;

namespace {

int32_t chiAvatarSndPosition(CSSession& session) {
  CSAvatar& me = *session.myAvatar;
  // Without a pose there is nothing to send. A lost server or a missing scene, by contrast, counts
  // as success below.
  if (!me.pose) return chiStoreError(me, CSErrNotReceived);
  if (session.serverLost || session.currentScene == nullptr) return 0;
  // An invisible avatar keeps its position, while the remaining fields of the pose return to their
  // defaults.
  if (!session.myAvatarVisible) me.pose = chnPose{me.pose->x, me.pose->y, me.pose->z};

  const auto radius = static_cast<float>(session.horizon.radius);
  const int32_t result = chnavSndPosition(session.net, session.SceneId(), radius, *me.pose);
  if (chiReportNetError(me, __func__, result) == kFailed) return kFailed;
  // The view point follows only a report that went out, so after a failed send the ranking stays
  // as it was.
  session.horizon.LookFrom(*me.pose);
  return 0;
}

}  // namespace

int32_t csSessionSndMyPosition(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return kFailed;
  if (session->state != CSSessionInScene) return session.Fail(CSErrWrongState);
  return chiAvatarSndPosition(*session);
}

void csSessionSetHorizon(CSHandle handle, int32_t distance) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  // Any negative distance means the default of 320, while 0 is kept as 0.
  session->horizon.radius = distance < 0 ? chiHorizon::kDefaultRadius : distance;
  // The server learns of the radius with the own position, hence the report at once. Outside a
  // scene it fails, but the radius is kept for the next one.
  csSessionSndMyPosition(handle);
}

int32_t csSessionGetHorizon(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->horizon.radius : kFailed;
}

void csSessionSetHorizonCount(CSHandle handle, int32_t count) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  // Allows 1 to 65535. The new count ranks nobody by itself; it takes effect when avatars or the
  // view point next move.
  if (count < 1 || count > std::numeric_limits<uint16_t>::max()) {
    session.Fail(CSErrBadArgument);
  } else {
    session->horizon.count = count;
  }
}

int32_t csSessionGetHorizonCount(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->horizon.count : kFailed;
}

void csSessionSetMaxNeighboursPP(CSHandle handle, int32_t count) {
  const chiCall<CSSession> session(handle);
  if (!session) return;
  if (count < 1 || count > std::numeric_limits<uint8_t>::max()) {
    session.Fail(CSErrBadArgument);
    return;
  }
  // The library settings are changed too, so sessions created later start with this value. Other
  // existing sessions keep the number they hold.
  session->horizon.maxNeighboursPP = count;
  chiLib().settings.maxNeighboursPP = static_cast<uint8_t>(count);
  chnsessSetMaxNeighboursPP(static_cast<uint8_t>(count));
}

int32_t csSessionGetMaxNeighboursPP(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? session->horizon.maxNeighboursPP : kFailed;
}

int32_t csAvatarInHorizon(CSHandle handle) {
  const chiCall<CSAvatar> avatar(handle);
  // A lingering avatar still counts as in the horizon, and a bad handle gives 0.
  return avatar && avatar->horizonState != chiHorizonState::kOutside;
}
