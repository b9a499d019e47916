/*
 * Lets a test run a real board and afterwards read what it asked of its surroundings. Each double
 * implements one interface and keeps the calls it gets in public fields. The game and sound
 * doubles can also write to one CallLog, which shows the order of calls between them. The views
 * double makes the hole and path doubles, passes their ownership to the caller and keeps its own
 * means of looking at them.
 */
#pragma once
// Recording stand-ins for what the board talks to: the controller, the audio
// manager, the hole and groove views and the star bursts.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/BoardListener.h"
#include "game/BoardViewFactory.h"
#include "game/HoleView.h"
#include "game/PathView.h"
#include "game/SoundPlayer.h"
#include "game/StarBurstFactory.h"

// GoogleTest finds this overload by the argument's type and prints a jump as 1-3-6 in failure
// messages.
inline void PrintTo(const Move& m, std::ostream* os) { *os << m.from << '-' << m.over << '-' << m.to; }

// Both can also write every call, in order, to one shared log.
using CallLog = std::vector<std::string>;

struct RecordingGame : BoardListener {
    std::vector<std::string> texts;
    // The -1 marks a value not yet reported, which a reported 0 could not be told from.
    int moves = -1, score = -1, scoreReports = 0, firstInteractions = 0, overs = 0, playDataMoves = 0;
    // Not owned, and null unless a test wants the shared log; the log must outlive the double.
    CallLog* log = nullptr;
    void note(const std::string& call) {
        if (log) log->push_back(call);
    }
    void setStatusText(const std::string& t) override { texts.push_back(t), note("text " + t); }
    void setMoves(int c) override { moves = playDataMoves = c, note("moves " + std::to_string(c)); }
    void setScore(int c) override { score = c, ++scoreReports, note("score " + std::to_string(c)); }
    void onFirstInteraction() override { ++firstInteractions, note("first"); }
    void over() override { ++overs, note("over"); }
    int playMoves() const override { return playDataMoves; }
    // Changes both counts as setMoves does, but writes nothing to the log.
    void setPlayMoves(int m) override { playDataMoves = moves = m; }
    std::string lastText() const { return texts.empty() ? "" : texts.back(); }
};

struct RecordingSounds : SoundPlayer {
    std::vector<std::string> played;
    CallLog* log = nullptr;
    void playSound(const std::string& id) override {
        played.push_back(id);
        if (log) log->push_back("sound " + id);
    }
    std::string last() const { return played.empty() ? "" : played.back(); }
};

struct RecordingHole : HoleView {
    int index, value;
    bool glow = false, question = false;
    int updates = 0;
    double travelX = -1, travelY = -1;
    RecordingHole(int i, int v) : index(i), value(v) {}
    void setValue(int v) override { value = v; }
    int getValue() const override { return value; }
    void beginTravel(double x, double y) override { travelX = x, travelY = y; }
    void update() override { ++updates; }
    void revealGlow() override { glow = true; }
    void concealGlow() override { glow = false; }
    void revealQuestion() override { question = true; }
    void concealQuestion() override { question = false; }
    // Each getter has its own thousand, so a coordinate names its source: for hole 5, homeX is
    // 1005 and spriteY is 4005.
    double homeX() const override { return 1000.0 + index; }
    double homeY() const override { return 2000.0 + index; }
    double spriteX() const override { return 3000.0 + index; }
    double spriteY() const override { return 4000.0 + index; }
};

struct RecordingPath : PathView {
    std::vector<std::pair<int, int>>* destroyed;
    std::pair<int, int> ends;
    RecordingPath(std::vector<std::pair<int, int>>* d, int a, int b) : destroyed(d), ends(a, b) {}
    // Destruction is the recorded event: the pair of ends goes to a list owned elsewhere, which
    // must still exist.
    ~RecordingPath() override { destroyed->push_back(ends); }
};

struct RecordingViews : BoardViewFactory {
    std::vector<std::string> order;  // "path a-b" / "hole i"
    // Plain pointers to holes owned by whoever called createHole; they dangle once that owner
    // drops the holes.
    std::vector<RecordingHole*> holes;
    // Paths write here as they die, so this object must outlive them.
    std::vector<std::pair<int, int>> destroyedPaths;
    std::unique_ptr<PathView> createPath(Board&, int a, int b) override {
        order.push_back("path " + std::to_string(a) + "-" + std::to_string(b));
        return std::make_unique<RecordingPath>(&destroyedPaths, a, b);
    }
    std::unique_ptr<HoleView> createHole(Board&, int index, int value) override {
        order.push_back("hole " + std::to_string(index));
        auto h = std::make_unique<RecordingHole>(index, value);
        // The pointer is taken before ownership moves to the caller and stays valid afterwards.
        holes.push_back(h.get());
        return h;
    }
};

struct RecordingStars : StarBurstFactory {
    struct Burst {
        double x, y;
        int n;
    };
    std::vector<Burst> bursts;
    void createVictoryStars(double x, double y, int n) override { bursts.push_back({x, y, n}); }
};
