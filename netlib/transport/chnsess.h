// Network sessions: the transport's half of a session, as the API layer sees it.
//
// Unless said otherwise a call returns 0 or a chnErr, kChnBadSession for a handle that names no network
// session. A request only sends; `context` comes back in the event that answers it. A cancel drops the queued
// request, so that it is neither resent nor answered. All calls are made under the library lock.
#pragma once

#include <cstdint>
#include <string_view>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chnerr.h"

namespace korvo {

/** Makes a session without a connection, from the current settings. Returns its handle, or 0. */
CSHandle chnsessCreate();

/** Frees the session with its connection and its undelivered events. Safe inside one of its handlers. */
int32_t chnsessDestroy(CSHandle session);

/** Connects and logs in; answered by CHNEVT_SESSION_OPEN. Only the name lookup blocks. */
int32_t chnsessOpen(CSHandle session, CSHandle context, std::string_view host, int32_t port,
                    std::string_view userId, std::string_view password);

/** Forgets all scenes and requests and logs out. The connection ends when the server confirms. */
int32_t chnsessClose(CSHandle session);

/** Gives up every message still under way, as a lost server does, so that our own chat among them comes
 *  back as undelivered (CHNEVT_GROUP_DATA, CHNEVT_PEER_DATA) while the scenes that it was said in stand. */
int32_t chnsessGiveUp(CSHandle session);

/** Drops the connection without a word: the cancel of chnsessOpen. */
int32_t chnsessDisconnect(CSHandle session);

/** Enters a scene; answered by CHNEVT_SCENE_OPEN. The nickname is given without its NUL; the definition and
 *  the public info are sent exactly as given. */
int32_t chnsessOpenScene(CSHandle session, CSHandle context, bool visible, std::string_view sceneName,
                         std::string_view nickname, std::string_view definition, std::string_view publicInfo);
int32_t chnsessCancelOpenScene(CSHandle session);

/** Leaves a scene; kChnNoScene when the session holds none of that id. */
int32_t chnsessCloseScene(CSHandle session, uint32_t sceneId);

/** Answered by CHNEVT_AUTH_URL. The text is given without its NUL. */
int32_t chnsessReqAuthUrl(CSHandle session, std::string_view request);
int32_t chnsessCancelAuthUrl(CSHandle session);

/** Answered by CHNEVT_MOTION_NAME. The name is given without its NUL. */
int32_t chnsessReqSetMotionName(CSHandle session, uint32_t sceneId, CSHandle context, std::string_view name);
int32_t chnsessCancelSetMotionName(CSHandle session, uint32_t sceneId);

/** Answered by CHNEVT_SCENE_URL. The scene need not have been entered. One URL is awaited at a time. */
int32_t chnsessReqSceneUrl(CSHandle session, uint32_t sceneId, CSHandle context);
int32_t chnsessCancelSceneUrl(CSHandle session, uint32_t sceneId);

/** Answered by one CHNEVT_SCENE_LIST for each part of the list. */
int32_t chnsessReqSceneList(CSHandle session, CSHandle context);
int32_t chnsessCancelSceneList(CSHandle session);

/** Gives the server's three scene-list values (any pointer may be null) and switches later list requests to
 *  the extended form. kChnNoState, with zeros, when the server is too old to send them. */
int32_t chnsessGetSceneListInfo(CSHandle session, uint32_t* first, uint32_t* second, uint32_t* third);

/** The local port of the session's connection; 0 while it has none. */
uint16_t chnsessGetLocalPort(CSHandle session);

}  // namespace korvo
