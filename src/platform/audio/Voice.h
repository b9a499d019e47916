#pragma once
// One playing instance of a clip: a reader of mono float samples at 44100 Hz.
// A channel owns its voice; the mixer calls read() from the audio thread, so
// read() and rewind() never allocate.

namespace plat::audio {

class Voice {
public:
    virtual ~Voice() = default;
    // Writes up to `frames` samples; fewer only at the end of the clip (or on
    // a decoding error, which ends it the same way).
    virtual int read(float* out, int frames) = 0;
    // Goes back to the first sample; false when that is not possible.
    virtual bool rewind() = 0;
};

}  // namespace plat::audio
