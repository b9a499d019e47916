#pragma once
// Draws one alert in the system layer: a dim backdrop that swallows every
// touch, a panel with the title and the message, and a row (or column) of
// buttons. Pressing a button calls back with its 1-based index. The look
// gives the panel and the buttons their pictures and the texts their colours.
#include <functional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Native.h"

namespace plat {

class AlertLayer {
public:
    explicit AlertLayer(Display& display) : display_(display) {}
    ~AlertLayer() { close(); }
    AlertLayer(const AlertLayer&) = delete;
    AlertLayer& operator=(const AlertLayer&) = delete;

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int index)> onPress, const AlertLook& look = {});
    void close();

private:
    void layoutButtons(Group& group, const std::vector<std::string>& buttons, double top, double width,
                       const AlertLook& look);
    // Draws `picture` over the box `box` and hides the box, which still takes
    // the touches; without a picture the box is drawn in `fill`.
    void dress(Group& group, Rect& box, const NineSlice& picture, Color fill);

    Display& display_;
    Ref<Group> root_;
    std::function<void(int)> onPress_;
};

}  // namespace plat
