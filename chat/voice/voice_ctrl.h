#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chat/voice/voice_dialogs.h"
#include "platform/win/object.h"
#include "platform/win/wnd.h"
#include "session/voice_output.h"

namespace korvo {

class CKorvoUICtrl;
class CveltrexSetup;
struct CKorvoTimerClient;
struct SetupNotification;

namespace sound {
class RingBuffer;
class SoundSystem;
}  // namespace sound

namespace speech {
class CVtxMultiLangCtrl;
}  // namespace speech

/** Speaks chat lines, and fetches the language packages that this takes. A hidden child of the control.
 *
 *  Nothing is spoken, stopped or selected until the start of a chat group has made the voice active. */
class CKorvoVoiceCtrl : public CWnd, public VoiceOutput {
 public:
  /** Throws CResourceException without a model or a window. While there is another voice control, this one
   *  gets no window and is never used. */
  explicit CKorvoVoiceCtrl(CWnd* parent);
  ~CKorvoVoiceCtrl() override;

  /** Null before the control's start-up and after its shut-down. */
  static CKorvoVoiceCtrl* GetVoiceCtrl();

  bool IsVoiceActive() const { return active_; }
  void SetVoiceActive(bool active) override;
  bool SetLanguage(int language, bool report) override;

  bool SplitChatText(const std::string& text, std::string& display, std::string& speech,
                     bool received) override;
  /** Both return at once, and always true. Lines are heard in the order of the calls. */
  bool Speak(const std::string& text, const CKorvoPublicInfo* speaker) override;
  bool SpeakText(const std::string& text, int type, int rate, const std::string& design,
                 int language) override;
  void Stop() override;
  /** Whether anything is still to be heard. */
  bool IsSpeaking() const;

  /** True when no error is pending. With `show` a pending one is shown; it stays pending. */
  bool ShowVoiceError(bool show);
  /** Whether the user can choose a voice now. If not, it says why or offers the missing package. */
  bool CheckVoiceSettings();
  /** Offers a language package, and starts its download if the user agrees. `askFirst` marks an offer that
   *  the user did not ask for, and can switch off; it is not made after the user has chosen not to download
   *  now. `offerMode` is the `VoiceDownloadChoice` to preselect. */
  void DownloadLanguage(int language, bool askFirst, int offerMode);
  /** Offers a package that the user asked for, with the voice off while it arrives. The voice comes back
   *  when the download has ended, unless a chat group has switched it meanwhile. */
  void DownloadLanguageSilenced(int language, int offerMode);

  /** The voice language of the current chat window, or the world's without one. */
  static int GetCurrentLanguage();

 private:
  // voice_ctrl.cpp
  bool Create(CWnd* parent);
  void SetDirectSound(ComPtr<sound::SoundSystem> sound);
  void CreateDirectSound();
  void Initialise();
  void SelectWorldLanguage();
  void Release();

  // voice_ctrl_playback.cpp
  void InitialiseSoundBuffer();
  bool PlayDSound(std::size_t size, const void* samples);
  void StartPlayback();
  void EndPlayback();
  void OnTimer();
  void OnTick();

  // voice_ctrl_download.cpp
  std::optional<int> OfferDownload(bool askFirst, int offerMode);
  void HandleSetupEvents();
  void OnConnected();
  void OnFileSize(const SetupNotification& size);
  void OnBytesReceived(const SetupNotification& received);
  void OnDownloadDone(const SetupNotification& done);
  void StartDownload(int language, int choice);
  void EndDownload();

  CKorvoUICtrl* uiCtrl_ = nullptr;
  std::unique_ptr<speech::CVtxMultiLangCtrl> speech_;
  std::string pendingError_;
  bool active_ = false;
  bool initialised_ = false;

  ComPtr<sound::SoundSystem> sound_;
  bool soundFailed_ = false;
  std::unique_ptr<sound::RingBuffer> buffer_;
  bool playing_ = false;
  CKorvoTimerClient* tick_ = nullptr;

  std::unique_ptr<CveltrexSetup> setup_;
  bool offerOpen_ = false;
  bool downloadDeclined_ = false;
  struct PackageDownload {
    bool silencedVoice = false;  // the voice was switched off for it
  };
  std::optional<PackageDownload> download_;  // while one runs
  int downloadLanguage_ = 0;
  std::string package_;
  std::uint64_t packageSize_ = 0;

  std::optional<VoiceOutput::Registration> registration_;
};

}  // namespace korvo
