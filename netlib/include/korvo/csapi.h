/* The Korvo network library: log in to a community server, enter a scene, see its avatars, and
 * talk in groups and in private calls. Build with `pkg-config --cflags --libs korvonet`. The install's
 * share/doc/Korvo/examples/greeter.c is a whole bot: it logs in, greets, answers, walks and leaves.
 *
 *     csInit(1, NULL, clientType, version);
 *     CSHandle session = csSessionCreate();
 *     csRegisterHandler(session, CSEvtSessionOpen, onOpen);
 *     csActivateEvent(session, CSEvtSessionOpen, 1);
 *     csSessionSetServer(session, "localhost", 2000);
 *     csSessionReqOpen(session, 0);
 *     while (running) {                       // every 200 ms or so
 *       csReceiveEvents(CSAllSessions, 100);
 *       while (csProcessEvent(CSAllSessions) > 0) {}
 *     }
 *     csExit(1);
 *
 * Threads. The library has none and works only inside your calls. Every function holds one
 * recursive lock, and so do your handlers while they run. A handler may call any function: it may
 * pump, delete its object or its session, or stop the library. Pump from one thread.
 *
 * Handlers run inside csProcessEvent, and also inside a few other calls: a failing call raises
 * CSEvtException before it returns; csGrpSndData and csGrpSndWhisper raise CSEvtGrpData for your own
 * line when csGrpSetOptResponse asks for it at once, and csPeerSndData raises CSEvtPeerData for your
 * own data when csPeerSetOptResponse does; csGrpSndLeave raises CSEvtGrpMemberLeft for your own
 * avatar; csSessionSndClose raises CSEvtGrpData for your own lines still under way; and
 * csSessionSndCloseScene, csSessionSndClose, csSessionDelete and csExit raise the pre-delete events of
 * what they delete. A handler that sends again from such an event is called again inside its own
 * call. csReceiveEvents runs none.
 *
 * Handles. Every object is known by a handle that is checked on each use. A stale or wrong handle
 * touches nothing: the error handler hears of it and the function gives its failure result.
 *
 * Failures. Unless its comment says otherwise, a function that fails returns -1 for a handle, a
 * status or a signed number, CSBadCount for a count, and NULL for a pointer. The CSErrorCode becomes
 * the object's last error, and CSEvtException is raised on its session; the codes marked "quiet"
 * raise nothing.
 *
 * Requests. A "Req" function only sends. If it succeeds, exactly one event answers it, with 0, a
 * refusal, CSErrRefused, or CSErrTimedOut after 30 s (60 s where "slow" is noted). While a request
 * is under way another of its kind fails with CSErrPending; with `force` 1 it replaces the first,
 * which is then never answered. A "Snd" function has no answer.
 *
 * A lost server. Once CSEvtSessionLostServer has come, nothing more is sent for that session: the
 * calls that would send return 0 as if they had, and a request among them is answered only by its
 * time-out. A group line is the exception: csGrpSndData and csGrpSndWhisper give it back as
 * CSEvtGrpData with CSGrpDataUndelivered, from the csProcessEvent after the next csReceiveEvents, as
 * news comes. csSessionReqOpenScene fails. Delete the session and make a new one.
 *
 * Texts. Those you pass are copied. Those you get belong to their object, and are valid until that
 * value changes or the object goes.
 */
#ifndef KORVO_CSAPI_H
#define KORVO_CSAPI_H

/* The version of this header and of its library, as `pkg-config --modversion korvonet` gives it. */
#define KORVONET_VERSION_MAJOR 1
#define KORVONET_VERSION_MINOR 0
#define KORVONET_VERSION_PATCH 0
#define KORVONET_VERSION "1.0.0"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/* ---- Types and constants ------------------------------------------------------------------- */

typedef int32_t CSHandle;

enum {
  CSNoHandle = -1,
  CSAllSessions = -1, /**< for csReceiveEvents and csProcessEvent */
  CSBadCount = 65535
};

typedef enum CSErrorCode {
  CSErrNone = 0,
  CSErrNetwork = -101, /**< a network failure with no code of its own */
  CSErrBadHandle = -102,
  CSErrNoMemory = -103, /**< or a full handle table */
  CSErrBadArgument = -104,
  CSErrNotSupported = -105,
  CSErrWrongState = -106,
  CSErrUnreachable = -107,
  CSErrHostNotFound = -108,
  CSErrBadFrame = -109,
  CSErrPending = -121,     /**< quiet: such a request is under way */
  CSErrNotReceived = -124, /**< quiet: the value has not arrived yet */
  CSErrTimedOut = -140,
  CSErrRefused = -141, /**< a refusal with no code of its own */
  CSErrServerGaveUp = -142,
  CSErrConnectionLost = -143,
  CSErrConnectionBadFrame = -144,
  CSErrIncompatibleVersion = -201,
  CSErrAuthNeeded = -202, /**< ask csSessionReqAuthUrl where to get a password */
  CSErrServerResources = -203,
  CSErrSceneNotServed = -204,
  CSErrUserLimit = -205,
  CSErrNoPermission = -206,
  CSErrSceneRefused207 = -207, /**< the server gives no reason for this, -209 and -210 */
  CSErrNicknameNotAllowed = -208,
  CSErrSceneRefused209 = -209,
  CSErrSceneRefused210 = -210,
  CSErrNoSuchAvatar = -401,
  CSErrGrpStartRefused = -601,
  CSErrNoSuchGrp = -602,
  CSErrShFieldRefused = -701,
  CSErrShObjectLimit = -703,
  CSErrShObjectRefused704 = -704,
  CSErrShRefused705 = -705,
  CSErrShObjectNoPermission = -706,
  CSErrShObjectRefused707 = -707,
  CSErrShFieldLimit = -708,
  CSErrShFieldNoPermission = -709,
  CSErrShNoParent = -720,
  CSErrShLinkedElsewhere = -721,
  CSErrBadTagBuffer = -801 /**< quiet */
} CSErrorCode;

