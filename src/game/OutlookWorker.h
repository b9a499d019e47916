#pragma once
// Asks the outlook of a position off the frame thread. One question is open
// at a time: a new one stops the search of the one before, whose answer is
// never given. The frame thread polls for the answer once a frame; polling
// neither blocks nor allocates.
//
// Where no thread can be started the question is answered at once, on the
// caller's thread.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "game/Outlook.h"

class OutlookWorker {
public:
    struct Answer {
        std::uint64_t ticket = 0;  // which question it answers
        Outlook::Pegs pegs = 0;
        int best = 0;                // 1, 2, 3 or Outlook::MORE
        std::optional<Move> hint;    // a jump that keeps it; none when no jump is left
    };

    explicit OutlookWorker(const BoardLayout& layout);
    ~OutlookWorker();
    OutlookWorker(const OutlookWorker&) = delete;
    OutlookWorker& operator=(const OutlookWorker&) = delete;

    // Asks about `pegs`; the earlier question is dropped. Returns its ticket.
    std::uint64_t ask(Outlook::Pegs pegs);
    // The answer to the latest question, once it is ready.
    std::optional<Answer> poll();
    // Blocks until the latest question is answered (tests, tools).
    void wait();

private:
    void run();
    std::optional<Answer> answer(std::uint64_t ticket, Outlook::Pegs pegs);

    Outlook outlook_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t asked_ = 0;   // ticket of the latest question
    Outlook::Pegs pegs_ = 0;    // its position
    std::uint64_t taken_ = 0;   // the question the worker is on
    std::optional<Answer> ready_;
    std::atomic<bool> stop_{false};  // the search in progress should give up
    bool quit_ = false;
    std::thread thread_;
    bool threaded_ = false;
};
