#include "game/DailyBoard.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "game/BoardLayouts.h"
#include "game/ParTable.h"
#include "platform/Engine.h"

namespace {

// The sequence's seed: changing it changes every day's board.
constexpr std::uint64_t kSeed = 0x56454c4c4f5241ULL;
// Day slots are counted in whole weeks from this Monday (2024-01-01).
constexpr long long kEpochMonday = 19723;

// A small generator of our own: the same numbers on every compiler and
// standard library, which std's distributions do not promise.
struct SplitMix {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

template <class T>
void shuffle(std::vector<T>& v, SplitMix& rng) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng.next() % i]);
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long long floorMod(long long a, long long b) { return a - b * floorDiv(a, b); }

struct Group {
    std::vector<const BoardLayout*> boards;  // in the order they take their turns
};

struct Schedule {
    Group weekday, weekend;
    std::vector<std::vector<int>> holes;  // by catalogue place - 1: the order of the board's starts
};

const Schedule& schedule() {
    static const Schedule s = [] {
        Schedule out;
        const std::vector<BoardLayout>& all = BoardLayouts::all();
        std::vector<const BoardLayout*> bySize;
        for (const BoardLayout& b : all) bySize.push_back(&b);
        // Larger boards are harder; among equals the later in the catalogue.
        std::stable_sort(bySize.begin(), bySize.end(), [](const BoardLayout* a, const BoardLayout* b) {
            return a->n != b->n ? a->n < b->n : a->seq < b->seq;
        });
        const std::size_t weekend = std::min<std::size_t>(DailyBoard::WEEKEND_BOARDS, bySize.size() / 2);
        out.weekday.boards.assign(bySize.begin(), bySize.end() - static_cast<long>(weekend));
        out.weekend.boards.assign(bySize.end() - static_cast<long>(weekend), bySize.end());
        SplitMix rng{kSeed};
        shuffle(out.weekday.boards, rng);
        shuffle(out.weekend.boards, rng);
        for (const BoardLayout& b : all) {
            std::vector<int> holes(static_cast<std::size_t>(b.n));
            std::iota(holes.begin(), holes.end(), 1);
            shuffle(holes, rng);
            out.holes.push_back(std::move(holes));
        }
        return out;
    }();
    return s;
}

}  // namespace

DailyBoard DailyBoard::forDate(const CalendarDate& date) {
    DailyBoard d;
    d.date = date;
    const Schedule& s = schedule();
    const long long days = date.dayNumber() - kEpochMonday;
    const long long week = floorDiv(days, 7), dow = days - 7 * week;  // 0 Monday .. 6 Sunday
    const bool weekend = dow >= 5;
    const Group& g = weekend ? s.weekend : s.weekday;
    if (g.boards.empty()) return d;
    // The day's place among the days of its group, then its board's turn.
    const long long slot = weekend ? week * 2 + (dow - 5) : week * 5 + dow;
    const long long count = static_cast<long long>(g.boards.size());
    const long long turn = floorDiv(slot, count);
    d.layout = g.boards[static_cast<std::size_t>(floorMod(slot, count))];
    const std::vector<int>& holes = s.holes[static_cast<std::size_t>(d.layout->seq - 1)];
    d.hole = holes[static_cast<std::size_t>(floorMod(turn, static_cast<long long>(holes.size())))];
    return d;
}

CalendarDate DailyBoard::today() {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    return CalendarDate::parse(e->localDate()).value_or(CalendarDate{});
}

std::optional<int> DailyBoard::par() const {
    if (!layout) return std::nullopt;
    return ParTable::par(layout->key, hole);
}

std::string DailyBoard::rowText() const {
    if (!layout) return "TODAY";
    std::string text = "TODAY \u00b7 " + layout->name + " \u00b7 hole " + std::to_string(hole);
    if (std::optional<int> p = par()) text += " \u00b7 par " + std::to_string(*p);
    return text;
}

bool DailyBoard::is(const std::string& key, int startHole) const {
    return layout && layout->key == key && hole == startHole;
}