/** Each comment names the handle that the handler gets, then its value where that is not 0.
 *  "result" is 0 or a CSErrorCode. A "PreDelete" event announces a deletion that the library makes;
 *  the object is still whole. One that you delete yourself is not announced. */
typedef enum CSEvtCode {
  CSEvtException = 1, /**< any object; the CSErrorCode of a failed call */

  CSEvtSessionOpen = 50,           /**< session; result */
  CSEvtSessionOpenScene = 51,      /**< session; result */
  CSEvtSessionNewScene = 52,       /**< scene */
  CSEvtSessionSceneList = 53,      /**< session; result */
  CSEvtSessionPreDelete = 54,      /**< session */
  CSEvtSessionPreDeleteScene = 55, /**< scene */
  CSEvtSessionLostServer = 56,     /**< session; -141 to -144. Delete it and make a new one. */
  CSEvtSessionHubMessage = 57,     /**< session; CSHubMessageKind */
  CSEvtSessionAuthUrl = 58,        /**< session; result */

  CSEvtSceneSetMotionName = 100, /**< scene; result */
  CSEvtSceneUrl = 101,           /**< scene; result */

  CSEvtAvatarNew = 150,          /**< avatar */
  CSEvtAvatarDefinition = 151,   /**< avatar; result */
  CSEvtAvatarPublicInfo = 152,   /**< avatar; result */
  CSEvtAvatarPosition = 153,     /**< avatar; result */
  CSEvtAvatarMotionName = 154,   /**< avatar; result */
  CSEvtAvatarLeftHorizon = 155,  /**< avatar */
  CSEvtAvatarEnterHorizon = 156, /**< avatar */
  CSEvtAvatarPreDelete = 157,    /**< avatar */
  CSEvtAvatarAll = 158,          /**< session; result */
  CSEvtAvatarMoved = 159,        /**< avatar, if it is within the horizon */
  CSEvtAvatarIpAddress = 160,    /**< avatar; result */

  CSEvtPeerCall = 200,        /**< peer; CSPeerAnswer, CSErrRefused or CSErrTimedOut */
  CSEvtPeerRing = 201,        /**< a new peer; the caller's parameter */
  CSEvtPeerHangup = 202,      /**< peer; 1 the partner hung up, 0 it rang for too long */
  CSEvtPeerData = 203,        /**< peer; CSPeerDataFrom: compare with its names, for 2 is our own */
  CSEvtPeerPartnerLeft = 204, /**< peer */
  CSEvtPeerPreDelete = 205,   /**< peer */

  CSEvtGrpNew = 250,          /**< group */
  CSEvtGrpPreDelete = 251,    /**< group */
  CSEvtGrpList = 252,         /**< session; result */
  CSEvtGrpDescription = 253,  /**< group; result */
  CSEvtGrpMemberJoined = 254, /**< group; also for a member who was there before you, see csGrpReqStart */
  CSEvtGrpMemberLeft = 255,   /**< group */
  CSEvtGrpMemberList = 256,   /**< group; result */
  CSEvtGrpStart = 257,        /**< group; 0 or 1 for success, else a CSErrorCode */
  CSEvtGrpJoin = 258,         /**< group; result */
  CSEvtGrpData = 259,         /**< group; CSGrpDataFlags */

  CSEvtTagObjPreDelete = 300, /**< tag object */

  CSEvtShObjectInit = 350,      /**< shared object; 0 or 1 for success, else a CSErrorCode */
  CSEvtShObjectPreDelete = 351, /**< shared object; 0, or CSErrTimedOut for an unanswered delete */
  CSEvtShObjectLock = 352,      /**< shared object; 0 ours, 2 another's, or a CSErrorCode */
  CSEvtShFieldInit = 353,       /**< shared field; 0 new, 3 it existed, or a CSErrorCode */
  CSEvtShFieldPreDelete = 354,  /**< shared field */
  CSEvtShFieldChanged = 355,    /**< shared field */
  CSEvtShObjectNew = 356,       /**< shared object */
  CSEvtShFieldNew = 357         /**< shared field */
} CSEvtCode;

/** `code` is a CSEvtCode. The result is ignored. */
typedef int (*CSEventHandler)(int code, CSHandle handle, int32_t value);

/* ---- Starting and stopping ----------------------------------------------------------------- */

/** Starts the library; does nothing if it is running. Always returns 0.
 *  `startSockets` 1 also starts the system's sockets. `directory`, ending in '/', holds the tuning
 *  file "pemra.ini" and the installation's id "csinit.dat"; NULL uses neither. `clientType` (a byte)
 *  and `version` are told to servers. Clears the error handler.
 *  The client type goes to the community server in the top byte of the own avatar's attribute word,
 *  and the other members see it as csAvatarGetAttr: Korvo's own client is 0x11 (17) and a bot 0x31
 *  (49). The version goes only to the version server; Korvo's own client gives 40300. The
 *  installation id is the client id of each login, by which a server can tell this installation
 *  coming back. */
