// A worker thread that runs jobs beside the thread that owns it (the window's, the command
// line's, a test's). A job is a function run on the worker with a stop token and a way to
// report progress; its progress reports and then its completion reach the owner's thread
// through one delivery function, in the order they were made, so the owner sees them as
// ordinary calls on its own thread and never shares state with the job while it runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace trevalk {

// The requests a running job polls. Set from the owner's thread, read on the worker.
class StopToken {
  public:
    // Stop as soon as possible and deliver nothing of value (a cancel).
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
    // Stop as soon as possible and deliver the best found so far (move now).
    bool MoveNowRequested() const { return moveNow_.load(std::memory_order_relaxed); }

  private:
    friend class Worker;
    std::atomic<bool> stop_{false};
    std::atomic<bool> moveNow_{false};
};

class Worker {
  public:
    // Hands a function to the owner's thread, which runs it there later. It is called on
    // the worker; the window passes a queued call into its event loop.
    using Deliver = std::function<void(std::function<void()>)>;
    // What a job gets besides its stop token: Report runs fn on the owner's thread, after
    // everything the job reported before.
    class Progress {
      public:
        void Report(std::function<void()> fn) const { worker_.Post(std::move(fn)); }

      private:
        friend class Worker;
        explicit Progress(Worker& worker) : worker_(worker) {}
        Worker& worker_;
    };
    // A job runs on the worker and returns what the owner runs on its thread once the job
    // is done (after its progress reports); it may return an empty function.
    using Job = std::function<std::function<void()>(const StopToken&, const Progress&)>;

    // deliver empty: the worker keeps what it delivers until the owner calls
    // RunDelivered (the command line and the tests).
    explicit Worker(Deliver deliver = {});
    // Stops the running job, drops the waiting ones and ends the thread; nothing more is
    // delivered.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Owner's thread. Queues job after the jobs before it. The stop requests of a job
    // are cleared when it is submitted while the worker is idle.
    void Submit(Job job);
    // Stops the running job, drops the waiting ones and ends the thread; nothing more is
    // delivered and later jobs are dropped. The destructor does the same.
    void Shutdown();
    bool Ended() const { return shutDown_; }
    // Owner's thread: no job submitted whose completion has not been run.
    bool Idle() const { return pending_ == 0; }
    // Asks the running and the waiting jobs to stop (a cancel, which withdraws a move-now
    // request) or to finish with what they have (move now). Any thread; they take effect
    // at the job's next poll.
    void RequestStop();
    void RequestMoveNow();

    // Without a deliver function: runs what the jobs delivered so far on this (the
    // owner's) thread; with wait, first waits until the worker is idle. Returns the
    // number of functions run.
    int RunDelivered(bool wait);

  private:
    void Post(std::function<void()> fn);
    void Loop();

    Deliver deliver_;
    StopToken token_;
    int pending_ = 0;        // owner's thread only
    bool shutDown_ = false;  // owner's thread only
    std::mutex mutex_;
    std::condition_variable wake_;       // a job came, or the worker ends
    std::condition_variable delivered_;  // the inbox grew
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> inbox_;
    bool ending_ = false;
    std::thread thread_;  // last: starts once everything above is there
};

}  // namespace trevalk
