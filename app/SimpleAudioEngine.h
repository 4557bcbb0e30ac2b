#pragma once
// The game's audio interface. Effects: 16-bit WAV files loaded once per path into OpenAL buffers, each play on a new
// source, at most kMaxLiveSources sources alive, a request of higher priority taking the place of the lowest one.
// Music: forwarded to one MusicPlayer. One volume scales everything the engine plays. The output device opens with
// the first sound played and pauses while nothing plays. Without an audio device everything stays silent.
#include <map>
#include <string>
#include <vector>

#include "app/music_player.h"
#include "app/openal_handles.h"

// One loaded sound: its buffer and the sources started for it that are still alive, with the priority each was
// started with (index i of both lists describes one source).
struct AudioEffectEntry {
  // Declared before the sources so that they are released before the buffer they play.
  AlBuffer buffer;
  std::vector<AlSource> sources;
  std::vector<int> priorities;
};

// Loaded sounds by path as passed to playEffect (".wav" included); walked in ascending path order.
extern std::map<std::string, AudioEffectEntry> g_audioEffects;

namespace CocosDenshion {

class SimpleAudioEngine {
 public:
  static constexpr int kMaxLiveSources = 5;

  // Seconds without anything playing before the output device pauses; longer than any device's own buffering,
  // so the end of the last sound is heard, and long enough not to pause between sounds in quick succession.
  static constexpr float kSilenceBeforePause = 0.5f;

  // Created on first call, destroyed at program exit. The OpenAL device is opened later, when first needed.
  static SimpleAudioEngine* sharedEngine();
  // The one music player, created on first use.
  static MusicPlayer& sharedMusic();
  // FNV-1 step from 0 over the ASCII-upper-cased bytes of the path.
  static unsigned int musicId(const char* path);
  // A relative path joined to the current folder (taken once, on first use); absolute and empty paths as given.
  static std::string fullPath(const char* path);

  virtual ~SimpleAudioEngine();
  SimpleAudioEngine(const SimpleAudioEngine&) = delete;
  SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

  // Opens the output device if that was not tried yet. False when no audio device or context could be opened:
  // then nothing is loaded and nothing plays.
  bool hasOutput();
  // True while the output device is open and mixing (not paused).
  bool isOutputRunning() const;
  // Once per frame: pauses the output device once nothing has played for kSilenceBeforePause seconds.
  void update(float dt);

  // Starts the sound once (loop is accepted and ignored). Returns its OpenAL source, or 0 when no source could be
  // given to it (five sources alive and none of lower priority, or no audio output).
  unsigned int playEffect(const char* path, int priority, bool loop);
  unsigned int playEffect(const char* path, bool loop = false);
  void loadEffect(const char* path);
  // Deletes every source and buffer and empties the table; sounds are read again on next use.
  void unloadAllEffects();
  // Closes the music player.
  void end();

  void playBackgroundMusic(const char* path, bool loop = false);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  bool isBackgroundMusicPlaying();
  bool willPlayBackgroundMusic();

  // The gain of everything the engine plays, 0 to 1, kept for the run; 1 until set.
  float getVolume();
  void setVolume(float volume);

  // Part of the interface, but fixed or not supported by this engine: they do nothing, getters answer 1.0.
  void preloadBackgroundMusic(const char* path);
  float getBackgroundMusicVolume();
  void setBackgroundMusicVolume(float volume);
  float getEffectsVolume();
  void setEffectsVolume(float volume);
  void pauseEffect(unsigned int soundId);
  void pauseAllEffects();
  void resumeEffect(unsigned int soundId);
  void resumeAllEffects();
  void stopEffect(unsigned int soundId);
  void stopAllEffects();
  void unloadEffect(const char* path);

 private:
  SimpleAudioEngine();
};

}  // namespace CocosDenshion