int32_t csInit(int32_t startSockets, const char* directory, uint32_t clientType, uint32_t version);

/** Closes and deletes every session, with all pre-delete events, and stops the library.
 *  `cleanupSockets` 1 undoes `startSockets`. */
void csExit(int32_t cleanupSockets);

/** "Rel4-0.1", the build date and the build time, joined by blanks. The release text is the
 *  library's own and stays the same from version to version: to build against a version, test
 *  KORVONET_VERSION_MAJOR and the others. */
const char* csGetVersion(void);

/* Set the connection options before you create the session that is to use them. Those with a
 * result return 0, or -1 while the library is not started. */

/** The local ports to bind to. An invalid range means any port. */
void csSetPortRange(int32_t low, int32_t high);
/** The local IPv4 address to bind to, in host order; 0 for any. */
int32_t csSetLocalAddress(uint32_t address);
/** The CS proxy or HTTP proxy. An empty host fails. */
int32_t csSetProxy(const char* host, int32_t port);
/** Reach the server by TCP in place of UDP. */
int32_t csSetDirectTcp(int32_t enabled);
/** Reach the server by TCP through the CS proxy. */
int32_t csSetCsProxy(int32_t enabled);
/** Reach the server by a tunnel through the HTTP proxy. */
int32_t csSetHttpProxy(int32_t enabled);
/** Asks for a version of the tunnel protocol. There is only version 1, so this changes nothing. */
int32_t csSetProxyType(int32_t version);
/** The version of the tunnel protocol: 1; 2 while the library is not started. */
int32_t csGetProxyType(void);
/** Wrap the traffic with the external-protocol plug-in, if its signature holds. */
int32_t csSetExtProtUse(int32_t enabled);
/** A text for the plug-in. Set them in ascending order: each ends the list. 0 is the plug-in
 *  directory, which is also where offered files lie; 4 is the library's file name. Needs no csInit. */
int32_t csSetExtProtParam(int32_t index, const char* text);
/** Whether the next login also tells the version server who we are: once in a process, just before
 *  its first login, one UDP datagram with the client type and the version goes to port 9876 of
 *  version.korvo.invalid, or of the HOST or HOST:PORT that the environment variable
 *  KORVO_VERSION_SERVER names. Nothing waits for an answer; one comes as CSEvtSessionHubMessage. On
 *  at first. Needs no csInit. */
int32_t csSetUseVersionServer(int32_t enabled);
/** How long an incoming call rings: 1 to 2,147,483 seconds, 60 at first. */
int32_t csSetRingTimeout(int32_t seconds);
/** Whether csSessionSndMyPosition ranks the avatars anew. On at first. Returns `enabled`. */
int32_t csSetHorizonEnabled(int32_t enabled);

/* ---- Events -------------------------------------------------------------------------------- */

/** Adds a handler for one event of a session, after those it has; NULL removes them all. A handler
 *  runs only while its event is active. Returns 0, or -1 if `code` is no event. */
int32_t csRegisterHandler(CSHandle session, int32_t code, CSEventHandler handler);

/** Turns an event on (1) or off (0); all start off. Returns what it was before. */
int32_t csActivateEvent(CSHandle session, int32_t code, int32_t active);

/** Sends what is due and reads what has arrived, for one session or CSAllSessions. Never blocks and
 *  calls no event handler. Each pass costs 10 of `budget`; a negative budget reads until there is
 *  nothing more. */
void csReceiveEvents(CSHandle session, int32_t budget);

/** Fires the due timers of all sessions, then handles one received message of `session` (one of
 *  each for CSAllSessions). Returns the number handled: call it until that is 0 or less. */
int32_t csProcessEvent(CSHandle session);

/** "CSEvtAvatarNew" and so on; "CSEvtUndefined" for a code that is no event. */
const char* csGetEventName(int32_t code);

/* ---- Any object ---------------------------------------------------------------------------- */

/** The session that owns the object; a session owns itself. */
CSHandle csGetSessionHandle(CSHandle object);
/** Keeps a pointer of yours, which may not be NULL, with the object. Returns the one before. */
void* csAttachUserData(CSHandle object, void* data);
void* csGetUserDataPtr(CSHandle object);
/** Returns the pointer and forgets it. */
void* csDetachUserData(CSHandle object);
/** The object's latest CSErrorCode; a success does not clear it. CSErrBadHandle if it is gone. */
int32_t csGetLastError(CSHandle object);
/** The name of the function that last reported an error. Reading it makes it empty. */
const char* csGetErrorFunction(void);
/** Called as handler(CSEvtException, handle, CSErrBadHandle) for every bad handle. */
void csSetErrorHandler(CSEventHandler handler);

/* ---- Sessions: one login to one server; the owner of every other object -------------------- */

typedef enum CSSessionState {
  CSSessionClosed = 1,
  CSSessionOpen = 2,
  CSSessionInScene = 3,
  CSSessionBadHandle = 4
} CSSessionState;

typedef enum CSSessionPending {
  CSSessionPendingOpen = 1,
  CSSessionPendingOpenScene = 2,
  CSSessionPendingSceneList = 4,
  CSSessionPendingGrpList = 8,
  CSSessionPendingAvatarList = 32,
  CSSessionPendingAuthUrl = 64
} CSSessionPending;

typedef enum CSHubMessageKind {
  CSHubOther = 0,
  CSHubError = 1,
  CSHubInformation = 2,
  CSHubWarning = 3,
  CSHubStandAlone = 4 /**< the session has lost its server */
} CSHubMessageKind;

