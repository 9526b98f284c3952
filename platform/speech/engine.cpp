/*
 * Turns a phrase into samples by starting a synthesizer process, sending it the words over a
 * socket pair and passing what comes back to the sink, followed by the phrase's pause as silence.
 * The voice settings travel as arguments. Throughout, false means that the sink broke the speech
 * off; a failure of the process or the socket gives true, with fewer samples or none.
 */
#include "platform/speech/engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program.h"

namespace korvo::speech {
namespace {

struct VoiceType {
  const char* variant;
  int pitch;
  int range;
};

constexpr VoiceType kVoices[kVoiceTypes] = {
    {"", 50, 50},           // default male
    {"+f4", 45, 60},        // full female
    {"+m3", 15, 40},        // full male
    {"+croak", 33, 50},     // aged male
    {"+m7", 68, 65},        // male
    {"+f5", 99, 80},        // child
    {"+grandma", 50, 50},   // aged female
    {"+f2", 70, 50},        // female
    {"+whisperf", 50, 50},  // whispering female
};

constexpr int kPollMs = 50;
constexpr int kLongestStallMs = 20'000;
constexpr char kSilence = '\x80';
constexpr int kMillisecondsPerSecond = 1000;

std::string SynthesizerProgram() { return os::ProgramDirectory() + "../libexec/korvo/korvo-speech"; }

// The order must match the one in which korvo-speech reads its arguments. "de" in full female at
// rate 200, with no pitch or range of its own, gives "de+f4", "200", "45" and "60".
std::vector<std::string> CommandFor(const std::string& language, const Voice& voice) {
  const VoiceType& type = kVoices[voice.type];
  return {SynthesizerProgram(), language + type.variant, std::to_string(voice.rate),
          std::to_string(voice.pitch.value_or(type.pitch)), std::to_string(voice.range.value_or(type.range))};
}

/** Hands on all that arrives until the other end closes or stalls. False when the sink broke it off. */
bool Relay(const os::Descriptor& channel, const SampleSink& sink) {
  // Counts quiet polls, not the time spent in the sink: some 400 of them in a row, or 20 seconds,
  // end the relay.
  for (int stalledMs = 0; stalledMs < kLongestStallMs; stalledMs += kPollMs) {
    std::string samples;
    if (pollfd wait = {channel.get(), POLLIN, 0}; poll(&wait, 1, kPollMs) > 0) {
      samples.resize(kLargestDelivery);
      const ssize_t size = read(channel.get(), samples.data(), samples.size());
      if (size <= 0) break;
      samples.resize(static_cast<size_t>(size));
      stalledMs = 0;
    }
    if (!sink(std::move(samples))) return false;
  }
  return true;
}

bool Pronounce(const std::string& language, const Phrase& phrase, const SampleSink& sink) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return true;
  const os::Descriptor ours(ends[0]);
  os::Descriptor theirs(ends[1]);
  const os::Process synthesizer(CommandFor(language, phrase.voice),
                                {.outputFile = "/dev/null", .channel = theirs.get()});
  // While this copy stayed open, the end of the process would not show as the end of the stream,
  // and Relay would wait for its time limit.
  theirs.Close();
  // Not as an argument, which every user of the machine could read. A chat line is far less than a socket
  // holds.
  send(ours.get(), phrase.words.data(), phrase.words.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // korvo-speech reads to the end of its input before it speaks. The other direction stays open
  // for the samples.
  shutdown(ours.get(), SHUT_WR);
  return Relay(ours, sink);
}

bool Pause(int milliseconds, const SampleSink& sink) {
  // Multiplying first keeps the precision: 250 ms make 2762 samples. One second makes 11050,
  // handed on as 4096, 4096 and 2858.
  const std::string silence(milliseconds * kSamplesPerSecond / kMillisecondsPerSecond, kSilence);
  for (size_t start = 0; start < silence.size(); start += kLargestDelivery) {
    if (!sink(silence.substr(start, kLargestDelivery))) return false;
  }
  return true;
}

}  // namespace

std::string EngineDataDirectory() {
  espeak_ng_InitializePath(nullptr);
  const char* path = nullptr;
  espeak_Info(&path);
  return os::AsDirectory(path);
}

bool IsEngineInstalled() {
  return os::FileExists(SynthesizerProgram()) && os::FileExists(EngineDataDirectory() + "phontab");
}

bool Synthesize(const std::string& language, const Phrase& phrase, const SampleSink& sink) {
  return (phrase.words.empty() || Pronounce(language, phrase, sink)) && Pause(phrase.pauseMs, sink);
}

}  // namespace korvo::speech
