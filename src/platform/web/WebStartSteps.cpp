#include <emscripten.h>

#include <exception>

#include "platform/StartSteps.h"

namespace plat {

void StartSteps::run(std::unique_ptr<StartSteps> steps, Failed failed) {
    steps->failed_ = std::move(failed);
    // A task of its own each: a zero timeout lets the page draw and answer
    // input between steps.
    emscripten_async_call(&StartSteps::next, steps.release(), 0);
}

void StartSteps::next(void* self) {
    std::unique_ptr<StartSteps> steps(static_cast<StartSteps*>(self));
    if (steps->next_ >= steps->steps_.size()) return;
    Step step = std::move(steps->steps_[steps->next_++]);
    try {
        step(*steps);
    } catch (const std::exception& e) {
        if (steps->failed_) steps->failed_(e.what());
        return;
    }
    if (steps->next_ < steps->steps_.size()) emscripten_async_call(&StartSteps::next, steps.release(), 0);
}

}  // namespace plat