/** A closed session with its own avatar. */
CSHandle csSessionCreate(void);
/** Closes the session and deletes it. Its objects get their pre-delete events. */
void csSessionDelete(CSHandle session);
/** A CSSessionState. */
int32_t csSessionGetState(CSHandle session);
/** CSSessionPending bits. */
int32_t csSessionGetPendingRequests(CSHandle session);

uint16_t csSessionGetCount(void);
int32_t csSessionResetIter(void);
/** The next session; 0 at the end. */
CSHandle csSessionGetNext(void);

/** `host` may not be empty. */
void csSessionSetServer(CSHandle session, const char* host, int32_t port);
const char* csSessionGetServer(CSHandle session);
int32_t csSessionGetPort(CSHandle session);
/** The local port that the connection to the server is bound to; 0 while there is none. */
int32_t csSessionGetLocalPort(CSHandle session);
/** Sent with the login. NULL is the empty text. */
void csSessionSetUserId(CSHandle session, const char* userId);
void csSessionSetPasswd(CSHandle session, const char* password);

/** Logs a closed session in to its server. Slow. The answer is CSEvtSessionOpen, or CSEvtSessionLostServer
 *  alone when the server turns the session away. */
int32_t csSessionReqOpen(CSHandle session, int32_t force);
/** Leaves the scene, deletes the scenes and tag objects, and logs out. Our own chat that is still
 *  unacknowledged comes back first, marked as undelivered, since it is never sent again. */
int32_t csSessionSndClose(CSHandle session);

/** Enters a scene, from CSSessionOpen. Pass a scene of the last scene list, or the session to enter
 *  the one named with csSceneSetName. The own avatar needs a nickname; its definition and public
 *  info go along. `visible` is 0 or 1. Slow. The answer is CSEvtSessionOpenScene.
 *  Fails with no error code once the server is lost. */
int32_t csSessionReqOpenScene(CSHandle sceneOrSession, int32_t visible, int32_t force);
/** Leaves the scene, deleting its peers, groups, avatars and shared objects. */
int32_t csSessionSndCloseScene(CSHandle session);
/** The scene entered, or -1. */
CSHandle csSessionGetCurrentScene(CSHandle session);
CSHandle csSessionGetMyAvatar(CSHandle session);
/** `visible` of the last csSessionReqOpenScene, 0 after leaving; CSSessionBadHandle on failure. */
int32_t csSessionIsMyAvatarVisible(CSHandle session);
/** Always fails with CSErrNotSupported: enter the scene again to change your avatar. */
void csSessionSndUpdateMyAvatar(CSHandle session);

/** Asks which scenes there are. Each new one raises CSEvtSessionNewScene, and those that are no
 *  longer listed are deleted. The answer is CSEvtSessionSceneList. */
int32_t csSessionReqSceneList(CSHandle session, int32_t force);
/** Three numbers that servers of protocol 113 and later give with their scene list; any pointer may
 *  be NULL. Makes later list requests ask for them. Returns 0, -1, or -2050 from an older server. */
int32_t csSessionGetSceneListInfo(CSHandle session, uint32_t* first, uint32_t* second, uint32_t* third);

/** Asks, in CSSessionOpen, where to register for the scene named with csSceneSetName. Slow.
 *  The answer is CSEvtSessionAuthUrl. */
int32_t csSessionReqAuthUrl(CSHandle session, int32_t force);
/** Empty outside CSEvtSessionAuthUrl. */
const char* csSessionGetAuthUrl(CSHandle session);
/** Empty outside CSEvtSessionHubMessage. Lines are joined by CR LF. */
const char* csSessionGetHubMessage(CSHandle session);

/* ---- Scenes -------------------------------------------------------------------------------- */

typedef enum CSScenePending { CSScenePendingMotionName = 1, CSScenePendingUrl = 2 } CSScenePending;

/** Counts the current scene too. */
uint16_t csSessionGetSceneCount(CSHandle session);
void csSessionResetSceneIter(CSHandle session);
/** The next scene other than the current one; 0 at the end. */
CSHandle csSessionGetNextScene(CSHandle session);

/** Names the scene that csSessionReqOpenScene(session) will enter. Renames nothing. */
void csSceneSetName(CSHandle sceneOrSession, const char* name);
const char* csSceneGetName(CSHandle scene);
/** The server's id; 0 until it is known, and on failure. */
uint32_t csSceneGetId(CSHandle scene);
int32_t csSceneGetAvatarCount(CSHandle scene);
/** CSScenePending bits. */
int32_t csSceneGetPendingRequests(CSHandle scene);

/** Asks, while in a scene, for the URL of any scene. Slow. The answer is CSEvtSceneUrl. */
int32_t csSceneReqUrl(CSHandle scene, int32_t force);
/** The URL, followed by whatever the scene's name holds from its first blank on. */
const char* csSceneGetUrl(CSHandle scene);

/** Stores the motion name for csSceneReqSetMotionName. NULL is the empty text. */
void csSceneSetMotionName(CSHandle scene, const char* name);
const char* csSceneGetMotionName(CSHandle scene);
/** Sends the current scene's motion name. Slow. The answer is CSEvtSceneSetMotionName. */
int32_t csSceneReqSetMotionName(CSHandle scene, int32_t force);

/* ---- Avatars: the members of the current scene, and yourself ------------------------------- */

typedef enum CSAvatarOrder {
  CSAvatarByHandle = 1,
  CSAvatarByNickname = 2,
  CSAvatarByDistance = 3 /**< nearest first; only those whose position has arrived */
} CSAvatarOrder;

