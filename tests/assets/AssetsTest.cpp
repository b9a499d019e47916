// Checks the committed art against what the screens ask of it: every UI
// sheet frame the game addresses by name, at its size, inside the sheet and
// clear of its neighbours; the palette sheet; and the size of every image,
// banner and font file that the game loads by name.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The folder is supplied from outside this source as a macro, so the tests do not depend on the
// working directory.
const fs::path kAssets = VELLORA_ASSET_DIR;

// The defaulted comparison also lets an optional Size be compared, so an unreadable image, which
// gives an empty optional, fails as a mismatch.
struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

// Lets a failed comparison print a size as 512x256 instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }

// A missing file gives an empty vector rather than an error, so callers check the length before
// they index.
std::vector<unsigned char> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first, without a bounds check: the caller must know that at + 3 is
// inside. The bytes 00 00 02 00 give 512.
uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// The same for two bytes: 01 90 gives 400.
uint16_t be16(const std::vector<unsigned char>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }

// Width and height from a PNG's IHDR chunk.
std::optional<Size> pngSize(const fs::path& p) {
  const auto b = readBytes(p);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the chunk length (4), its type (4), the width (4) and the
  // height (4). The length is tested first, so the reads below stay inside.
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
  if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
  return Size{int(be32(b, 16)), int(be32(b, 20))};
}

// Width and height from a JPEG's start-of-frame segment.
std::optional<Size> jpegSize(const fs::path& p) {
  const auto b = readBytes(p);
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  // Skips the two start-of-image bytes; from here i stands on the 0xFF that opens a segment.
  size_t i = 2;
  // The furthest read is the low byte of the width at i + 8, so this bound covers it.
  while (i + 9 < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    const unsigned char marker = b[i + 1];
    // A marker may be preceded by extra 0xFF fill bytes; step over one and look again.
    if (marker == 0xFF) { ++i; continue; }
    const uint16_t len = be16(b, i + 2);
    // The start-of-frame markers lie in C0 to CF, but C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic coding) are not frames.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // After the marker, the length and the precision byte comes the height, then the width, hence
    // the swapped offsets.
    if (sof) return Size{be16(b, i + 7), be16(b, i + 5)};
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 is
    // followed by one at 20.
    i += 2 + len;
  }
  return std::nullopt;
}

std::optional<Size> imageSize(const fs::path& p) {
  // Anything not named .png is read as a JPEG and gives no size if it is not one.
  return p.extension() == ".png" ? pngSize(p) : jpegSize(p);
}

json readJson(const fs::path& p) {
  std::ifstream in(p);
  // Parsing throws on an empty or malformed file, which ends the test as a failure.
  return json::parse(in);
}

struct Frame {
  std::string name;
  Size size;
};

// The frames that the screens look up by name, at the sizes they draw them.
std::vector<Frame> uiSheetTable() {
  // Lists what must be present; a sheet may hold further frames, which then have to pass the
  // general checks in checkSheet.
  std::vector<Frame> t;
  for (int d = 0; d <= 9; ++d) t.push_back({"num14x22_" + std::to_string(d), {14, 22}});
  t.push_back({"num14x22_period", {14, 22}});
  for (int d = 0; d <= 9; ++d) t.push_back({"bignum" + std::to_string(d), {48, 64}});
  t.push_back({"star32", {32, 32}});
  for (int n = 0; n <= 3; ++n) t.push_back({"threestar" + std::to_string(n), {80, 24}});
  t.push_back({"play128", {128, 128}});
  t.push_back({"dialogtop", {512, 16}});
  t.push_back({"dialogbot", {512, 16}});
  t.push_back({"awardhighscore", {96, 96}});
  t.push_back({"stats128x64", {128, 64}});
  t.push_back({"scoring128x48", {128, 48}});
  t.push_back({"reset96x48", {96, 48}});
  t.push_back({"play96", {96, 96}});
  for (const char* n : {"glow64", "home64", "list64", "redo64", "undo64", "pause64", "sound64", "music64",
                        "gear64", "back64", "close64", "palette64", "blank64", "startDefault64",
                        "startChoose64", "startRandom64", "wantDrawHelp64", "wantDrawTime64",
                        "wantDrawMoves64", "wantDrawStars64", "wantDrawNums64", "moregames64", "rate64",
                        "facebook64", "email64", "twitter64", "play64", "next64", "info64", "slash64",
                        "share64"})
    t.push_back({n, {64, 64}});
  return t;
}

struct Rect {
  int x, y, w, h;
};

bool overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so frames that merely touch are clear of each other: one at x 0
  // with width 14 and one at x 14 do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Checks a sheet description against its image and the expected frames.
