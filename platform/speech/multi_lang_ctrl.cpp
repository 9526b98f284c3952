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
  const char* built_in_voice;  // null when the package is needed
};

constexpr Package kEnglish = {"vtxus", "en-us"};
constexpr Package kGerman = {"vtxgr", nullptr};
constexpr int kGermanLanguage = 1;

const Package& PackageOf(int language) { return language == kGermanLanguage ? kGerman : kEnglish; }

struct Language {
  LanguageError error = kLanguageReady;
  std::string voice = {};
};

Language ReadPackage(const std::string& install_directory, const Package& package) {
  const std::string folder = install_directory + "speech/" + package.name + "/";
  const std::optional<std::string> description = os::ReadFile(folder + "language.ini");
  if (!description) {
    if (package.built_in_voice != nullptr) return {.voice = package.built_in_voice};
    return {os::DirectoryExists(folder) ? kPackageIncomplete : kPackageMissing};
  }
  const std::string voice = os::IniFile(*description).Get("Language", "voice").value_or("");
  // The engine would take anything with a slash or a plus sign as a path.
  const bool plain = !voice.empty() && voice.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == voice.npos;
  return {plain ? kLanguageReady : kPackageUnusable, voice};
}

/** The regional forms of a language, such as "en-us", share its dictionary. */
std::string DictionaryOf(const std::string& voice) {
  return EngineDataDirectory() + voice.substr(0, voice.find('-')) + "_dict";
}

Language FindLanguage(const std::string& install_directory, int number) {
  if (!IsEngineInstalled()) return {kEngineMissing};
  Language language = ReadPackage(install_directory, PackageOf(number));
  if (language.error == kLanguageReady && !os::FileExists(DictionaryOf(language.voice))) {
    language.error = kDictionaryError;
  }
  return language;
}

}  // namespace

CVtxMultiLangCtrl::CVtxMultiLangCtrl(CWnd* parent, std::string install_directory, UINT samples_message)
    : install_directory_(std::move(install_directory)), samples_message_(samples_message) {
  On(kSamplesReady, &CVtxMultiLangCtrl::DeliverSamples);
  CreateMessageWindow(parent);
}

CVtxMultiLangCtrl::~CVtxMultiLangCtrl() = default;

void CVtxMultiLangCtrl::SetLanguage(int language) {
  const Language found = FindLanguage(install_directory_, language);
  language_ = language;
  last_error_ = found.error;
  if (found.error == kDictionaryError) {
    os::WriteFile(install_directory_ + kDictionaryLog,
                  found.voice + ": The dictionary " + DictionaryOf(found.voice) + " is missing.\n");
  }
}

std::string CVtxMultiLangCtrl::GetDLLName() const { return PackageOf(language_).name; }

void CVtxMultiLangCtrl::CloseLanguage(int language) { closed_package_ = PackageOf(language).name; }

void CVtxMultiLangCtrl::ReinitLanguage(int language) {
  closed_package_.reset();
  SetLanguage(language);
}

void CVtxMultiLangCtrl::PlayVoice(const std::string& text, int type, int rate, const std::string& design,
                                  int language) {
  const Language found = FindLanguage(install_directory_, language);
  if (found.error != kLanguageReady || closed_package_ == PackageOf(language).name) return;
  if (!queue_) {
    queue_ = std::make_unique<SpeechQueue>(
        [window = GetSafeHwnd()] { korvo::PostMessage(window, kSamplesReady); });
  }
  queue_->Add({found.voice, ReadScript(text, MakeVoice(type, rate, design))});
}

void CVtxMultiLangCtrl::HoldSamples(bool hold) {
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
  GetParent()->SendMessage(samples_message_, samples->size(), static_cast<const void*>(samples->data()));
  PostMessage(kSamplesReady);
}

}  // namespace korvo::speech