typedef enum CSAvatarAttribute {
  CSAvatarDefinition = 1,
  CSAvatarPublicInfo = 2,
  CSAvatarIpAddress = 4,
  CSAvatarPosition = 8,
  CSAvatarMotionName = 16
} CSAvatarAttribute;

/** Counts the own avatar too. */
uint16_t csAvatarGetCount(CSHandle session);
/** A CSAvatarOrder; CSAvatarByHandle at first. */
void csAvatarSetIterOrder(CSHandle session, int32_t order);
void csAvatarResetIter(CSHandle session);
/** The next avatar other than the own; 0 at the end. The sorted orders then start over. */
CSHandle csAvatarGetNext(CSHandle session);

/** Asks who is in the scene. Each new avatar raises CSEvtAvatarNew, and those that are not listed
 *  are deleted. The answer is CSEvtAvatarAll. Fails with no error code outside a scene. */
int32_t csAvatarReqAll(CSHandle session, int32_t force);

/** Asks for the CSAvatarAttribute bits in `mask` that are not under way already. Each is answered by
 *  its own event, unless the server is lost. Fails with no error code outside a scene. */
int32_t csAvatarReqAttributes(CSHandle avatar, int32_t force, int32_t mask);
int32_t csAvatarReqDefinition(CSHandle avatar, int32_t force);
int32_t csAvatarReqPublicInfo(CSHandle avatar, int32_t force);
int32_t csAvatarReqIpAddress(CSHandle avatar, int32_t force);
int32_t csAvatarReqPosition(CSHandle avatar, int32_t force);
int32_t csAvatarReqMotionName(CSHandle avatar, int32_t force);
/** CSAvatarAttribute bits. */
int32_t csAvatarGetPendingRequests(CSHandle avatar);

/** Makes the avatar leave, for you, until you leave the scene. */
void csAvatarIgnore(CSHandle avatar);

/** The server's id; 0 until it is known, and on failure. */
uint32_t csAvatarGetId(CSHandle avatar);
const char* csAvatarGetNickname(CSHandle avatar);
const char* csAvatarGetMotionName(CSHandle avatar);
/** Its client type, 0 to 255; 0 on failure, or -2063 if the avatar has just gone. */
int32_t csAvatarGetAttr(CSHandle avatar);

/* The next four fail with CSErrNotReceived until there is a value. */
/** NULL also for an avatar whose definition is empty, as is the server's object bot's, even after
 *  CSEvtAvatarDefinition has reported 0. */
const char* csAvatarGetDefinition(CSHandle avatar);
/** A new tag object that holds the business card, yet to be parsed. You delete it. */
CSHandle csAvatarGetPublicInfo(CSHandle avatar);
/** Dotted decimal, in a buffer that the next call overwrites. */
const char* csAvatarGetIpAddress(CSHandle avatar);
/** The place, and the rotation as an axis and an angle in radians. On failure all seven are 0. */
int32_t csAvatarGetPosition(CSHandle avatar, float* x, float* y, float* z, float* axisX, float* axisY,
                            float* axisZ, float* angle);

/* The setters send nothing. csSessionReqOpenScene and csSessionSndMyPosition do. */
/** `nickname` may not be empty. */
void csAvatarSetNickname(CSHandle avatar, const char* nickname);
/** The URL of the avatar's model. Give an absolute `http` or `https` URL: the other members load it
 *  as it is sent, and a relative one leads nowhere for them. */
void csAvatarSetDefinition(CSHandle avatar, const char* definition);
/** Copies the tag object's buffer, which must have been built. */
void csAvatarSetPublicInfo(CSHandle avatar, CSHandle tagObj);
/** In the world file's own coordinates, as the 3D view has them: metres, with y up; a member's eyes
 *  are about 1.75 above the ground. The rotation is an axis and an angle in radians; (0, 1, 0, 0)
 *  looks along -z. While the own avatar is visible, the axis may not be (0, 0, 0). */
void csAvatarSetPosition(CSHandle avatar, float x, float y, float z, float axisX, float axisY, float axisZ,
                         float angle);

/* ---- The horizon: the avatars worth showing ------------------------------------------------
 * These are the `count` nearest to a point three units from the own avatar along its heading. So
 * that nobody flickers at the border, one who drops out stays for another 5 s, as long as no more
 * than count / 2 are lingering. */

/** Sends the own avatar's position, and raises CSEvtAvatarLeftHorizon and CSEvtAvatarEnterHorizon
 *  for the changes that follow from it. */
int32_t csSessionSndMyPosition(CSHandle session);
/** How far away the server reports avatars: 320 at first, and for a negative value. Takes effect by
 *  calling csSessionSndMyPosition, whose errors it shares. */
void csSessionSetHorizon(CSHandle session, int32_t distance);
int32_t csSessionGetHorizon(CSHandle session);
/** 1 to 65535; 8 at first. */
void csSessionSetHorizonCount(CSHandle session, int32_t count);
int32_t csSessionGetHorizonCount(CSHandle session);
/** How many neighbours the server may report in one packet: 1 to 255, 6 at first. What goes to the
 *  server is the value last set for any session. */
void csSessionSetMaxNeighboursPP(CSHandle session, int32_t count);
int32_t csSessionGetMaxNeighboursPP(CSHandle session);
/** 1 or 0; 0 on failure. */
int32_t csAvatarInHorizon(CSHandle avatar);

/* ---- Chat groups. The scene's open chat is the group with the topic "Public". -------------- */

