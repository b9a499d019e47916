/*
 * Runs save jobs one at a time on a worker thread, or inside submit() when there is none. The
 * queue, the busy and quit flags and the failure list share one mutex, which the worker releases
 * while a job runs. wake_ tells the worker of new jobs or of quitting; idle_ tells drain() that
 * the queue has run empty.
 */
#include "platform/SaveWriter.h"

#include <exception>
#include <system_error>

namespace plat {

SaveWriter::SaveWriter(bool threaded) {
#ifdef __EMSCRIPTEN__
    threaded = false;  // the browser build has no threads: saves run in place
#endif
    if (!threaded) return;
    try {
        thread_ = std::thread([this] { run(); });
        threaded_ = true;
    } catch (const std::system_error&) {
        // Not fatal: submit() then runs every job in the caller.
        threaded_ = false;
    }
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // The owner drained what it could wait for; the rest is dropped and
        // only the save in progress is finished.
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

static std::string runJob(const SaveWriter::Job& job) {
    try {
        return job();
    } catch (const std::exception& e) {
        return e.what();
    }
}

void SaveWriter::submit(const std::string& kind, Job job, bool anywhere) {
    if (!threaded_) {
        finishJob(runJob(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bool replaced = false;
        // Searches from the newest entry. With "settings", "game" waiting, a new "settings" job is
        // appended by default, but with `anywhere` it takes over the first slot.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->kind == kind) {
                it->job = std::move(job);
                replaced = true;
                break;
            }
            if (!anywhere) break;
        }
        if (!replaced) queue_.push_back({kind, std::move(job)});
    }
    wake_.notify_all();
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty()) return;  // quit with nothing left
        Entry e = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so drain() cannot see an empty queue and miss the
        // job in hand.
        busy_ = true;
        lock.unlock();
        const std::string failure = runJob(e.job);
        lock.lock();
        busy_ = false;
        if (!failure.empty()) {
            failures_.push_back(failure);
            ++failureCount_;
        }
        if (queue_.empty()) idle_.notify_all();
        // The destructor has emptied the queue, so the worker ends after its current job.
        if (quit_ && queue_.empty()) return;
    }
}

void SaveWriter::finishJob(const std::string& failure) {
    if (failure.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(failure);
    ++failureCount_;
}

bool SaveWriter::drain(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
}

std::vector<std::string> SaveWriter::takeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    // Empties the list but leaves failureCount_, which keeps the running total.
    out.swap(failures_);
    return out;
}

int SaveWriter::failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failureCount_;
}

std::size_t SaveWriter::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

}  // namespace plat
