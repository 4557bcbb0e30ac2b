#include "app/SimpleAudioEngine.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/wav_reader.h"
#include "framework/platform/CCFileUtils.h"

std::map<std::string, AudioEffectEntry> g_audioEffects;

namespace {

// The output device and its context; empty until first needed, and for good when OpenAL could not be opened,
// which makes the engine silent.
std::unique_ptr<AlOutput> g_alOutput;
bool g_alOutputTried = false;
float g_volume = 1.0f;
// Seconds the running device has had nothing to play.
float g_silentFor = 0.0f;

AlOutput* openOutput() {
  if (!g_alOutputTried) {
    g_alOutputTried = true;
    g_alOutput = AlOutput::open();
    if (g_alOutput) g_alOutput->setGain(g_volume);
  }
  return g_alOutput.get();
}

// The device ready to play a source that is about to start; null without output.
AlOutput* startOutput() {
  AlOutput* output = openOutput();
  if (output) output->resume();
  g_silentFor = 0.0f;
  return output;
}

// A source whose state cannot be read counts as stopped, so it never holds one of the few slots for good.
bool isStopped(const AlSource& source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source.get(), AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

// Deletes the source at index (which stops it) and fills the gap with the last one.
void removeSource(AudioEffectEntry& entry, size_t index) {
  const size_t last = entry.sources.size() - 1;
  if (index != last) {
    entry.sources[index] = std::move(entry.sources[last]);
    entry.priorities[index] = entry.priorities[last];
  }
  entry.sources.pop_back();
  entry.priorities.pop_back();
}

void pruneStopped(AudioEffectEntry& entry) {
  size_t i = 0;
  while (i < entry.sources.size()) {
    if (isStopped(entry.sources[i])) {
      removeSource(entry, i);
    } else {
      ++i;
    }
  }
}

// The current folder with a trailing '/', of any length; "/" when it cannot be read (removed, no permission).
std::string currentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error || folder.empty()) return "/";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

namespace CocosDenshion {

SimpleAudioEngine::SimpleAudioEngine() = default;

SimpleAudioEngine::~SimpleAudioEngine() {
  // Names first, while their context is still current; then the context and the device.
  end();
  unloadAllEffects();
  g_alOutput.reset();
  g_alOutputTried = false;
}

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  static SimpleAudioEngine engine;
  return &engine;
}

MusicPlayer& SimpleAudioEngine::sharedMusic() {
  static MusicPlayer player;
  return player;
}

unsigned int SimpleAudioEngine::musicId(const char* path) {
  uint32_t hash = 0;
  if (path == nullptr) return hash;
  for (const char* p = path; *p != '\0'; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    hash = hash * 16777619u;
    hash ^= c;
  }
  return hash;
}

std::string SimpleAudioEngine::fullPath(const char* path) {
  static const std::string folder = currentFolder();
  if (path == nullptr) return std::string();
  if (path[0] == '\0' || path[0] == '/') return path;
  return folder + path;
}

bool SimpleAudioEngine::hasOutput() { return openOutput() != nullptr; }

bool SimpleAudioEngine::isOutputRunning() const { return g_alOutput && !g_alOutput->isPaused(); }

void SimpleAudioEngine::update(float dt) {
  if (!isOutputRunning()) return;
  bool playing = sharedMusic().isPlaying();
  for (const auto& [name, entry] : g_audioEffects) {
    for (const AlSource& source : entry.sources) playing = playing || !isStopped(source);
  }
  if (playing) {
    g_silentFor = 0.0f;
    return;
  }
  g_silentFor += dt;
  if (g_silentFor >= kSilenceBeforePause) g_alOutput->pause();
}

unsigned int SimpleAudioEngine::playEffect(const char* path, int priority, bool /*loop*/) {
  if (path == nullptr || !hasOutput()) return 0;

  size_t live = 0;
  for (auto& [name, entry] : g_audioEffects) {
    pruneStopped(entry);
    live += entry.sources.size();
  }
  if (live >= static_cast<size_t>(kMaxLiveSources)) {
    // Only a strictly lower priority loses its source; among equals the first found in path order.
    AudioEffectEntry* victim = nullptr;
    size_t victimIndex = 0;
    int lowest = priority;
    for (auto& [name, entry] : g_audioEffects) {
      for (size_t i = 0; i < entry.priorities.size(); ++i) {
        if (entry.priorities[i] < lowest) {
          victim = &entry;
          victimIndex = i;
          lowest = entry.priorities[i];
        }
      }
    }
    if (victim == nullptr) return 0;
    removeSource(*victim, victimIndex);
  }

  loadEffect(path);
  AudioEffectEntry& entry = g_audioEffects.find(path)->second;
  pruneStopped(entry);
  AlSource source = generateAlSource();
  if (!source) return 0;
  alSourcei(source.get(), AL_BUFFER, static_cast<ALint>(entry.buffer.get()));
  startOutput();
  alSourcePlay(source.get());
  const ALuint name = source.get();
  entry.sources.push_back(std::move(source));
  entry.priorities.push_back(priority);
  return name;
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) { return playEffect(path, 0, loop); }

void SimpleAudioEngine::loadEffect(const char* path) {
  if (path == nullptr || g_audioEffects.count(path) != 0 || !hasOutput()) return;
  AudioEffectEntry entry;
  entry.buffer = generateAlBuffer();
  unsigned long size = 0;
  const std::unique_ptr<unsigned char[]> image(
      cocos2d::CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
  if (image) {
    // A file that does not hold 16-bit PCM keeps an empty buffer: its plays are silent but still take a source.
    if (const std::optional<WavPcm16> pcm = readWavPcm16(image.get(), size)) fillAlBuffer(entry.buffer, *pcm);
  }
  g_audioEffects.emplace(path, std::move(entry));
}

void SimpleAudioEngine::unloadAllEffects() {
  for (auto& [name, entry] : g_audioEffects) {
    entry.sources.clear();
    entry.priorities.clear();
    entry.buffer.reset();
  }
  g_audioEffects.clear();
}

void SimpleAudioEngine::end() { sharedMusic().close(); }

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
  if (path == nullptr || !hasOutput()) return;
  sharedMusic().open(fullPath(path), musicId(path));
  startOutput();
  sharedMusic().play(loop ? -1 : 1);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  if (releaseData) {
    sharedMusic().close();
  } else {
    sharedMusic().stop();
  }
}

void SimpleAudioEngine::pauseBackgroundMusic() { sharedMusic().pause(); }
void SimpleAudioEngine::resumeBackgroundMusic() {
  if (sharedMusic().isOpen()) startOutput();
  sharedMusic().resume();
}
void SimpleAudioEngine::rewindBackgroundMusic() {
  if (sharedMusic().isOpen()) startOutput();
  sharedMusic().rewind();
}
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return sharedMusic().isPlaying(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() { return false; }

float SimpleAudioEngine::getVolume() { return g_volume; }

void SimpleAudioEngine::setVolume(float volume) {
  if (!(volume >= 0.0f)) volume = 0.0f;
  if (volume > 1.0f) volume = 1.0f;
  g_volume = volume;
  // Without an open device the volume is applied when it opens.
  if (g_alOutput) g_alOutput->setGain(volume);
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* /*path*/) {}
float SimpleAudioEngine::getBackgroundMusicVolume() { return 1.0f; }
void SimpleAudioEngine::setBackgroundMusicVolume(float /*volume*/) {}
float SimpleAudioEngine::getEffectsVolume() { return 1.0f; }
void SimpleAudioEngine::setEffectsVolume(float /*volume*/) {}
void SimpleAudioEngine::pauseEffect(unsigned int /*soundId*/) {}
void SimpleAudioEngine::pauseAllEffects() {}
void SimpleAudioEngine::resumeEffect(unsigned int /*soundId*/) {}
void SimpleAudioEngine::resumeAllEffects() {}
void SimpleAudioEngine::stopEffect(unsigned int /*soundId*/) {}
void SimpleAudioEngine::stopAllEffects() {}
void SimpleAudioEngine::unloadEffect(const char* /*path*/) {}

}  // namespace CocosDenshion