typedef enum CSGrpState {
  CSGrpNew = 1, /**< started here and not yet confirmed */
  CSGrpKnown = 2,
  CSGrpJoined = 3,
  CSGrpBadHandle = 4
} CSGrpState;

/** A group has one request under way at a time; `force` replaces only one of the same kind. */
typedef enum CSGrpRequest {
  CSGrpRequestNone = 0,
  CSGrpRequestStart = 1,
  CSGrpRequestJoin = 2,
  CSGrpRequestDescription = 3,
  CSGrpRequestMemberList = 4
} CSGrpRequest;

typedef enum CSGrpDataFlags {
  /** Not one of your own lines coming back as it is acknowledged: another member's, or the server's under
   *  any avatar, your own included. */
  CSGrpDataFromOther = 1,
  /** A line said before you joined, replayed by the server: the history of a group, old lines that a
   *  bot has answered before, a "bye" among them. */
  CSGrpDataAlternate = 2,
  CSGrpDataWhisper = 4,
  /** Our own line, which reached nobody: it was never acknowledged, or the server was lost. */
  CSGrpDataUndelivered = 8
} CSGrpDataFlags;

/** Starts the group with this topic, or joins it if it exists, and returns it. `access` is 0 to 255;
 *  `description` may be NULL. The answer is CSEvtGrpStart. An unanswered start or join is repeated
 *  before it times out, three times in a group's life.
 *  A group that you have joined lists at first only you. The members who were there before join the
 *  list, each with CSEvtGrpMemberJoined, when they first speak (history lines too) or all at once
 *  when you ask csGrpReqMemberList. A bot that greets on CSEvtGrpMemberJoined therefore greets those
 *  who were there before it when they first speak, unless it has asked for the list first.
 *  The library only passes the access bits on, and a join with 0 is a leave. Korvo's client reads 0x08:
 *  the starter stays in the group; without it Korvo leaves a group that it has started at once, as it
 *  does with the groups of a world file, which it starts with 0x57. korvo-server reads 0x40: it keeps
 *  the group when nobody is in it. Korvo starts the public chat and the groups of its users with 0x1f,
 *  joins with 0x1b, and adds 0x80 to both where the world has voice. The description is the number of
 *  the group's voice language as text: "0" English, "1" German. */
CSHandle csGrpReqStart(CSHandle session, int32_t access, int32_t force, const char* topic,
                       const char* description);
/** Joins a known group. The answer is CSEvtGrpJoin. If this or one of the group's two questions is
 *  refused, its members leave and it is deleted. */
int32_t csGrpReqJoin(CSHandle group, int32_t access, int32_t force);
int32_t csGrpSndLeave(CSHandle group);
/** Forgets the group without leaving it. */
void csGrpDelete(CSHandle group);

/** Asks which groups the scene has. Each new one raises CSEvtGrpNew, and those that are not listed
 *  are deleted. The answer is CSEvtGrpList. */
int32_t csGrpReqList(CSHandle session, int32_t force);
/** The answer is CSEvtGrpDescription. */
int32_t csGrpReqDescription(CSHandle group, int32_t force);
/** Members join and leave to match the server's list. The answer is CSEvtGrpMemberList. */
int32_t csGrpReqMemberList(CSHandle group, int32_t force);

uint16_t csGrpGetCount(CSHandle session);
void csGrpResetIter(CSHandle session);
/** The next group; 0 at the end. */
CSHandle csGrpGetNext(CSHandle session);

/** A CSGrpState. */
int32_t csGrpGetState(CSHandle group);
/** A CSGrpRequest; 0 on failure. */
int32_t csGrpGetPendingRequest(CSHandle group);
const char* csGrpGetTopic(CSHandle group);
/** Fails with CSErrNotReceived until there is one. */
const char* csGrpGetDescription(CSHandle group);
/** 0 on failure. */
int32_t csGrpGetAccessType(CSHandle group);

uint16_t csGrpGetMemberCount(CSHandle group);
void csGrpResetMemberIter(CSHandle group);
/** The next member's avatar; -1 at the end, after which the walk starts over. */
CSHandle csGrpGetNextMember(CSHandle group);
/** The avatar concerned, inside CSEvtGrpMemberJoined, CSEvtGrpStart and CSEvtGrpJoin; else -1. */
CSHandle csGrpGetMemberJoined(CSHandle group);
/** The avatar concerned, inside CSEvtGrpMemberLeft; else -1. */
CSHandle csGrpGetMemberLeft(CSHandle group);
/** While on, every join or leave notice raises its event: one that does not fit the member list is
 *  preceded by its opposite. For all sessions; off at first. Returns `enabled`. */
int32_t csGrpSetMemberSync(int32_t enabled);

/** The text to send. NULL is the empty text. */
void csGrpSetOutText(CSHandle group, const char* text);
/** Sends the text to all members of a joined group. While the server is lost nothing is sent: 0, and the
 *  text comes back from the next pump as CSEvtGrpData with CSGrpDataUndelivered, as it does from a line
 *  that the server never acknowledged, or that was under way when it was lost or the session was closed. */
int32_t csGrpSndData(CSHandle group);
/** Sends the text to one of them. Fails while the way to that member is not known. An undelivered
 *  whisper comes back as a line does, with CSGrpDataWhisper and CSGrpDataUndelivered. */
