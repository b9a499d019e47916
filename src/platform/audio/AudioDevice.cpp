/*
 * Opens an SDL playback device and forwards its callbacks to the pull function given by the
 * caller. The object's own address is the callback's user data, so it must outlive the open
 * device; the destructor closes the device first.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/Audio.h"

namespace plat::audio {

std::unique_ptr<AudioDevice> AudioDevice::open(Pull pull, void* user, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The id stays 0 until opening succeeds, so on failure the destructor does nothing and the
    // subsystem is released explicitly below.
    std::unique_ptr<AudioDevice> device(new AudioDevice(0, pull, user));
    SDL_AudioSpec want{};
    want.freq = Audio::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // about 23 ms per callback
    want.callback = &AudioDevice::callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->id_ = id;
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // Mono output makes one float one frame: 4096 bytes are 1024 frames.
    device->pull_(device->user_, reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace plat::audio
