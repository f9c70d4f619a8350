// ravenmarch-rooms: the real-time room server of online play.
//   ravenmarch-rooms [--bind ADDRESS] [--port N] [--game-version V]... [--max-clients N]
//                    [--max-per-address N]
// Listens on 127.0.0.1 unless --bind says otherwise; stops cleanly on SIGTERM or SIGINT.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "enet_host.h"

namespace {

// Turns the command line into ServeOptions, then hands control to rooms::serve until a signal ends
// it. Options are parsed completely before anything is bound, so a bad argument exits with 2,
// while serve's own result gives 0 or 1. The flag below is the only state the signal handler
// shares with the serve loop, which reads it between passes.
std::atomic<bool> g_stop{false};

extern "C" void on_signal(int) {
    g_stop.store(true);
}

void usage() {
    std::printf(
        "usage: ravenmarch-rooms [--bind ADDRESS] [--port N] [--game-version V]... [--max-clients N]\n"
        "                        [--max-per-address N]\n"
        "  --bind ADDRESS     address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
        "  --port N           UDP port (default %u; 0 picks a free one)\n"
        "  --game-version V   a game version served, once per version (default 1.0)\n"
        "  --max-clients N    connections served at once (default 4000)\n"
        "  --max-per-address N  connections from one address at once (default 32)\n",
        static_cast<unsigned>(engine::wire::kDefaultPort));
}

// Writes out only on success. An empty string needs its own test, because strtol leaves end on the
// terminator there, just as after a full parse; "12x" stops at the x and fails. Values too large
// for long are clamped by strtol and then fail the range check.
bool number(std::string_view text, long lo, long hi, long& out) {
    char* end = nullptr;
    std::string s(text);
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    rooms::ServeOptions options;
    bool versions_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Advances i past the value it takes, so each && chain must compare arg first, or a
        // non-matching option would swallow the next argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--bind" && value(v)) {
            options.bind = std::string(v);
        } else if (arg == "--port" && value(v) && number(v, 0, 65535, n)) {
            options.port = static_cast<std::uint16_t>(n);
        } else if (arg == "--game-version" && value(v) && !v.empty()) {
            // The first use replaces the default list; later ones append, so giving 1.1 and 1.2
            // serves just those two.
            if (!versions_given) {
                options.config.game_versions.clear();
                versions_given = true;
            }
            options.config.game_versions.emplace_back(v);
        } else if (arg == "--max-clients" && value(v) && number(v, 1, 4000, n)) {
            options.config.max_clients = static_cast<int>(n);
        } else if (arg == "--max-per-address" && value(v) && number(v, 1, 4000, n)) {
            options.config.max_clients_per_address = static_cast<int>(n);
        } else {
            // If a value was taken, i already points at it: "--port 70000" reports 70000, while a
            // final "--port" reports itself.
            std::fprintf(stderr, "ravenmarch-rooms: bad argument \"%s\"\n", argv[i]);
            usage();
            return 2;
        }
    }
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    return rooms::serve(options, g_stop, [&options](std::uint16_t port) {
        std::printf("ravenmarch-rooms listening on %s:%u\n", options.bind.c_str(),
                    static_cast<unsigned>(port));
        // Output to a pipe is normally block-buffered, so without the flush a waiting parent
        // process might not see the port.
        std::fflush(stdout);
    });
}