int32_t csGrpSndWhisper(CSHandle group, CSHandle avatar);
/** When your own lines raise CSEvtGrpData: 0 (at first) once they are acknowledged, 1 at once. Either
 *  way, one that reached nobody comes back with CSGrpDataUndelivered: test the flags by name, for your
 *  own line is the one without CSGrpDataFromOther, delivered or not. */
void csGrpSetOptResponse(CSHandle session, int32_t atOnce);
/** The text of the last CSEvtGrpData. Lines are joined by CR LF, without the empty ones. It comes as it
 *  was sent: one that ends in 0x01, a code, a payload and 0x01 carries a command, such as a gesture,
 *  a link, a moderation notice from the server, voice settings or an object message, which Korvo does
 *  not show as said (docs/protocol.md lists them). */
const char* csGrpGetInText(CSHandle group);
/** Its sender's avatar. */
CSHandle csGrpGetInMember(CSHandle group);
/** 1 if it was a whisper, else 0. */
int32_t csGrpIsWhisper(CSHandle group);

/* ---- Peers: private calls ------------------------------------------------------------------
 * The library deletes a peer after a refused or unanswered call, after the partner has hung up, and
 * when the partner leaves. After your own hang-up or refusal it stays, idle, for you to delete. */

typedef enum CSPeerState {
  CSPeerIdle = 1,
  CSPeerCalling = 2,
  CSPeerRinging = 3,
  CSPeerConnected = 4,
  CSPeerBadHandle = 5
} CSPeerState;

typedef enum CSPeerAnswer { CSPeerAccept = 1, CSPeerDeny = 2, CSPeerTryLater = 3 } CSPeerAnswer;
typedef enum CSPeerDataType { CSPeerText = 1, CSPeerTagObj = 2 } CSPeerDataType;
/** The value of CSEvtPeerData: whose the data are. */
typedef enum CSPeerDataFrom {
  CSPeerDataOwn = 0,
  CSPeerDataFromPartner = 1,
  /** Our own text, which the partner never acknowledged. */
  CSPeerDataUndelivered = 2
} CSPeerDataFrom;

/** An idle peer. */
CSHandle csPeerCreate(CSHandle session);
/** Hangs up if need be, and deletes the peer. */
void csPeerDelete(CSHandle peer);
/** A CSPeerState. */
int32_t csPeerGetState(CSHandle peer);

uint16_t csPeerGetCount(CSHandle session);
void csPeerResetIter(CSHandle session);
/** The next peer; 0 at the end. */
CSHandle csPeerGetNext(CSHandle session);

/** Whom an idle peer will call: another avatar of the same session. */
int32_t csPeerSetPartner(CSHandle peer, CSHandle avatar);
/** The partner's avatar, or -1. */
CSHandle csPeerGetPartner(CSHandle peer);

/** Calls the partner, who gets the low 16 bits of `parameter`; old clients know only 1 (text chat)
 *  and 2 (exchange of cards). The answer is CSEvtPeerCall. */
int32_t csPeerReqCall(CSHandle peer, int32_t parameter, int32_t force);
/** Gives a ringing peer a CSPeerAnswer. */
int32_t csPeerSndAnswer(CSHandle peer, int32_t answer);
/** Ends a call, whether it was answered or not. */
int32_t csPeerSndHangup(CSHandle peer);

/** NULL is the empty text. */
void csPeerSetOutText(CSHandle peer, const char* text);
/** Copies the tag object's buffer, which must have been built. */
void csPeerSetOutTagObj(CSHandle peer, CSHandle tagObj);
/** Sends the text or the tag object, by its CSPeerDataType, on a connected peer. A text that the partner
 *  never acknowledges comes back as CSEvtPeerData with 2, for as long as the peer is connected. */
int32_t csPeerSndData(CSHandle peer, int32_t type);
/** When your own data raise CSEvtPeerData: 0 (at first) once they are acknowledged, 1 at once. */
void csPeerSetOptResponse(CSHandle session, int32_t atOnce);
/** The CSPeerDataType of the data last received, or acknowledged: an echo at once does not change it.
 *  CSPeerText on failure. */
int32_t csPeerGetInDataType(CSHandle peer);
/** Lines are joined by CR LF, without the empty ones. */
const char* csPeerGetInText(CSHandle peer);
/** A new tag object that holds the bytes last received, yet to be parsed. You delete it.
 *  Fails with CSErrNotReceived until there are some. */
CSHandle csPeerGetInTagObj(CSHandle peer);

/* ---- Tag objects: lists of typed, named values ---------------------------------------------
 * To send one: create, add attributes, build. To read one that you were given: parse, then walk or
 * search. Pointers into a tag object are valid until it is cleared, built again or deleted. */

typedef enum CSTagType {
  CSTagAny = 1,            /**< for csTagObjFindTag only */
  CSTagByte = 5,           /**< `value` */
  CSTagUint16 = 6,         /**< `value` */
  CSTagUint32 = 32,        /**< `value` */
  CSTagText = 64,          /**< `value` points to the text */
  CSTagBlock = 65,         /**< `value` points to `second` bytes */
  CSTagOtherBlock = 66,    /**< the same, for you to tell apart */
  CSTagBlockWithText = 96, /**< `value` points to a short text, `second` to `third` bytes */
  CSTagFloat = 128         /**< `value` holds the float's 32 bits */
} CSTagType;

/** A received attribute may have a type that is no CSTagType; its three words are then 0. */
typedef struct CSTagAttribute {
  const char* tag;
  uintptr_t type;
  uintptr_t value;
  uintptr_t second;
  uintptr_t third;
} CSTagAttribute;

