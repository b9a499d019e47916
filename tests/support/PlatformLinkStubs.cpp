// Temporary: lets the tests link before the engine and display tree are on
// this branch. Every definition is weak, so the real ones win as soon as they
// are linked in; without an engine, plat::engine() is nullptr and none of the
// member functions can be reached. Delete this file once the engine lands.
#include <cstdlib>

#include "platform/Engine.h"

namespace plat {

__attribute__((weak)) Engine* engine() { return nullptr; }
__attribute__((weak)) Display& Engine::display() { std::abort(); }
__attribute__((weak)) Files& Engine::files() { std::abort(); }
__attribute__((weak)) Random& Engine::random() { std::abort(); }
__attribute__((weak)) const DeviceInfo& Engine::device() const { std::abort(); }
__attribute__((weak)) double Engine::getTimer() const { std::abort(); }
__attribute__((weak)) void DisplayObject::removeSelf() { std::abort(); }

}  // namespace plat
