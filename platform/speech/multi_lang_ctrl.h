#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/speech/engine.h"
#include "platform/win/wnd.h"

namespace korvo::speech {

class SpeechQueue;

/** The results of `CVtxMultiLangCtrl::GetLastError`. */
enum LanguageError {
  kLanguageReady = 0,
  kPackageMissing = -100,
  kPackageIncomplete = -101,  ///< its folder has no "language.ini"
  kDictionaryError = -110,    ///< `kDictionaryLog` says more, after the first ": " of its first line
  kEngineMissing = -111,
  kPackageUnusable = -112,  ///< its "language.ini" names no voice
};

/** In the install directory. */
inline constexpr const char* kDictionaryLog = "dtdic.log";

/** Synthesises speech in the background, and sends it to its parent window.
 *
 *  Language 1 is German, and every other number English. A language is switched on by its package, the
 *  folder "speech/NAME/" of the install directory; English also works without one. */
class CVtxMultiLangCtrl : public CWnd {
 public:
  /** The parent is sent `samplesMessage` with a byte count, at most `kLargestDelivery`, and the samples. */
  CVtxMultiLangCtrl(CWnd* parent, std::string installDirectory, UINT samplesMessage);
  ~CVtxMultiLangCtrl() override;

  /** Makes this the current language, and finds out whether it can be spoken. */
  void SetLanguage(int language);
  /** How that went. */
  LanguageError GetLastError() const { return lastError_; }
  /** The name of the current language's package. */
  std::string GetDLLName() const;
  /** Silences a language while its package is replaced, until `ReinitLanguage`. */
  void CloseLanguage(int language);
  void ReinitLanguage(int language);

  /** Queues a line; see "script.h" for what the text and the design may say. A line in a language that cannot
   *  be spoken is dropped. */
  void PlayVoice(const std::string& text, int type, int rate, const std::string& design, int language);
  /** Keeps further samples back while the parent has no room for them. */
  void HoldSamples(bool hold);
  /** Drops all that has not been sent. */
  void Cancel();
  bool IsBusy() const;

 private:
  void DeliverSamples();

  const std::string installDirectory_;
  const UINT samplesMessage_;
  int language_ = 0;
  LanguageError lastError_ = kLanguageReady;
  std::optional<std::string> closedPackage_;
  bool held_ = false;
  std::unique_ptr<SpeechQueue> queue_;
};

}  // namespace korvo::speech