void checkSheet(const std::string& stem, Size sheetSize, const std::vector<Frame>& expected) {
  // Checks the layout of the whole sheet first, then the expected names. The lookups with at()
  // throw if a key is absent.
  const json desc = readJson(kAssets / "images" / (stem + ".json"));
  const json& sheet = desc.at("sheet");
  EXPECT_EQ(sheet.at("sheetContentWidth").get<int>(), sheetSize.w) << stem;
  EXPECT_EQ(sheet.at("sheetContentHeight").get<int>(), sheetSize.h) << stem;
  EXPECT_EQ(pngSize(kAssets / "images" / (stem + ".png")), std::optional<Size>(sheetSize)) << stem;

  const json& frames = sheet.at("frames");
  const json& index = desc.at("frameIndex");
  EXPECT_EQ(index.size(), frames.size()) << stem << ": every frame has one name";

  std::vector<Rect> rects;
  for (const json& f : frames) {
    Rect r{f.at("x").get<int>(), f.at("y").get<int>(), f.at("width").get<int>(), f.at("height").get<int>()};
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= sheetSize.w &&
                r.y + r.h <= sheetSize.h)
        << stem << ": frame at " << r.x << "," << r.y << " leaves the sheet";
    rects.push_back(r);
  }
  // Compares each pair once; the message adds 1 because the name index counts positions from 1.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(overlap(rects[i], rects[j])) << stem << ": frames " << i + 1 << " and " << j + 1 << " overlap";

  // Names and frames are equal in number, so positions that are in range and never repeated leave
  // no frame without a name.
  std::set<int> used;
  for (const auto& [name, pos] : index.items()) {
    const int k = pos.get<int>();
    EXPECT_TRUE(k >= 1 && k <= int(frames.size())) << name << " -> " << k;
    EXPECT_TRUE(used.insert(k).second) << stem << ": position " << k << " named twice";
  }

  for (const Frame& want : expected) {
    SCOPED_TRACE(stem + " frame " + want.name);
    ASSERT_TRUE(index.contains(want.name));
    const int k = index.at(want.name).get<int>();
    // Guards the vector access below. A failed ASSERT leaves checkSheet, so the remaining expected
    // frames are not looked at.
    ASSERT_TRUE(k >= 1 && k <= int(rects.size()));
    // From the index's count from 1 to the vector's count from 0.
    const Rect& r = rects[size_t(k - 1)];
    EXPECT_EQ((Size{r.w, r.h}), want.size);
  }
}

TEST(Assets, UiSheetHoldsEveryNamedFrameAtItsSizeWithoutOverlap) {
  checkSheet("uisheet", {512, 512}, uiSheetTable());
}

TEST(Assets, PaletteSheetHoldsThePickerAndItsMarkers) {
  checkSheet("palettesheet", {128, 512},
             {{"garage_palette", {120, 312}}, {"garage_thumbhs", {16, 16}}, {"garage_thumbv", {12, 40}}});
}

TEST(Assets, EveryImageExistsAtItsSize) {
  const struct {
    const char* path;
    Size size;
  } table[] = {
      {"images/background.jpg", {720, 1280}},  {"images/spinner.png", {1024, 1024}},
      {"images/title.png", {512, 256}},        {"images/scrollitempanel.png", {480, 120}},
      {"images/buttonInfo.png", {125, 61}},    {"images/splash.jpg", {480, 1066}},
      {"promo/hads/moregames.png", {96, 16}},
      // The boxes of the dialogs and alerts, drawn in nine slices, and the keypad's key.
      {"images/panel.png", {128, 128}},        {"images/panel_night.png", {128, 128}},
      {"images/panelbutton.png", {48, 32}},    {"images/key.png", {50, 50}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.path);
    // A missing file ends the test here; a wrong size is recorded and the loop goes on.
    ASSERT_TRUE(fs::exists(kAssets / row.path));
    EXPECT_EQ(imageSize(kAssets / row.path), std::optional<Size>(row.size));
  }
}

TEST(Assets, ElevenPromoBannersAt400x150) {
  const json rows = readJson(kAssets / "promo" / "hads" / "promo.json");
  // The exact number means that adding or dropping a banner needs a change here too.
  ASSERT_EQ(rows.size(), 11u);
  std::set<std::string> ids;
  for (const json& row : rows) {
    const std::string file = row.at("filename").get<std::string>();
    SCOPED_TRACE(file);
    EXPECT_TRUE(ids.insert(row.at("id").get<std::string>()).second) << "ids are unique";
    // Searching backwards from position 0 tests the prefix, since the path is relative to the
    // assets folder.
    EXPECT_EQ(file.rfind("promo/hads/", 0), 0u);
    EXPECT_TRUE(file.ends_with("_400x150.jpg"));
    EXPECT_EQ(jpegSize(kAssets / file), std::optional<Size>(Size{400, 150}));
  }
}

TEST(Assets, FontsAreTrueTypeWithTheirLicences) {
  for (const char* name : {"Barthowheel", "RobotoCondensed-Regular"}) {
    SCOPED_TRACE(name);
    const auto b = readBytes(kAssets / "fonts" / (std::string(name) + ".ttf"));
    // The fixed header of a TrueType file is 12 bytes, and its first four hold the version tag
    // read next. Fonts with CFF outlines carry "OTTO" there instead and would fail.
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(be32(b, 0), 0x00010000u) << "TrueType outlines";
  }
  EXPECT_TRUE(fs::exists(kAssets / "fonts" / "Barthowheel-OFL.txt"));
  EXPECT_TRUE(fs::exists(kAssets / "fonts" / "RobotoCondensed-LICENSE.txt"));
}

}  // namespace
