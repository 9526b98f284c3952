#pragma once

#include "control/app/dialog_session.h"  // WM_KORVO_TICK
#include "control/app/plugin_host.h"     // WM_KORVO_HOST_*
#include "platform/win/messages.h"

// The private messages with which the windows of the control talk to each other. Their values are fixed.
// S marks a message that is sent, P one that is posted.

namespace korvo {

/** The ways to deliver a message, for `Broadcast` and `NotifyListeners`. */
inline constexpr bool kSent = true;
inline constexpr bool kPosted = false;

// Requests of the model to `CKorvoUICtrl`, with a block of "session/request_params.h" in lParam. The result
// is 0 when the library took the request, else -1. The answer is the event of the same name.
inline constexpr UINT WM_KORVO_REQ_OPENSESSION = WM_USER + 0x05;       // P CKorvoSessionParams
inline constexpr UINT WM_KORVO_REQ_CLOSESESSION = WM_USER + 0x07;      // S
inline constexpr UINT WM_KORVO_REQ_AUTHURL = WM_USER + 0x0a;           // P
inline constexpr UINT WM_KORVO_REQ_OPENSCENE = WM_USER + 0x12;         // S CKorvoSceneParams
inline constexpr UINT WM_KORVO_REQ_CLOSESCENE = WM_USER + 0x14;        // S
inline constexpr UINT WM_KORVO_REQ_SCENELIST = WM_USER + 0x17;         // P
inline constexpr UINT WM_KORVO_REQ_AVATARALL = WM_USER + 0x1e;         // P
inline constexpr UINT WM_KORVO_REQ_AVATARPUBLICINFO = WM_USER + 0x22;  // S CKorvoAvatarRequest
inline constexpr UINT WM_KORVO_REQ_AVATARIPADDRESS = WM_USER + 0x24;   // S CKorvoAvatarRequest
inline constexpr UINT WM_KORVO_REQ_AVATARDEFINITION = WM_USER + 0x26;  // S CKorvoAvatarRequest
inline constexpr UINT WM_KORVO_REQ_AVATARPOSITION = WM_USER + 0x2a;    // S CKorvoAvatarRequest
inline constexpr UINT WM_KORVO_REQ_GROUPLIST = WM_USER + 0x32;         // P
inline constexpr UINT WM_KORVO_REQ_GROUPSTART = WM_USER + 0x37;        // S CKorvoGroupParams
inline constexpr UINT WM_KORVO_REQ_GROUPJOIN = WM_USER + 0x38;         // S CKorvoGroupRequest
inline constexpr UINT WM_KORVO_REQ_GROUPMEMBERLIST = WM_USER + 0x3e;   // S CKorvoGroupRequest
inline constexpr UINT WM_KORVO_REQ_GROUPDESCRIPTION = WM_USER + 0x40;  // S CKorvoGroupRequest
inline constexpr UINT WM_KORVO_REQ_PEERCALL = WM_USER + 0x46;          // S CKorvoPeerCallParams

// Network events, from `CKorvoUICtrl` to the model: (int value, CcsObject::Ticket object). A request that the
// library refuses at once is answered by its event, always posted, with the error and the ticket 0.
inline constexpr UINT WM_KORVO_EVT_SESSIONOPEN = WM_USER + 0x06;            // P
inline constexpr UINT WM_KORVO_EVT_SESSIONSCENELIST = WM_USER + 0x09;       // P
inline constexpr UINT WM_KORVO_EVT_SESSIONAUTHURL = WM_USER + 0x0b;         // S
inline constexpr UINT WM_KORVO_EVT_SESSIONLOSTSERVER = WM_USER + 0x0c;      // S; P by the model to itself
inline constexpr UINT WM_KORVO_EVT_SESSIONHUBMESSAGE = WM_USER + 0x0d;      // S
inline constexpr UINT WM_KORVO_EVT_SESSIONOPENSCENE = WM_USER + 0x13;       // P
inline constexpr UINT WM_KORVO_EVT_SESSIONNEWSCENE = WM_USER + 0x15;        // P
inline constexpr UINT WM_KORVO_EVT_SESSIONPREDELETESCENE = WM_USER + 0x16;  // S
inline constexpr UINT WM_KORVO_EVT_SCENEURL = WM_USER + 0x18;               // P
inline constexpr UINT WM_KORVO_EVT_AVATARNEW = WM_USER + 0x1f;              // S
inline constexpr UINT WM_KORVO_EVT_AVATARPREDELETE = WM_USER + 0x21;        // S
inline constexpr UINT WM_KORVO_EVT_AVATARPUBLICINFO = WM_USER + 0x23;       // P
inline constexpr UINT WM_KORVO_EVT_AVATARIPADDRESS = WM_USER + 0x25;        // P
inline constexpr UINT WM_KORVO_EVT_AVATARDEFINITION = WM_USER + 0x27;       // P
inline constexpr UINT WM_KORVO_EVT_AVATARPOSITION = WM_USER + 0x2b;         // P
inline constexpr UINT WM_KORVO_EVT_AVATARENTERHORIZON = WM_USER + 0x2d;     // P
inline constexpr UINT WM_KORVO_EVT_AVATARLEFTHORIZON = WM_USER + 0x2e;      // P
inline constexpr UINT WM_KORVO_EVT_GROUPLIST = WM_USER + 0x33;              // P
inline constexpr UINT WM_KORVO_EVT_GROUPNEW = WM_USER + 0x34;               // P
inline constexpr UINT WM_KORVO_EVT_GROUPPREDELETE = WM_USER + 0x36;         // S
inline constexpr UINT WM_KORVO_EVT_GROUPSTART = WM_USER + 0x39;             // S
inline constexpr UINT WM_KORVO_EVT_GROUPJOIN = WM_USER + 0x3a;              // P
inline constexpr UINT WM_KORVO_EVT_GROUPDATA = WM_USER + 0x3b;              // S
inline constexpr UINT WM_KORVO_EVT_GROUPMEMBERJOINED = WM_USER + 0x3c;      // S
inline constexpr UINT WM_KORVO_EVT_GROUPMEMBERLEFT = WM_USER + 0x3d;        // S
inline constexpr UINT WM_KORVO_EVT_GROUPMEMBERLIST = WM_USER + 0x3f;        // P
inline constexpr UINT WM_KORVO_EVT_GROUPDESCRIPTION = WM_USER + 0x41;       // P
inline constexpr UINT WM_KORVO_EVT_PEERCALL = WM_USER + 0x47;               // S
inline constexpr UINT WM_KORVO_EVT_PEERRING = WM_USER + 0x48;               // P
inline constexpr UINT WM_KORVO_EVT_PEERHANGUP = WM_USER + 0x49;             // S
inline constexpr UINT WM_KORVO_EVT_PEERDATA = WM_USER + 0x4a;               // S
inline constexpr UINT WM_KORVO_EVT_PEERPARTNERLEFT = WM_USER + 0x4b;        // S
inline constexpr UINT WM_KORVO_EVT_PEERPREDELETE = WM_USER + 0x4c;          // S

// Events that are posted, but that the model has no use for.
inline constexpr UINT WM_KORVO_EVT_SCENESETMOTIONNAME = WM_USER + 0x1b;
inline constexpr UINT WM_KORVO_EVT_AVATARALL = WM_USER + 0x20;
inline constexpr UINT WM_KORVO_EVT_AVATARMOTIONNAME = WM_USER + 0x29;
inline constexpr UINT WM_KORVO_EVT_SHOBJECTINIT = WM_USER + 0x50;
inline constexpr UINT WM_KORVO_EVT_SHOBJECTNEW = WM_USER + 0x51;
inline constexpr UINT WM_KORVO_EVT_SHOBJECTLOCK = WM_USER + 0x52;
inline constexpr UINT WM_KORVO_EVT_SHFIELDINIT = WM_USER + 0x5a;
inline constexpr UINT WM_KORVO_EVT_SHFIELDNEW = WM_USER + 0x5b;
inline constexpr UINT WM_KORVO_EVT_SHFIELDCHANGED = WM_USER + 0x5c;

// Reserved: nothing sends these.
inline constexpr UINT WM_KORVO_EVT_AVATARMOVED = WM_USER + 0x2c;
inline constexpr UINT WM_KORVO_EVT_TAGPREDELETE = WM_USER + 0x4f;
inline constexpr UINT WM_KORVO_EVT_SHOBJECTPREDELETE = WM_USER + 0x53;
inline constexpr UINT WM_KORVO_EVT_SHFIELDPREDELETE = WM_USER + 0x5d;
inline constexpr UINT WM_KORVO_OBJ_CLEAR = WM_USER + 0x1f4;  // would empty a list

// Notifications of the model to its listeners: (ModelKey key, std::uint32_t flags), the flags being the
// record's `CKorvoHandleFlag` bits at that moment. After a posted one the key may have gone.
inline constexpr UINT WM_KORVO_OBJ_NEW = WM_USER + 0x1f5;        // S or P
inline constexpr UINT WM_KORVO_OBJ_PREDELETE = WM_USER + 0x1f6;  // S; the key is still valid
inline constexpr UINT WM_KORVO_OBJ_CHANGED = WM_USER + 0x1f7;    // S or P
inline constexpr UINT WM_KORVO_OBJ_LISTDONE = WM_USER + 0x1f8;   // P; a scene or group list is complete
inline constexpr UINT WM_KORVO_OBJ_DATA = WM_USER + 0x1f9;  // S; a group's or peer's data can be read now

// What the user asks of the model. Each may be sent or posted; a posted message copies its texts.
inline constexpr UINT WM_KORVO_UI_GOTOSCENE = WM_USER + 0x258;  // (scene key)
inline constexpr UINT WM_KORVO_UI_LOCATE = WM_USER + 0x259;     // (avatar or object key)
inline constexpr UINT WM_KORVO_UI_IGNORE = WM_USER + 0x25a;     // (avatar key): starts or ends it
inline constexpr UINT WM_KORVO_UI_JOINGROUP = WM_USER + 0x25c;  // (group key) or (0, name)
inline constexpr UINT WM_KORVO_UI_CALLPEER = WM_USER + 0x25d;   // (avatar key)
inline constexpr UINT WM_KORVO_UI_LEAVECHAT = WM_USER + 0x25e;  // (avatar or group key) or (0, name)
inline constexpr UINT WM_KORVO_UI_RELOADSCENE = WM_USER + 0x25f;
inline constexpr UINT WM_KORVO_UI_VIEWEVENT = WM_USER + 0x260;     // (key or text, ViewEvent)
inline constexpr UINT WM_KORVO_UI_SHOWDOCUMENT = WM_USER + 0x261;  // (URL, target frame)
inline constexpr UINT WM_KORVO_UI_RECONNECT = WM_USER + 0x262;

// From a `CKorvoUIListHelper` to its list.
inline constexpr UINT WM_KORVO_LISTITEM_SET = WM_USER + 0x320;     // P (key, row or -1 for a new one)
inline constexpr UINT WM_KORVO_LISTITEM_REDRAW = WM_USER + 0x321;  // P, or S while deleting
inline constexpr UINT WM_KORVO_LISTITEM_DELETE = WM_USER + 0x322;  // S (0, row)

// From the speech component to `CKorvoVoiceCtrl`: (byte count, samples).
inline constexpr UINT WM_KORVO_VOICE_PCM = WM_USER + 0x2bc;

// From a loader to the window that asked for the download: (int status, CKorvoUrlLoader* loader).
inline constexpr UINT WM_KORVO_URL_LOADED = WM_USER + 0x138d;

/** lParam of WM_KORVO_UI_VIEWEVENT, which says what wParam is. */
enum ViewEvent {
  kViewEventKey = 0,  ///< a key whose record has `kHandleHovered`, `kHandlePicked` or `kHandleMenuWanted`
  kViewEventStatusText = 0x1,  ///< a text for the status bar
  kViewEventNewAvatar = 0x10,  ///< the URL of the avatar that the user picked
};

}  // namespace korvo
