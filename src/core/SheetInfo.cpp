/*
 * Turns a JSON sheet description, or the numbers of a uniform grid, into a list of frame
 * rectangles and a name index. load reads the text and passes it to parse, which checks the sheet
 * size first, then each frame against that size, then each name against the usable frames. Bad
 * entries cost only themselves, while a bad document or size gives an empty result. Positions
 * count from 1 throughout, so a vector access subtracts 1.
 */
#include "core/SheetInfo.h"

#include <nlohmann/json.hpp>

#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

using nlohmann::json;

void note(std::string* problems, const std::string& line) {
    if (problems) *problems += line + "\n";
}

// A whole, non-negative number field of a frame record.
std::optional<int> field(const json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    // Read as long long and range-checked before the cast, so a large number is refused instead of
    // being cut down to a plausible int. The limit of 1048576 also keeps the sums x + width and y
    // + height in readFrame well inside int.
    auto v = it->get<long long>();
    if (v < 0 || v > 1 << 20) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<plat::SheetFrame> readFrame(const json& record, int sheetW, int sheetH) {
    if (!record.is_object()) return std::nullopt;
    auto x = field(record, "x"), y = field(record, "y");
    auto w = field(record, "width"), h = field(record, "height");
    if (!x || !y || !w || !h || *w == 0 || *h == 0) return std::nullopt;
    // A frame may touch the sheet's edge but not cross it: on a sheet 100 wide, x 90 with width 10
    // ends at 100 and passes, while width 11 is refused.
    if (*x + *w > sheetW || *y + *h > sheetH) return std::nullopt;
    plat::SheetFrame f;
    f.x = *x;
    f.y = *y;
    f.width = *w;
    f.height = *h;
    return f;
}

}  // namespace

SheetInfo::SheetInfo(SheetDescription sheet, std::map<std::string, int, std::less<>> frameIndex)
    : sheet_(std::move(sheet)), frameIndex_(std::move(frameIndex)) {}

SheetInfo SheetInfo::parse(std::string_view text, std::string* problems) {
    // With exceptions switched off by the last argument, broken JSON comes back as a discarded
    // value, which the next test catches together with text that is valid but has the wrong shape.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sheet") || !doc["sheet"].is_object()) {
        note(problems, "not a sheet description");
        return {};
    }
    const json& sheet = doc["sheet"];
    SheetDescription desc;
    // A missing, fractional, negative or oversized size becomes 0 here and is refused below, so
    // the frame checks have real bounds to work with.
    desc.sheetContentWidth = field(sheet, "sheetContentWidth").value_or(0);
    desc.sheetContentHeight = field(sheet, "sheetContentHeight").value_or(0);
    if (desc.sheetContentWidth == 0 || desc.sheetContentHeight == 0 || !sheet.contains("frames") ||
        !sheet["frames"].is_array()) {
        note(problems, "sheet size or frame list missing");
        return {};
    }

    // Positions keep their numbering even when a frame is unusable: such a
    // frame becomes an empty rectangle that no name points to.
    std::vector<bool> usable;
    std::map<std::string, int, std::less<>> byFrameName;
    for (const json& record : sheet["frames"]) {
        auto f = readFrame(record, desc.sheetContentWidth, desc.sheetContentHeight);
        int position = static_cast<int>(desc.frames.size()) + 1;
        if (!f) note(problems, "frame " + std::to_string(position) + " is malformed or outside the sheet");
        desc.frames.push_back(f.value_or(plat::SheetFrame{}));
        usable.push_back(f.has_value());
        // Only usable frames are entered, and emplace keeps the first position when two frames
        // share a name.
        if (f && record.contains("name") && record["name"].is_string())
            byFrameName.emplace(record["name"].get<std::string>(), position);
    }

    std::map<std::string, int, std::less<>> index;
    auto it = doc.find("frameIndex");
    // A frameIndex object wins over inline names even when it is empty; the two are not merged.
    if (it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            // A value that is not a whole number becomes 0 and so fails the same range test as a
            // bad position. The range is tested before usable[pos - 1] is read, which keeps that
            // access inside the vector.
            long long pos = value.is_number_integer() ? value.get<long long>() : 0;
            if (pos >= 1 && pos <= static_cast<long long>(desc.frames.size()) && usable[pos - 1])
                index.emplace(name, static_cast<int>(pos));
            else
                note(problems, "index entry \"" + name + "\" names no usable frame");
        }
    } else {
        index = std::move(byFrameName);  // older descriptions name their frames inline
    }
    return SheetInfo(std::move(desc), std::move(index));
}

SheetInfo SheetInfo::load(const std::string& assetName) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    auto& files = e->files();
    auto text = files.read(files.path(assetName, plat::BaseDir::Resource));
    if (!text) {
        if (UTL) UTL->trace("CSH", "missing sheet description " + assetName);
        return {};
    }
    std::string problems;
    SheetInfo info = parse(*text, &problems);
    if (!problems.empty() && UTL) UTL->trace("CSH", assetName + ": " + problems);
    return info;
}

SheetInfo SheetInfo::grid(int sheetWidth, int sheetHeight, int count, int w, int h, int perRow) {
    SheetDescription desc;
    desc.sheetContentWidth = sheetWidth;
    desc.sheetContentHeight = sheetHeight;
    // Frame k sits in column k % perRow of row k / perRow. With perRow 4 and frames of 32 x 32, k
    // = 5 is column 1 of row 1, so x = 32 and y = 32, and its position is 6. Testing perRow in the
    // loop condition prevents a division by zero and gives no frames instead.
    for (int k = 0; k < count && perRow > 0; ++k) {
        plat::SheetFrame f;
        f.x = (k % perRow) * w;
        f.y = (k / perRow) * h;
        f.width = w;
        f.height = h;
        desc.frames.push_back(f);
    }
    return SheetInfo(std::move(desc), {});
}

std::optional<int> SheetInfo::getFrameIndex(std::string_view name) const {
    auto it = frameIndex_.find(name);
    if (it == frameIndex_.end()) return std::nullopt;
    return it->second;
}

// The pointer leads into this object's own vector, so it must not be used after the SheetInfo is
// gone or assigned to. A frame that parse found unusable still has a position and yields its empty
// rectangle here, not nullptr.
const plat::SheetFrame* SheetInfo::frame(int index) const {
    if (index < 1 || index > numFrames()) return nullptr;
    return &sheet_.frames[static_cast<size_t>(index - 1)];
}

const plat::SheetFrame* SheetInfo::frame(std::string_view name) const {
    auto index = getFrameIndex(name);
    return index ? frame(*index) : nullptr;
}
