// Sprites: named runs of sheet frames, stepped by the engine's clock.
#include <algorithm>

#include "platform/Display.h"
#include "platform/DisplayObject.h"

namespace plat {

namespace {

constexpr double kTickMs = 1000.0 / 30.0;
constexpr int kMaxStepsPerAdvance = 10000;  // a stalled clock must not spin here

// An explicit frame list takes precedence over start and count; a negative count gives no places.
int placesIn(const SpriteSequence& s) {
    return s.frames.empty() ? std::max(0, s.count) : static_cast<int>(s.frames.size());
}

// Places count from 1: with start 5, place 3 is sheet frame 7, while with a list it is frames[2].
int sheetFrameAt(const SpriteSequence& s, int place) {
    return s.frames.empty() ? s.start + place - 1 : s.frames[static_cast<size_t>(place - 1)];
}

}  // namespace

// Leaves the sprite paused on the first place, so play() must follow. An unknown name changes
// nothing, and of two equal names the first is used.
void Sprite::setSequence(const std::string& seqName) {
    for (size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].name != seqName) continue;
        seq_ = static_cast<int>(i);
        frame_ = 1;
        loops_ = 0;
        elapsed_ = 0;
        playing_ = false;
        applyFrame();
        return;
    }
}

void Sprite::setFrame(int index) {
    if (sequences.empty() || index < 1 || index > placesIn(sequences[static_cast<size_t>(seq_)])) return;
    frame_ = index;
    elapsed_ = 0;
    applyFrame();
}

void Sprite::play() {
    if (sequences.empty()) return;
    const SpriteSequence& s = sequences[static_cast<size_t>(seq_)];
    if (s.loopCount > 0 && loops_ >= s.loopCount) {  // finished: start over
        loops_ = 0;
        frame_ = 1;
        elapsed_ = 0;
        applyFrame();
    }
    playing_ = true;
}

void Sprite::pause() { playing_ = false; }

const std::string& Sprite::sequence() const {
    static const std::string none;
    return sequences.empty() ? none : sequences[static_cast<size_t>(seq_)].name;
}

// Time left over is carried to the next call: 4 places in 400 ms give a step of 100, so 250 ms
// moves two places and keeps 50. The 1e-9 lets a step count as due when rounding leaves elapsed_
// just short of it. A loopCount of 0 or less repeats without end.
void Sprite::advance(double dtMs) {
    if (!playing_ || sequences.empty() || !(dtMs > 0)) return;
    const SpriteSequence& s = sequences[static_cast<size_t>(seq_)];
    int places = placesIn(s);
    if (places <= 0) return;
    double step = s.time > 0 ? s.time / places : kTickMs;
    elapsed_ += dtMs;
    int startFrame = frame_;
    for (int n = 0; n < kMaxStepsPerAdvance && elapsed_ + 1e-9 >= step; ++n) {
        elapsed_ -= step;
        if (frame_ < places) {
            ++frame_;
            continue;
        }
        ++loops_;
        if (s.loopCount > 0 && loops_ >= s.loopCount) {  // stays on the last frame
            playing_ = false;
            elapsed_ = 0;
            break;
        }
        frame_ = 1;
    }
    if (frame_ != startFrame) applyFrame();
}

// Without a sheet, a valid place or a matching sheet frame, the previous source rectangle and size
// stay in force.
void Sprite::applyFrame() {
    if (!sheet || sequences.empty()) return;
    const SpriteSequence& s = sequences[static_cast<size_t>(seq_)];
    if (frame_ < 1 || frame_ > placesIn(s)) return;
    const SheetFrame* f = sheet->frame(sheetFrameAt(s, frame_));
    if (!f) return;
    srcX = f->x;
    srcY = f->y;
    srcW = f->width;
    srcH = f->height;
    w = f->width;
    h = f->height;
}

}  // namespace plat
