#pragma once
// Plays a sound effect by id ("jump", "badmove", "question"). The board uses
// the audio manager AUD unless it is given another player (tests record).
#include <string>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playSound(const std::string& id) = 0;
};
