#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvo {

class CFont;
class CKorvoSettings;
class TraceLog;

/** What the floors below the layout window ask of it. `CKorvoLayoutWnd` implements this. */
class LayoutWindow {
 public:
  /** Shares the width between the chat and the lists as "[World Params]framesizes" says. */
  virtual void ApplyFrameSizes() = 0;
  /** Hands a sound file to the 3D browser. False unless an MV3D browser shows a VRML world and took it. */
  virtual bool PlayBrowserSound(const std::string& path) = 0;

 protected:
  ~LayoutWindow() = default;
};

/** The arguments of `CKorvoApp::GetAppFont`. */
enum AppFont { kTabsFont, kListFont };

/** The arguments of `CKorvoApp::PlaySoundFile`. */
enum AppSound {
  kSoundInit,
  kSoundExit,
  kSoundError,
  kSoundBeamToAvatar,
  kSoundBeamToObject,
  kSoundChatWait,
  kSoundChatRing,
  kSoundCardWait,
  kSoundCardRing,
  kSoundDefault,
};

/** What all parts of the control share: the install directory, the settings store, the trace log, the fonts
 *  and the sounds. There is one, `TheApp()`, and it outlives every control. Apart from `WriteTrace` and the
 *  static functions, it belongs to the user-interface thread. */
class CKorvoApp {
 public:
  CKorvoApp(const CKorvoApp&) = delete;
  CKorvoApp& operator=(const CKorvoApp&) = delete;

  /** The host calls these once, before the first control exists and after the last has gone. */
  bool InitInstance();
  int ExitInstance();

  /** Start-up for each new control: puts missing shipped files into the install directory, builds a new
   *  settings store from "mvpro.ini", opens the trace log, makes fonts and sounds, forgets the layout window.
   */
  void InitApp();

  /** The install directory, ending in "/": the registered one if there is one, else KORVO_HOME. */
  std::string GetInstallPath() const;

  /** Points every settings store at this file of the install directory; empty means "mvpro.ini". */
  void SetProfileName(std::string_view name);
  const std::string& GetProfileName() const { return profileName_; }

  /** Null before the first start-up. Most callers want `Settings()`. */
  CKorvoSettings* GetSettings() const { return settings_.get(); }
  /** Makes this the current store and deletes the one before it. */
  void SetSettings(std::unique_ptr<CKorvoSettings> settings);

  /** Runs the language dialog and, unless it is cancelled, makes a store with that language's texts the
   *  current one and saves it. Windows that are open keep their texts; `showMessage` tells the user so. */
  void ChangeLanguage(bool showMessage);
  /** Carries what is the user's own into a new store, with `keepLists` also the gestures and the chat
   * macros, and saves that store. What the running control needs besides is then carried in memory only. */
  static void CopyUserSettings(CKorvoSettings& to, const CKorvoSettings& from, bool keepLists);
  void SetLayoutWnd(LayoutWindow* layout) { layout_ = layout; }
  /** Null while no control is running. */
  LayoutWindow* GetLayoutWnd() const { return layout_; }

  /** Starts the trace of one start-up with a banner, if tracing is on. */
  void OpenTraceLog();
  /** What `TraceMessage` writes through. Any thread. */
  bool IsTracing() const;
  void WriteTrace(const char* text);

  /** A nickname that the community refused and the user kept, so that the next login asks for another before
   *  it sends this one. It outlives the control, as the user tries again by loading the page again. */
  void SetRefusedNickname(std::string nickname) { refusedNickname_ = std::move(nickname); }
  /** The nickname, which is then forgotten. */
  std::string TakeRefusedNickname() { return std::exchange(refusedNickname_, {}); }

  /** Builds both fonts from the "[Fonts]" settings. Always true. */
  bool CreateAppFonts();
  /** The tabs font for 0, else the list font. It lives as long as the application object. */
  CFont* GetAppFont(int which) const;

  void InitialiseSoundFiles();
  /** Plays an `AppSound`, through the 3D browser when it shows a VRML world. False for an unknown sound and
   *  while "[User]soundEnabled" is 0. */
  bool PlaySoundFile(int index);

  /** The text with every match replaced; nothing when there was no match. With `wholeWords`, a match counts
   *  only between blanks, tabs, line feeds and the ends of the text. */
  static std::optional<std::string> ReplaceAll(std::string_view text, std::string_view find,
                                               std::string_view replacement, bool ignoreCase,
                                               bool wholeWords);
  /** Fill "%1", and "%2", in place. Any other "%" with a digit or a capital letter becomes "?". */
  static void FormatString1(std::string& text, std::string_view insert);
  static void FormatString2(std::string& text, std::string_view insert1, std::string_view insert2);

  /** Whether the interface language has a double-byte character set, as Chinese and Korean have.
   */
  static bool IsDBCSEnabled();
  /** The web browser's HTTP proxy as host:port; empty when there is none. */
  static std::string GetBrowserProxy();

 private:
  friend CKorvoApp& TheApp();
  friend class CKorvoSettings;

  CKorvoApp();
  ~CKorvoApp();

  /** Copies the trace settings into the log, so that no tracing thread has to read the store. */
  void PublishTraceSettings();

  std::string profileName_;
  std::unique_ptr<CKorvoSettings> settings_;
  std::array<std::unique_ptr<CFont>, 2> fonts_;
  std::vector<std::string> soundFiles_;
  std::unique_ptr<TraceLog> trace_;
  LayoutWindow* layout_ = nullptr;
  std::string refusedNickname_;
};

CKorvoApp& TheApp();

}  // namespace korvo
