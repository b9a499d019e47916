#pragma once
// The browser build starts in steps, each in a task of its own, so that no
// one task holds the page for long while the game starts (the page stays
// responsive, and a slow phone sees no long task). A step may queue more
// steps; they run after those already queued.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class StartSteps {
public:
    using Step = std::function<void(StartSteps&)>;
    using Failed = std::function<void(const std::string&)>;

    void then(Step step) { steps_.push_back(std::move(step)); }

    // Runs the queued steps in order, one per task, the first in a task of
    // its own; the queue lives until its last step has run. A step that
    // throws ends the start: `failed` gets what it said and the steps after
    // it are dropped. Browser build only. Returns at once: the steps run
    // after the caller's stack is gone, so they must own what they use.
    static void run(std::unique_ptr<StartSteps> steps, Failed failed);

private:
    static void next(void* self);
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    Failed failed_;
};

}  // namespace plat
