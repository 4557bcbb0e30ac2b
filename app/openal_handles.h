#pragma once
// Owners for OpenAL names and the output device, so every buffer, source, context and device is released once and
// in the right order (sources before the buffers they play, names before their context, the context before its
// device). Buffers and sources must be released while the context that made them is current.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <utility>

// One OpenAL object name; Delete is alDeleteBuffers or alDeleteSources. Name 0 means "owns nothing".
template <void (*Delete)(ALsizei, const ALuint*)>
class AlName {
 public:
  AlName() = default;
  explicit AlName(ALuint name) : name_(name) {}
  AlName(AlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  AlName& operator=(AlName&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  AlName(const AlName&) = delete;
  AlName& operator=(const AlName&) = delete;
  ~AlName() { reset(); }

  ALuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_ != 0) Delete(1, &name_);
    name_ = 0;
  }

 private:
  ALuint name_ = 0;
};

inline void deleteAlBuffers(ALsizei n, const ALuint* names) { alDeleteBuffers(n, names); }
inline void deleteAlSources(ALsizei n, const ALuint* names) { alDeleteSources(n, names); }

using AlBuffer = AlName<deleteAlBuffers>;
using AlSource = AlName<deleteAlSources>;

// A new buffer or source, or an empty owner when OpenAL cannot make one (no context, out of names).
AlBuffer generateAlBuffer();
AlSource generateAlSource();

struct WavPcm16;
// Fills the buffer with the samples (mono or stereo 16-bit). False, and the buffer left empty, when there is nothing
// to play or OpenAL refuses the data.
bool fillAlBuffer(const AlBuffer& buffer, const WavPcm16& pcm);

struct AlcDeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
struct AlcContextDestroyer {
  void operator()(ALCcontext* context) const {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
};
using AlcDevicePtr = std::unique_ptr<ALCdevice, AlcDeviceCloser>;
using AlcContextPtr = std::unique_ptr<ALCcontext, AlcContextDestroyer>;

// The default output device with a current context, or nothing when either cannot be had (no sound hardware, no
// server): then the sound code stays silent. Members are destroyed context first, then device.
class AlOutput {
 public:
  // Opens the default device, makes a context without attributes current and puts the listener at the origin,
  // at rest, facing the default direction.
  static std::unique_ptr<AlOutput> open();

  AlOutput(AlcDevicePtr device, AlcContextPtr context);

  // Stops the device's mixing (and its thread) while nothing plays; sources keep their state. Does nothing on a
  // device that cannot pause.
  void pause();
  // Mixing again; call before starting a source so that its first samples are heard.
  void resume();
  bool isPaused() const { return paused_; }
  // The gain of everything the context plays (listener gain), 0 to 1.
  void setGain(float gain);

 private:
  AlcDevicePtr device_;
  AlcContextPtr context_;
  LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
  bool paused_ = false;
};
