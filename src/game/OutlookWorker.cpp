/*
 * Runs outlook searches on one worker thread and hands back only the result for the newest
 * question. `ask` stores the position under a new ticket and wakes `run`, which searches with the
 * mutex released and then posts to `ready_`, where `poll` finds it. Comparing tickets with
 * `asked_` is what keeps a late result of an older question from being handed out.
 */
#include "game/OutlookWorker.h"

#include <system_error>

OutlookWorker::OutlookWorker(const BoardLayout& layout) : outlook_(layout) {
    try {
        thread_ = std::thread([this] { run(); });
        threaded_ = true;
    } catch (const std::system_error&) {
        threaded_ = false;
    }
}

OutlookWorker::~OutlookWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // Makes a search in progress give up, so that the join below need not wait for its full
        // length.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t OutlookWorker::ask(Outlook::Pegs pegs) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticket = ++asked_;
        pegs_ = pegs;
        ready_.reset();
        stop_ = true;  // the search of an older question gives up
    }
    if (!threaded_) {
        stop_ = false;
        ready_ = answer(ticket, pegs);
        return ticket;
    }
    wake_.notify_all();
    return ticket;
}

std::optional<OutlookWorker::Answer> OutlookWorker::poll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_ && ready_->ticket == asked_) return ready_;
    return std::nullopt;
}

void OutlookWorker::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return quit_ || asked_ == 0 || (ready_ && ready_->ticket == asked_); });
}

std::optional<OutlookWorker::Answer> OutlookWorker::answer(std::uint64_t ticket, Outlook::Pegs pegs) {
    const std::optional<int> best = outlook_.best(pegs, &stop_);
    if (!best) return std::nullopt;
    Answer a{ticket, pegs, *best, outlook_.hint(pegs, &stop_)};
    if (stop_) return std::nullopt;  // the hint's search was stopped
    return a;
}

void OutlookWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || asked_ != taken_; });
        if (quit_) break;
        const std::uint64_t ticket = asked_;
        const Outlook::Pegs pegs = pegs_;
        // Questions asked during a search collapse into the newest: if 4 and 5 arrive while 3 is
        // searched, `taken_` goes from 3 straight to 5.
        taken_ = ticket;
        // Cleared in the same locked stretch that takes the ticket; after the unlock it could wipe
        // out the stop request of a newer question.
        stop_ = false;
        lock.unlock();
        std::optional<Answer> a = answer(ticket, pegs);
        lock.lock();
        // A question asked meanwhile makes this answer stale: it is dropped.
        if (a && ticket == asked_) ready_ = a;
        done_.notify_all();
    }
    done_.notify_all();
}
