#pragma once
// Saves made away from the frame: jobs run one after another on a writer
// thread, in the order they were given. A job given while an older one of
// the same kind still waits replaces it (the newest state wins). Failures
// come back to the frame thread through takeFailures().
//
// Where no thread can be started (a browser build without threads, or a
// test that wants its files at once) every job runs when it is given.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

class SaveWriter {
public:
    // A save: empty when it went well, else what went wrong.
    using Job = std::function<std::string()>;

    explicit SaveWriter(bool threaded);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues a job of a kind ("settings", "game"). `anywhere`: the job may
    // take the place of a waiting job of its kind even when jobs of other
    // kinds wait after it (a newer whole state written earlier loses
    // nothing); otherwise only the last waiting job is replaced, so the
    // order between kinds stays as given.
    void submit(const std::string& kind, Job job, bool anywhere = false);
    // Waits until every queued job has run, at most `limit`. False when
    // jobs were still waiting then.
    bool drain(std::chrono::milliseconds limit);
    // The failures since the last call, oldest first (frame thread).
    std::vector<std::string> takeFailures();
    int failures() const;
    bool threaded() const { return threaded_; }
    // Jobs queued and not yet finished.
    std::size_t pending() const;

private:
    struct Entry {
        std::string kind;
        Job job;
    };
    void run();
    void finishJob(const std::string& failure);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Entry> queue_;
    bool busy_ = false, quit_ = false;
    std::vector<std::string> failures_;
    int failureCount_ = 0;
    bool threaded_ = false;
    std::thread thread_;
};

}  // namespace plat
