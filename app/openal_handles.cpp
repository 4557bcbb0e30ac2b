/*
 * Makes OpenAL buffers and sources as owning handles, opens the default output device with a
 * current context, and uploads PCM16 data. AlOutput looks up the device-pause extension once, at
 * construction, so that pause and resume can stop and restart the mixer.
 */
#include "app/openal_handles.h"

#include <AL/efx.h>

#include <climits>

#include "app/wav_reader.h"

AlBuffer generateAlBuffer() {
  // Clears any earlier error first, so the check after alGenBuffers reports only this call.
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  return alGetError() == AL_NO_ERROR ? AlBuffer(name) : AlBuffer();
}

AlSource generateAlSource() {
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  return alGetError() == AL_NO_ERROR ? AlSource(name) : AlSource();
}

AlOutput::AlOutput(AlcDevicePtr device, AlcContextPtr context)
    : device_(std::move(device)), context_(std::move(context)) {
  if (device_ && alcIsExtensionPresent(device_.get(), "ALC_SOFT_pause_device") == ALC_TRUE) {
    pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_.get(), "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_.get(), "alcDeviceResumeSOFT"));
  }
}

void AlOutput::pause() {
  // Both extension functions are needed. paused_ is set only here, so resume can call
  // resumeDevice_ without checking it.
  if (paused_ || !pauseDevice_ || !resumeDevice_) return;
  pauseDevice_(device_.get());
  paused_ = true;
}

void AlOutput::resume() {
  if (!paused_) return;
  resumeDevice_(device_.get());
  paused_ = false;
}

void AlOutput::setGain(float gain) { alListenerf(AL_GAIN, gain); }

std::unique_ptr<AlOutput> AlOutput::open() {
  AlcDevicePtr device(alcOpenDevice(nullptr));
  if (!device) return nullptr;
  // No effect sends: the game plays dry sources only, and every voice the context sets up front shrinks.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  AlcContextPtr context(alcCreateContext(device.get(), attributes));
  if (!context || alcMakeContextCurrent(context.get()) != ALC_TRUE) return nullptr;
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  return std::make_unique<AlOutput>(std::move(device), std::move(context));
}

bool fillAlBuffer(const AlBuffer& buffer, const WavPcm16& pcm) {
  if (!buffer || pcm.size == 0 || pcm.sampleRate > static_cast<uint32_t>(INT_MAX)) return false;
  // OpenAL takes the size as a signed int: keep whole frames within that range.
  const size_t frame = 2u * pcm.channels;
  // Largest whole-frame size within INT_MAX: for stereo the frame is 4 bytes and 2147483647 % 4 =
  // 3, so at most 2147483644 bytes are passed.
  const size_t limit = static_cast<size_t>(INT_MAX) - static_cast<size_t>(INT_MAX) % frame;
  const size_t size = pcm.size < limit ? pcm.size : limit;
  alGetError();
  alBufferData(buffer.get(), pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples,
               static_cast<ALsizei>(size), static_cast<ALsizei>(pcm.sampleRate));
  return alGetError() == AL_NO_ERROR;
}
