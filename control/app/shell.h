#pragma once

#include <string>

namespace korvo {

class CDialog;
class CMenu;
class CWnd;
struct CPoint;

/** The time-out of every dialog. It acts in plug-in mode only. */
inline constexpr unsigned kModalTimeoutMs = 60000;

/** The 3D view that a place needs. `kX3d` is a scene in one of the X3D encodings, which no view of ours
 *  shows: the place gets none, and the user is told why. */
enum class Mode3d { kVrml = 0, kViscape = 1, kNone = 2, kX3d = 3 };

/** How a place is shown, and the address of the world by which that was chosen, without the place's title. */
struct PlaceView {
  Mode3d mode = Mode3d::kNone;
  std::string world;
};

/** The control, as the floors below it see it. `CKorvoCtrl` implements it. UI thread only. */
class Shell {
 public:
  /** The started control: set before its first part is made, null once its last is gone. */
  static Shell* Current();

  /** The control's window, the parent of its parts. */
  virtual CWnd& GetWindow() = 0;

  /** Shows a modal dialog and returns its result. The main loop keeps running meanwhile.
   *  In plug-in mode the status bar counts `timeoutMs` down, and the result is IDCANCEL when the
   *  time runs out or a later dialog takes this one's place. With `broadcastCancel` the time-out
   *  sends WM_CANCELMODE to every top-level window and leaves the dialog to end itself. */
  virtual int RunModal(CDialog& dialog, unsigned timeoutMs = kModalTimeoutMs,
                       bool broadcastCancel = false) = 0;

  /** Whether a dialog is running on the modal thread of plug-in mode. A popup menu of that dialog
   *  must be tracked directly, because `TrackPopup` would end the dialog. */
  virtual bool IsModalThreadRunning() const = 0;

  /** Shows a popup menu at a screen point, mirrored in a right-to-left world. The chosen id reaches
   *  `owner` as WM_COMMAND. In plug-in mode the menu must be a `COwnerDrawMenu`, and a menu that is
   *  dismissed gives the id 0. */
  virtual void TrackPopup(CMenu& menu, CPoint point, CWnd& owner) = 0;

  /** Shows the about dialog. */
  virtual void AboutBox() = 0;

  /** Opens a URL in a frame of the page; an empty target means a new window, an empty URL nothing.
   *  The page acts on it later, so the control is never unloaded inside this call. */
  virtual void ShowDocument(const std::string& url, const std::string& target) = 0;

  /** Shows a text in the page's status bar. */
  virtual void ShowStatus(const std::string& text) = 0;

  /** Has the layout window create the 3D bridge for this kind of place. */
  virtual void Set3dMode(const PlaceView& view) = 0;

  /** Reads a local world file into the settings. With `newServer` its six server keywords fill the
   *  "[Server]...NEW" keys and leave the live ones alone. False, once the error box has said so, for a file
   *  that cannot be opened or that is no world to go to. */
  virtual bool ReadParams(const std::string& file, bool newServer) = 0;

  /** Whether the page's world file has been read. */
  virtual bool AreParamsRead() const = 0;

  /** The URL or path of the page's world file; empty until one is known. */
  virtual std::string GetConfigUrl() const = 0;

  /** Resolves `url` against `base`, in place. An empty URL and one with a scheme stay as they are;
   *  one that begins with "/" gets the web root of the configuration URL, if that has one. */
  virtual void MakeAbsolute(const std::string& base, std::string& url) const = 0;

  /** Registers the chat colours again; `toDefaults` also drops those that the world chose. */
  virtual void ResetColors(bool toDefaults) = 0;

  /** The user picked a new avatar in the 3D view. False only for an empty URL. */
  virtual bool SetAvatarVrmlDefinition(const std::string& url) = 0;
  virtual bool SetAvatarViscapeDefinition(const std::string& url) = 0;

 protected:
  ~Shell() = default;

  static void SetCurrent(Shell* shell);
};

}  // namespace korvo
