#pragma once
// Keeps a test from hanging: once the time limit has passed without Finish,
// a thread of its own repeats the rescue (free a pipe, interrupt a waiting
// call) every interval until Finish, so the test goes on and fails on what
// Finish reports instead of hanging.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::chrono::milliseconds interval, std::function<void()> rescue)
        : m_thread([this, limit, interval, rescue = std::move(rescue)] {
              std::unique_lock lock(m_mutex);
              const auto finished = [this] { return m_finished; };
              if (m_wake.wait_for(lock, limit, finished))
                  return;
              m_fired = true;
              do
                  rescue();
              while (!m_wake.wait_for(lock, interval, finished));
          })
    {
    }
    ~Watchdog() { Finish(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Stops the watch; true when the rescue had to run.
    bool Finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    bool m_fired = false;
    // Last: it starts once the members it uses are made.
    std::thread m_thread;
};
