// How the samples of the speech control get to the speakers.

#include <utility>

#include "chat/voice/voice_ctrl.h"
#include "control/app/trace.h"
#include "platform/sound/ring_buffer.h"
#include "platform/speech/multi_lang_ctrl.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

constexpr std::size_t kBufferSize = 0x80000;  // about 47 seconds
constexpr UINT kPlaybackTimer = 1;
constexpr UINT kPlaybackTimerMs = 1;

// The cursors count on past the end of the buffer, so 0x80010 stands for offset 16. Used for the
// trace only; `OnTimer` compares the full counts.
int Offset(std::uint64_t cursor) { return static_cast<int>(cursor % kBufferSize); }

// Full means that one more delivery of the largest size might not fit, not that no byte is free.
bool IsFull(const sound::RingBuffer& buffer) { return buffer.GetFreeSpace() < speech::kLargestDelivery; }

}  // namespace

void CKorvoVoiceCtrl::InitialiseSoundBuffer() {
  if (!sound_) return TraceMessage("CKorvoVoiceCtrl::InitialiseSoundBuffer() - no DirectSound given\n");
  if (!buffer_) buffer_ = sound_->CreateSoundBuffer(kBufferSize, speech::kSamplesPerSecond);
}

bool CKorvoVoiceCtrl::PlayDSound(std::size_t size, const void* samples) {
  if (!buffer_) return false;
  if (!buffer_->Write({static_cast<const char*>(samples), size})) TraceMessage("PlayDSound() error\n");
  // Checked after each write, so that the speech control is held back before a delivery finds too
  // little room.
  speech_->HoldSamples(IsFull(*buffer_));
  if (!playing_) StartPlayback();
  return true;
}

void CKorvoVoiceCtrl::StartPlayback() {
  const auto cursors = buffer_->GetCurrentPosition();
  TraceMessage("CKorvoVoiceCtrl::PlayDSound() - START PLAY - stopped=%d, bufOffset=%d, bufPlayPos=%d\n",
               !playing_, Offset(cursors.write), Offset(cursors.play));
  playing_ = true;
  SetTimer(kPlaybackTimer, kPlaybackTimerMs);
  // Relies on `Initialise`, which fetches `uiCtrl_` before it makes the buffer.
  tick_ = uiCtrl_->AddTimerClient(this, 1);
  buffer_->Play();
}

void CKorvoVoiceCtrl::EndPlayback() {
  // `Release`, `Stop` and `OnTimer` may all come here, in any state. The exchange makes a repeated
  // call harmless and gives the tick client back just once.
  if (!std::exchange(playing_, false)) return;
  buffer_->Stop();
  KillTimer(kPlaybackTimer);
  uiCtrl_->RemoveTimerClient(std::exchange(tick_, nullptr));
}

void CKorvoVoiceCtrl::OnTimer() {
  if (!playing_) return;
  const auto cursors = buffer_->GetCurrentPosition();
  // Lifts the hold once enough has been played. `PlayDSound` cannot do it, as no samples arrive
  // while they are held.
  speech_->HoldSamples(IsFull(*buffer_));
  // An empty buffer alone is not the end: while the speech control is busy, more samples may
  // follow.
  if (cursors.play != cursors.write || speech_->IsBusy()) return;
  TraceMessage(
      "CKorvoVoiceCtrl::OnTimer() - STOP PLAY! buffer=[%p], cur offset=%d - cur playpos=%d - cur "
      "writepos=%d\n",
      static_cast<void*>(buffer_.get()), Offset(cursors.write), Offset(cursors.play), Offset(cursors.write));
  EndPlayback();
}

// A busy page may hold timer messages back, but not those of the main loop.
void CKorvoVoiceCtrl::OnTick() { OnTimer(); }

void CKorvoVoiceCtrl::Stop() {
  if (!active_) return;
  TraceMessage("CKorvoVoiceCtrl::Stop() called\n");
  // Cancelled before the buffer stops, so that the rest of the line is not produced. The buffer
  // itself is kept for the next line.
  speech_->Cancel();
  EndPlayback();
}

bool CKorvoVoiceCtrl::IsSpeaking() const { return playing_ || (speech_ && speech_->IsBusy()); }

}  // namespace korvo
