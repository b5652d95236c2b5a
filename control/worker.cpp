/*
 * Runs submitted jobs one at a time on a single thread, in the order they were submitted. Each
 * job's reports and its completion go back through Post, either to the deliver function or to an
 * inbox that RunDelivered drains on the owner's thread. pending_ counts a job from Submit until
 * its completion wrapper runs on the owner's thread. One mutex guards both the job queue and the
 * inbox; wake_ wakes the worker and delivered_ wakes a waiting owner. Shutdown joins the thread,
 * and the destructor calls it before any member goes away.
 */
#include "control/worker.h"

#include <utility>

namespace trevalk {

Worker::Worker(Deliver deliver) : deliver_(std::move(deliver)), thread_([this] { Loop(); }) {}

Worker::~Worker() {
    Shutdown();
}

void Worker::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    RequestStop();
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Submit(Job job) {
    if (shutDown_) return;
    if (pending_ == 0) {
        // Only an idle worker clears the flags, so a stop requested for queued jobs still holds
        // when another job is submitted behind them.
        token_.stop_.store(false, std::memory_order_relaxed);
        token_.moveNow_.store(false, std::memory_order_relaxed);
    }
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::RequestStop() {
    token_.moveNow_.store(false, std::memory_order_relaxed);
    token_.stop_.store(true, std::memory_order_relaxed);
}

void Worker::RequestMoveNow() {
    token_.moveNow_.store(true, std::memory_order_relaxed);
}

void Worker::Post(std::function<void()> fn) {
    if (deliver_) {
        deliver_(std::move(fn));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(fn));
    }
    delivered_.notify_all();
}

int Worker::RunDelivered(bool wait) {
    int count = 0;
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::unique_lock lock(mutex_);
            if (wait && pending_ > 0 && inbox_.empty() && !shutDown_)
                delivered_.wait(lock, [this] { return !inbox_.empty(); });
            batch.swap(inbox_);
        }
        for (auto& fn : batch) {
            fn();
            ++count;
        }
        if (!wait || pending_ == 0 || shutDown_) return count;
    }
}

void Worker::Loop() {
    const Progress progress(*this);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (ending_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::function<void()> done = job(token_, progress);
        // The completion also ends the job's count on the owner's thread, so that Idle
        // turns true exactly when the owner runs it.
        Post([this, done = std::move(done)] {
            --pending_;
            if (done) done();
        });
    }
}

}  // namespace trevalk
