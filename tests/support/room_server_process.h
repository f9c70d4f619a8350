// The real room server as a child process on 127.0.0.1 with a free port: started
// with --port 0, the port read from its first line, stopped with SIGTERM. Shared by
// the room-server benchmark and the tests that play through a real server.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace room_testing {

class ServerProcess {
public:
    /// Seconds the server may take to say where it listens.
    static constexpr double kStartLimit = 10.0;

    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }

    /// Starts `exe` on 127.0.0.1 with a free port and reads the port it prints.
    bool start(const std::string& exe, std::string& error) {
        int out[2];
        if (::pipe(out) != 0) {
            error = "pipe failed";
            return false;
        }
        int null_fd = ::open("/dev/null", O_RDWR);
        // RAVEN_ROOMS_LOG=FILE keeps the server's log for a look afterwards.
        const char* log_path = std::getenv("RAVEN_ROOMS_LOG");
        int log_fd = log_path ? ::open(log_path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ < 0) {
            error = "fork failed";
            ::close(out[0]);
            ::close(out[1]);
            if (null_fd >= 0) {
                ::close(null_fd);
            }
            pid_ = 0;
            return false;
        }
        if (pid_ == 0) {
            // The server dies with the benchmark, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(127);
            }
            ::dup2(out[1], STDOUT_FILENO);
            if (null_fd >= 0) {
                ::dup2(null_fd, STDIN_FILENO);
                ::dup2(log_fd >= 0 ? log_fd : null_fd, STDERR_FILENO);  // one log line per join: thousands
            }
            ::close(out[0]);
            ::close(out[1]);
            const char* argv[] = {exe.c_str(), "--bind", "127.0.0.1", "--port", "0", nullptr};
            ::execv(exe.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(out[1]);
        if (null_fd >= 0) {
            ::close(null_fd);
        }
        if (log_fd >= 0) {
            ::close(log_fd);
        }
        out_ = out[0];
        port_ = read_port(error);
        return port_ != 0;
    }

    /// SIGTERM, then SIGKILL after a grace period; reaps the child. The seconds until it ended.
    double stop() {
        double took = 0;
        if (pid_ > 0) {
            double t0 = Seconds();
            ::kill(pid_, SIGTERM);
            if (!reap(3.0)) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
            took = Seconds() - t0;
            pid_ = 0;
        }
        if (out_ >= 0) {
            ::close(out_);
            out_ = -1;
        }
        return took;
    }

    /// A memory figure of the child from /proc/<pid>/status ("VmRSS", "VmHWM") in MiB.
    double memory_mib(const std::string& field) const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (pid_ > 0 && std::getline(f, line)) {
            if (line.rfind(field + ":", 0) == 0) {
                return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
            }
        }
        return 0;
    }

    /// False once the child has ended.
    bool running() {
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return false;
        }
        return true;
    }

    std::uint16_t port() const { return port_; }

    /// User plus system CPU time of the child in seconds, from /proc/<pid>/stat.
    std::optional<double> cpu_seconds() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        if (pid_ <= 0 || !std::getline(f, line)) {
            return std::nullopt;
        }
        // The command name may hold spaces; the fields after it are plain.
        auto close_paren = line.rfind(')');
        if (close_paren == std::string::npos) {
            return std::nullopt;
        }
        std::istringstream rest(line.substr(close_paren + 1));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // Fields 3..13 come first (state .. cmajflt); utime and stime are 14 and 15.
        for (int i = 3; i <= 13 && rest >> field; ++i) {
        }
        if (!(rest >> utime >> stime)) {
            return std::nullopt;
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

private:
    std::uint16_t read_port(std::string& error) {
        std::string text;
        double deadline = Seconds() + kStartLimit;
        while (Seconds() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) {
                continue;
            }
            char buf[256];
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) {
                break;  // the server ended before saying where it listens
            }
            text.append(buf, static_cast<std::size_t>(n));
            // "ravenmarch-rooms listening on 127.0.0.1:PORT\n"
            auto nl = text.find('\n');
            if (nl != std::string::npos) {
                auto colon = text.rfind(':', nl);
                long port =
                    colon == std::string::npos ? 0 : std::strtol(text.c_str() + colon + 1, nullptr, 10);
                if (port > 0 && port <= 65535) {
                    return static_cast<std::uint16_t>(port);
                }
                break;
            }
        }
        error = "the server printed no port: \"" + text + "\"";
        return 0;
    }

    bool reap(double limit) {
        double deadline = Seconds() + limit;
        while (Seconds() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t pid_ = 0;
    int out_ = -1;
    std::uint16_t port_ = 0;

    static double Seconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace room_testing
