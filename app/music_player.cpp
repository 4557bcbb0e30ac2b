/*
 * Loads one WAV file into an OpenAL buffer and drives a single source over it. Until open
 * succeeds, the other operations do nothing, because each checks or queries the source first and
 * an empty source reads as stopped.
 */
#include "app/music_player.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/wav_reader.h"
#include "framework/platform/CCFileUtils.h"

namespace {

ALint sourceState(const AlSource& source) {
  ALint state = AL_STOPPED;
  if (source) alGetSourcei(source.get(), AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

void MusicPlayer::open(const std::string& path, unsigned int soundId) {
  close();
  if (alcGetCurrentContext() == nullptr || path.empty()) return;

  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> image(
      cocos2d::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
  if (!image) return;
  const std::optional<WavPcm16> pcm = readWavPcm16(image.get(), size);
  if (!pcm) return;

  AlBuffer buffer = generateAlBuffer();
  AlSource source = generateAlSource();
  // The new names stay in locals until both steps succeed. On failure they are released here,
  // source before buffer, and the player stays closed from the close call at the top.
  if (!source || !fillAlBuffer(buffer, *pcm)) return;
  buffer_ = std::move(buffer);
  source_ = std::move(source);
  soundId_ = soundId;
}

void MusicPlayer::play(int repeatCount) {
  if (!source_) return;
  alSourceStop(source_.get());
  // Detaching the buffer clears any queue left from an earlier play, so repeated plays never stack
  // up queued copies.
  alSourcei(source_.get(), AL_BUFFER, 0);
  if (repeatCount < 0) {
    alSourcei(source_.get(), AL_BUFFER, static_cast<ALint>(buffer_.get()));
    alSourcei(source_.get(), AL_LOOPING, AL_TRUE);
  } else {
    // The same buffer name is queued repeatCount times: 3 gives three entries, 0 is raised to 1
    // and 1000 is cut to 256.
    const std::vector<ALuint> queue(static_cast<size_t>(std::clamp(repeatCount, 1, kMaxRepeats)), buffer_.get());
    alSourcei(source_.get(), AL_LOOPING, AL_FALSE);
    alSourceQueueBuffers(source_.get(), static_cast<ALsizei>(queue.size()), queue.data());
  }
  alSourcePlay(source_.get());
}

void MusicPlayer::pause() {
  if (sourceState(source_) == AL_PLAYING) alSourcePause(source_.get());
}

void MusicPlayer::resume() {
  if (sourceState(source_) == AL_PAUSED) alSourcePlay(source_.get());
}

void MusicPlayer::stop() {
  if (source_) alSourceStop(source_.get());
}

void MusicPlayer::rewind() {
  if (!source_) return;
  alSourceRewind(source_.get());
  alSourcePlay(source_.get());
}

void MusicPlayer::close() {
  if (source_) alSourceStop(source_.get());
  source_.reset();
  buffer_.reset();
  soundId_ = 0;
}

bool MusicPlayer::isPlaying() const { return sourceState(source_) == AL_PLAYING; }
