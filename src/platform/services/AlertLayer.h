#pragma once
// Draws one alert in the system layer: a dim backdrop that swallows every
// touch, a panel with the title and the message, and a row (or column) of
// buttons. Pressing a button calls back with its 1-based index.
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace plat {

class AlertLayer {
public:
    explicit AlertLayer(Display& display) : display_(display) {}
    ~AlertLayer() { close(); }
    AlertLayer(const AlertLayer&) = delete;
    AlertLayer& operator=(const AlertLayer&) = delete;

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int index)> onPress);
    void close();
    bool showing() const { return static_cast<bool>(root_); }

private:
    double layoutButtons(Group& group, const std::vector<std::string>& buttons, double top, double width);

    Display& display_;
    Ref<Group> root_;
    std::function<void(int)> onPress_;
};

}  // namespace plat
