#pragma once
// The description of an image sheet: its pixel size, the rectangle of every
// frame and a map from frame name to the frame's 1-based position. Screens
// address frames by name; the rectangles are asset data written beside the
// sheet image by the art tool.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"

struct SheetDescription {
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;
    std::vector<plat::SheetFrame> frames;
};

class SheetInfo {
public:
    SheetInfo() = default;
    SheetInfo(SheetDescription sheet, std::map<std::string, int, std::less<>> frameIndex);

    // Parses the JSON text of a description. Frames that are malformed or
    // reach outside the sheet, and index entries naming no frame, are left
    // out with a message in `problems`; an unreadable text gives an empty
    // description.
    static SheetInfo parse(std::string_view json, std::string* problems = nullptr);
    // Reads a description from the asset directory ("images/uisheet.json").
    // Empty when the file is missing or unreadable (reported on the trace).
    static SheetInfo load(const std::string& assetName);
    // A uniform grid: `count` frames of w x h, `perRow` to a row, numbered
    // left to right and top to bottom.
    static SheetInfo grid(int sheetWidth, int sheetHeight, int count, int w, int h, int perRow);

    const SheetDescription& getSheet() const { return sheet_; }
    // The 1-based position of a named frame, or nothing for an unknown name.
    std::optional<int> getFrameIndex(std::string_view name) const;
    // The rectangle of a frame by position or by name; nullptr when unknown.
    const plat::SheetFrame* frame(int index) const;
    const plat::SheetFrame* frame(std::string_view name) const;

    bool empty() const { return sheet_.frames.empty(); }
    int numFrames() const { return static_cast<int>(sheet_.frames.size()); }
    const std::map<std::string, int, std::less<>>& frameIndex() const { return frameIndex_; }

private:
    SheetDescription sheet_;
    std::map<std::string, int, std::less<>> frameIndex_;
};
