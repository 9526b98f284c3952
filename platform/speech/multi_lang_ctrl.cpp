/*
 * Finds out from the files on disk whether a language can be spoken, and moves samples from a
 * queue to the parent window. PlayVoice fills the queue, whose callback posts `kSamplesReady`;
 * DeliverSamples sends one piece to the parent and posts the same message again, until the queue
 * gives nothing or the parent holds it back. What GetLastError and GetDLLName report is set by
 * SetLanguage, while PlayVoice makes a check of its own.
 */
#include "platform/speech/multi_lang_ctrl.h"

#include <utility>

#include "platform/os/files.h"
#include "platform/os/ini_file.h"
#include "platform/speech/speech_queue.h"

namespace korvo::speech {
namespace {

constexpr UINT kSamplesReady = WM_USER;

struct Package {
  const char* name;
  const char* builtInVoice;  // null when the package is needed
};

constexpr Package kEnglish = {"vtxus", "en-us"};
constexpr Package kGerman = {"vtxgr", nullptr};
constexpr int kGermanLanguage = 1;

const Package& PackageOf(int language) { return language == kGermanLanguage ? kGerman : kEnglish; }

struct Language {
  LanguageError error = kLanguageReady;
  std::string voice = {};
};

Language ReadPackage(const std::string& installDirectory, const Package& package) {
  const std::string folder = installDirectory + "speech/" + package.name + "/";
  const std::optional<std::string> description = os::ReadFile(folder + "language.ini");
  if (!description) {
    // A built-in voice makes the package optional, even if its folder is there without a
    // description.
    if (package.builtInVoice != nullptr) return {.voice = package.builtInVoice};
    return {os::DirectoryExists(folder) ? kPackageIncomplete : kPackageMissing};
  }
  const std::string voice = os::IniFile(*description).Get("Language", "voice").value_or("");
  // The engine would take anything with a slash or a plus sign as a path.
  const bool plain = !voice.empty() && voice.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == voice.npos;
  return {plain ? kLanguageReady : kPackageUnusable, voice};
}

/** The regional forms of a language, such as "en-us", share its dictionary. */
std::string DictionaryOf(const std::string& voice) {
  // "en-us" gives "en_dict". Without a hyphen, `find` returns npos and the whole name is kept, so
  // "de" gives "de_dict".
  return EngineDataDirectory() + voice.substr(0, voice.find('-')) + "_dict";
}

// Reports the first thing that is wrong, in the order engine, package, dictionary. The dictionary
// is looked for only when ReadPackage accepted the voice.
Language FindLanguage(const std::string& installDirectory, int number) {
  if (!IsEngineInstalled()) return {kEngineMissing};
  Language language = ReadPackage(installDirectory, PackageOf(number));
  if (language.error == kLanguageReady && !os::FileExists(DictionaryOf(language.voice))) {
    language.error = kDictionaryError;
  }
  return language;
}

}  // namespace

CVtxMultiLangCtrl::CVtxMultiLangCtrl(CWnd* parent, std::string installDirectory, UINT samplesMessage)
    : installDirectory_(std::move(installDirectory)), samplesMessage_(samplesMessage) {
  On(kSamplesReady, &CVtxMultiLangCtrl::DeliverSamples);
  CreateMessageWindow(parent);
}

CVtxMultiLangCtrl::~CVtxMultiLangCtrl() = default;

void CVtxMultiLangCtrl::SetLanguage(int language) {
  const Language found = FindLanguage(installDirectory_, language);
  // Kept even when the language cannot be spoken, so that GetDLLName can name the package that is
  // needed.
  language_ = language;
  lastError_ = found.error;
  if (found.error == kDictionaryError) {
    os::WriteFile(installDirectory_ + kDictionaryLog,
                  found.voice + ": The dictionary " + DictionaryOf(found.voice) + " is missing.\n");
  }
}

std::string CVtxMultiLangCtrl::GetDLLName() const { return PackageOf(language_).name; }

// One closed package is remembered, so closing another reopens the first. Lines already in the
// queue stay there.
void CVtxMultiLangCtrl::CloseLanguage(int language) { closedPackage_ = PackageOf(language).name; }

void CVtxMultiLangCtrl::ReinitLanguage(int language) {
  closedPackage_.reset();
  SetLanguage(language);
}

void CVtxMultiLangCtrl::PlayVoice(const std::string& text, int type, int rate, const std::string& design,
                                  int language) {
  // Looked up again for each line, so a package that was added or removed counts at once.
  const Language found = FindLanguage(installDirectory_, language);
  if (found.error != kLanguageReady || closedPackage_ == PackageOf(language).name) return;
  if (!queue_) {
    queue_ = std::make_unique<SpeechQueue>(
        [window = GetSafeHwnd()] { korvo::PostMessage(window, kSamplesReady); });
  }
  queue_->Add({found.voice, ReadScript(text, MakeVoice(type, rate, design))});
}

void CVtxMultiLangCtrl::HoldSamples(bool hold) {
  // DeliverSamples posts no further message while held, so the release has to start the chain
  // again.
  if (std::exchange(held_, hold) && !hold) PostMessage(kSamplesReady);
}

void CVtxMultiLangCtrl::Cancel() {
  if (queue_) queue_->Clear();
  held_ = false;
}

bool CVtxMultiLangCtrl::IsBusy() const { return queue_ && !queue_->IsEmpty(); }

// One delivery for each message, so that input and timers get their turn during a long speech.
void CVtxMultiLangCtrl::DeliverSamples() {
  if (held_ || !queue_) return;
  const std::optional<std::string> samples = queue_->TakeSamples();
  if (!samples) return;
  // The parent has handled the message when this returns. The samples are freed soon after, so it
  // must copy what it wants to keep.
  GetParent()->SendMessage(samplesMessage_, samples->size(), static_cast<const void*>(samples->data()));
  PostMessage(kSamplesReady);
}

}  // namespace korvo::speech
