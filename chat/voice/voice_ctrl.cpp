/*
 * Decides whether chat lines are spoken, and prepares the sound system, the language and the
 * buffer for it. Making the voice active takes the browser's sound object or creates a sound
 * system, selects the world's language the first time, and makes the ring buffer; making it
 * inactive gives buffer and sound system up again. Lines then go to the speech control, which
 * sends its samples back as a window message. An error is kept as a pending text, which stays
 * until something succeeds or a download starts.
 */
#include "chat/voice/voice_ctrl.h"

#include <utility>

#include "chat/voice/setup.h"
#include "chat/voice/speech_text.h"
#include "control/app/app.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/sound/ring_buffer.h"
#include "platform/sound/wav_player.h"
#include "platform/speech/multi_lang_ctrl.h"
#include "platform/speech/parser.h"
#include "session/chat_views.h"
#include "session/messages.h"
#include "session/object_list.h"
#include "session/public_info.h"
#include "session/world_view.h"

namespace korvo {
namespace {

constexpr int kBrowserSoundObject = 7;

CKorvoVoiceCtrl* g_voiceCtrl = nullptr;

int WorldLanguage() { return Settings().GetInt("[World Params]voicelang"); }

bool LacksPackage(speech::LanguageError error) {
  return error == speech::kPackageMissing || error == speech::kPackageIncomplete;
}

// Null without a world view, which makes `SetDirectSound` create a sound system of its own.
ComPtr<sound::SoundSystem> BrowserSound() {
  WorldView* world = WorldView::Get();
  return world ? QueryInterface<sound::SoundSystem>(world->GetBrowserObject(kBrowserSoundObject)) : nullptr;
}

/** What the log says about a dictionary error. The log is deleted. */
std::string TakeDictionaryComplaint() {
  constexpr std::string_view kSeparator = ": ";
  const std::string path = TheApp().GetInstallPath() + speech::kDictionaryLog;
  const std::string log = os::ReadFile(path).value_or("");
  os::RemoveFile(path);
  // Only the first line counts, and of that what follows the first ": ". "user.dic: bad entry"
  // gives "bad entry", and a line without the separator is taken whole. A log that cannot be read
  // gives an empty text.
  const std::string line = log.substr(0, log.find_first_of("\r\n"));
  const size_t separator = line.find(kSeparator);
  return separator == std::string::npos ? line : line.substr(separator + kSeparator.size());
}

}  // namespace

CKorvoVoiceCtrl::CKorvoVoiceCtrl(CWnd* parent) {
  // A second control stops here, so its `speech_` stays null. `Release` and `IsSpeaking` test for
  // that.
  if (g_voiceCtrl != nullptr) return;
  On(WM_KORVO_VOICE_PCM, &CKorvoVoiceCtrl::PlayDSound);
  On(WM_TIMER, &CKorvoVoiceCtrl::OnTimer);
  On(WM_KORVO_TICK, &CKorvoVoiceCtrl::OnTick);
  HandleSetupEvents();
  // The model is tested first, so no window is made without one. The global pointer and the
  // registration follow only when both tests have passed; a failed construction leaves neither
  // behind.
  if (CKorvoObjectList::GetObjectList() == nullptr || !Create(parent)) AfxThrowResourceException();
  g_voiceCtrl = this;
  registration_.emplace(*this);
}

CKorvoVoiceCtrl::~CKorvoVoiceCtrl() {
  Release();
  // A second control never took the pointer, and must not clear that of the first.
  if (g_voiceCtrl == this) g_voiceCtrl = nullptr;
}

CKorvoVoiceCtrl* CKorvoVoiceCtrl::GetVoiceCtrl() { return g_voiceCtrl; }

bool CKorvoVoiceCtrl::Create(CWnd* parent) {
  if (!CreateMessageWindow(parent)) return false;
  // Made after the window, because the speech control is given this object and the message by
  // which its samples come back to `PlayDSound`.
  speech_ = std::make_unique<speech::CVtxMultiLangCtrl>(this, TheApp().GetInstallPath(), WM_KORVO_VOICE_PCM);
  return true;
}

void CKorvoVoiceCtrl::SetVoiceActive(bool active) {
  // Cleared even if the state does not change, so that `EndDownload` does not override what a chat
  // group has just asked for. `DownloadLanguageSilenced` therefore sets the flag after its own
  // call of this method.
  if (download_) download_->silencedVoice = false;
  if (std::exchange(active_, active) == active) return;
  if (!active) return Release();
  SetDirectSound(BrowserSound());
  if (!soundFailed_) Initialise();
}

void CKorvoVoiceCtrl::SetDirectSound(ComPtr<sound::SoundSystem> sound) {
  if (!sound) return CreateDirectSound();
  sound_ = std::move(sound);
  if (!soundFailed_) pendingError_.clear();
}

void CKorvoVoiceCtrl::CreateDirectSound() {
  TraceMessage("CKorvoVoiceCtrl::CreateDirectSound() - got NO DirectSound from 3D!!! \n");
  sound::StopWav();
  sound_ = sound::SoundSystem::Create();
  if (sound_) {
    TraceMessage("CKorvoVoiceCtrl::CreateDirectSound() - DirectSoundCreate succeded =[%p]\n",
                 static_cast<void*>(sound_.get()));
    return;
  }
  // The error is only noted here. `CheckVoiceSettings` shows it when the user turns to the voice
  // settings.
  soundFailed_ = true;
  pendingError_ = FormatSetting("[ErrorMessages]dsError001", "DSERR_NODRIVER");
  TraceMessage("CKorvoVoiceCtrl::CreateDirectSound() - DirectSoundCreate init failed \n");
}

void CKorvoVoiceCtrl::Initialise() {
  if (uiCtrl_ == nullptr) {
    uiCtrl_ = CKorvoObjectList::GetObjectList()->GetUICtrl();
    TraceMessage("CKorvoVoiceCtrl::Initialise() - called, m_uiController = %p\n",
                 static_cast<void*>(uiCtrl_));
  }
  // The language is selected on the first activation only. The buffer is needed after each one,
  // since `Release` drops it.
  if (!std::exchange(initialised_, true)) SelectWorldLanguage();
  InitialiseSoundBuffer();
}

// Sorts the outcome into four cases. Success clears the pending error, an incomplete package
// returns without a word, a missing one leads to an offer, and any other error is shown at once.
// The text is set before the offer, because `StartDownload` clears it if the user agrees.
void CKorvoVoiceCtrl::SelectWorldLanguage() {
  TraceMessage("CKorvoVoiceCtrl::Initialise() - called\n");
  const int language = WorldLanguage();
  speech_->SetLanguage(language);
  const speech::LanguageError error = speech_->GetLastError();
  if (error == speech::kLanguageReady) return pendingError_.clear();
  if (error == speech::kPackageIncomplete) return;

  const std::string details = error == speech::kDictionaryError ? TakeDictionaryComplaint() : "";
  pendingError_ = FormatSetting("[ErrorMessages]ttsError001", details, std::to_string(error));
  if (error == speech::kPackageMissing) {
    DownloadLanguage(language, true, kDownloadNotNow);
  } else {
    ShowVoiceError(true);
  }
}

// The order matters: the speech control is cancelled first so that it stops producing, and
// `EndPlayback` still needs the buffer that is dropped next. Samples that arrive later find no
// buffer and are refused by `PlayDSound`.
void CKorvoVoiceCtrl::Release() {
  if (speech_) speech_->Cancel();
  EndPlayback();
  buffer_.reset();
  sound_ = nullptr;
}

bool CKorvoVoiceCtrl::SetLanguage(int language, bool report) {
  if (!active_) return false;
  speech_->SetLanguage(language);
  const speech::LanguageError error = speech_->GetLastError();
  if (report && LacksPackage(error)) DownloadLanguage(language, true, kDownloadNotNow);
  if (report && error == speech::kLanguageReady) pendingError_.clear();
  // Asked anew rather than taken from `error`: the offer above runs a modal dialog, and a chat
  // group that starts behind it may have selected another language.
  return speech_->GetLastError() == speech::kLanguageReady;
}

int CKorvoVoiceCtrl::GetCurrentLanguage() {
  const ChatWindow* window = ChatTabs::Get() ? ChatTabs::Get()->GetCurrentChatWindow() : nullptr;
  return window ? window->GetVoiceLanguage() : WorldLanguage();
}

bool CKorvoVoiceCtrl::ShowVoiceError(bool show) {
  if (pendingError_.empty()) return true;
  if (show) ShowErrorBox(pendingError_);
  return false;
}

bool CKorvoVoiceCtrl::CheckVoiceSettings() {
  // A download for which the voice was switched off says so, rather than nothing.
  if (!active_ && download_) ShowInfoBox(Settings().GetString("[DialogString]static049"));
  if (!active_) return false;
  // Passing false for `askFirst` gets the offer past an earlier refusal, which would otherwise
  // suppress it. The package offered is the world's, whatever language the current chat window
  // uses.
  if (LacksPackage(speech_->GetLastError()) || downloadDeclined_) {
    DownloadLanguage(WorldLanguage(), false, kDownloadNotNow);
    return false;
  }
  // A pending error is reported before the world's own switch is looked at, so the user sees one
  // message at a time.
  if (!ShowVoiceError(true)) return false;
  if (Settings().GetBool("[World Params]clientvoiceenable")) return true;
  ShowErrorBox(Settings().GetString("[ErrorMessages]ttsError003"));
  return false;
}

bool CKorvoVoiceCtrl::SplitChatText(const std::string& text, std::string& display, std::string& speech,
                                    bool received) {
  SplitText split = StripSpeechCommands(text, received);
  display = std::move(split.display);
  speech = std::move(split.speech);
  return split.hasCommands;
}

bool CKorvoVoiceCtrl::Speak(const std::string& text, const CKorvoPublicInfo* speaker) {
  // The user's setting, the speaker's own switch and the mute flag must all allow it. A line
  // without a known speaker is dropped silently.
  if (Settings().GetBool("[Voice]enabled") && speaker && speaker->GetVoiceEnabled() &&
      !speaker->GetVoiceMuted()) {
    SpeakText(text, speaker->GetVoiceType(), speaker->GetVoiceRate(), speaker->GetVoiceDesign(),
              speaker->GetVoiceLanguage());
  }
  return true;
}

bool CKorvoVoiceCtrl::SpeakText(const std::string& text, int type, int rate, const std::string& design,
                                int language) {
  // Without a buffer the samples would only be dropped.
  if (!active_ || !buffer_ || text.empty()) return true;
  // Asked for each line, because the world file is read only after this control is made.
  if (Settings().GetInt("[World Params]rightaligned") == 0) {
    speech_->PlayVoice(text, type, rate, design, language);
    return true;
  }
  // The parser cuts the line into chunks, which are queued one by one in their order. It gets the
  // rate as a speed from 0 to 9, so 200 becomes 5, while `PlayVoice` still gets the rate itself.
  speech::Parser parser;
  parser.SetSpeed(ParserSpeed(rate));
  parser.StartParse(text);
  while (const auto chunk = parser.NextChunk()) speech_->PlayVoice(*chunk, type, rate, design, language);
  parser.StopParse();
  return true;
}

}  // namespace korvo