/** An empty tag object. It lives until you delete it or its session closes. */
CSHandle csTagObjCreate(CSHandle session);
void csTagObjDelete(CSHandle tagObj);
/** Drops the attributes and the buffer. */
void csTagObjClear(CSHandle tagObj);

/** Appends a deep copy. A tag has 1 to 255 bytes, a short text at most 255. An unknown type or a
 *  NULL text or block fails with CSErrNoMemory. */
int32_t csTagObjAddAttribute(CSHandle tagObj, const CSTagAttribute* attribute);
uint16_t csTagObjGetCount(CSHandle tagObj);
void csTagObjResetIter(CSHandle tagObj);
/** The next attribute; NULL at the end, after which the walk starts over. Clears the last error. */
const CSTagAttribute* csTagObjGetNext(CSHandle tagObj);
/** Walks on, as csTagObjGetNext does, to the next attribute with this tag and CSTagType. */
const CSTagAttribute* csTagObjFindTag(CSHandle tagObj, const char* tag, int32_t type);

/** Encodes the attributes into the object's buffer. */
int32_t csTagObjBuildBuffer(CSHandle tagObj);
/** The buffer, or NULL if there is none. Either length pointer may be NULL. */
const void* csTagObjGetBuffer(CSHandle tagObj, uint32_t* totalLength, uint32_t* headerLength);
/** Copies encoded bytes, 12 at least, into an empty object. */
int32_t csTagObjSetBuffer(CSHandle tagObj, const void* bytes, int32_t length);
/** Decodes the bytes that were set. Malformed ones give CSErrBadTagBuffer and an empty object. */
int32_t csTagObjParseBuffer(CSHandle tagObj);

/* ---- Shared objects: a tree of named nodes with fields -------------------------------------
 * The protocol has no packets for these. csShObjectReqInit stores its arguments and then fails with
 * CSErrNetwork, so no object is ever initialised, no field is ever made, and every function that
 * needs an initialised object fails with CSErrWrongState. */

CSHandle csShObjectCreate(CSHandle session);
/** Deletes the object and everything below it, here only. */
void csShObjectDelete(CSHandle object);

/** Asks, while in a scene, to share the object below `parent` (initialised; or 0 for the top level).
 *  `lifetime` is 2 to 4, `subscribe` 0 to 2, `bound` 0 or 1. An unbound object needs a parent and
 *  goes with it. The answer is CSEvtShObjectInit. */
int32_t csShObjectReqInit(CSHandle parent, CSHandle object, const char* name, int32_t lifetime,
                          int32_t subscribe, int32_t bound);

/* These need an initialised object. */
/** Asks to delete it for everyone. The answer is CSEvtShObjectPreDelete. */
int32_t csShObjectReqDelete(CSHandle object);
/** The answer is CSEvtShObjectLock. The two options are the server's to interpret. */
int32_t csShObjectReqLock(CSHandle object, int32_t option, int32_t flag);
int32_t csShObjectSndRelease(CSHandle object, int32_t flag);
int32_t csShObjectSndSubscribe(CSHandle object, int32_t withChildren);
int32_t csShObjectSndUnsubscribe(CSHandle object, int32_t withChildren);
int32_t csShObjectSndListChildren(CSHandle object);
int32_t csShObjectSndListFields(CSHandle object);

/* -1 where there is none. */
CSHandle csShObjectGetParent(CSHandle object);
CSHandle csShObjectGetFirstChild(CSHandle object);
/** The next sibling. */
CSHandle csShObjectGetNextObject(CSHandle object);

/** The next object with this name, or the first if `restart` is not 0; 0 at the end. */
CSHandle csShObjectLookup(CSHandle session, const char* name, int32_t restart);
/** The same among the children of `parent`, or at the top level if that is 0. */
CSHandle csShObjectLookupChild(CSHandle session, CSHandle parent, const char* name, int32_t restart);

const char* csShObjectGetName(CSHandle object);
/** 1 before csShObjectReqInit, and on failure. */
int32_t csShObjectGetLifetime(CSHandle object);
int32_t csShObjectIsBound(CSHandle object);
int32_t csShObjectIsSubscribed(CSHandle object);
int32_t csShObjectGetNofFields(CSHandle object);
int32_t csShObjectGetNofChildren(CSHandle object);
/** The lock holder's avatar, inside CSEvtShObjectLock; else 0. */
CSHandle csShObjectGetLockOwner(CSHandle object);
/** The creator's avatar, or 0. */
CSHandle csShObjectWhoCreated(CSHandle object);

/** Makes a field of an initialised object and returns it. The answer is CSEvtShFieldInit. */
CSHandle csShFieldReqInit(CSHandle object, const char* name);
void csShFieldDelete(CSHandle field);
/** The object's first field with this name, or 0. */
CSHandle csShFieldLookup(CSHandle object, const char* name);
const char* csShFieldGetName(CSHandle field);
CSHandle csShFieldGetObject(CSHandle field);
/** Inside the field's events, a new tag object that holds the value, yet to be parsed; else 0. */
CSHandle csShFieldGetValue(CSHandle field);
/** Sends the tag object's buffer, which must have been built, as the new value. */
int32_t csShFieldSndSet(CSHandle field, CSHandle tagObj);
/** The changer's avatar, inside CSEvtShFieldChanged; else 0. */
CSHandle csShFieldWhoChanged(CSHandle field);
/** The creator's avatar, or 0. */
CSHandle csShFieldWhoCreated(CSHandle field);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KORVO_CSAPI_H */
