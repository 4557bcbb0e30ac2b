#pragma once
// The background-music player the audio engine forwards to: one piece at a time, read from a 16-bit PCM WAV file
// and played on its own OpenAL source. Every operation is safe with nothing open and without an audio device.
#include <string>

#include "app/openal_handles.h"

class MusicPlayer {
 public:
  // Most plays one piece can be queued back to back; endless play uses looping instead.
  static constexpr int kMaxRepeats = 256;

  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Closes what was open, then loads the file. An unreadable file or one that is not 16-bit PCM leaves the player
  // closed. Needs a current OpenAL context; without one the player stays closed.
  void open(const std::string& path, unsigned int soundId);
  // Plays from the start: repeatCount -1 plays endlessly, n >= 1 plays the piece n times (at most kMaxRepeats).
  void play(int repeatCount);
  void pause();
  void resume();
  void stop();
  // Back to the start and playing again.
  void rewind();
  // Releases the source and the samples.
  void close();

  bool isOpen() const { return static_cast<bool>(source_); }
  bool isPlaying() const;
  unsigned int soundId() const { return soundId_; }

 private:
  // Declared buffer first so the source that plays it is released before it.
  AlBuffer buffer_;
  AlSource source_;
  unsigned int soundId_ = 0;
};
