#pragma once
// The sound card, opened through SDL for mono float at 44100 Hz (SDL converts
// if the hardware wants something else). Its thread pulls samples through
// the given function until the device is closed by the destructor.
#include <memory>
#include <string>

namespace plat::audio {

class AudioDevice {
public:
    using Pull = void (*)(void* user, float* out, int frames);

    // nullptr and a message in `error` when no device opens.
    static std::unique_ptr<AudioDevice> open(Pull pull, void* user, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    AudioDevice(unsigned id, Pull pull, void* user) : id_(id), pull_(pull), user_(user) {}
    static void callback(void* self, unsigned char* stream, int bytes);

    unsigned id_;
    Pull pull_;
    void* user_;
};

}  // namespace plat::audio
