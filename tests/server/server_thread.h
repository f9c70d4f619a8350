// The real room server on 127.0.0.1 with an ephemeral port, in a thread of the test.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "enet_host.h"

namespace room_testing {

class ServerThread {
public:
    explicit ServerThread(rooms::ServerConfig config = {}) {
        rooms::ServeOptions options;
        options.port = 0;
        options.config = std::move(config);
        thread_ = std::thread([this, options] {
            bool told = false;
            rooms::serve(options, stop_, [&](std::uint16_t port) {
                told = true;
                port_.set_value(port);
            });
            if (!told) {
                port_.set_value(0);
            }
        });
    }
    ~ServerThread() { stop(); }
    /// Tells the server to stop and waits for it; the seconds that took.
    double stop() {
        auto begin = std::chrono::steady_clock::now();
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    std::uint16_t port() {
        auto f = port_.get_future();
        return f.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? f.get() : 0;
    }

private:
    std::atomic<bool> stop_{false};
    std::promise<std::uint16_t> port_;
    std::thread thread_;
};

}  // namespace room_testing
