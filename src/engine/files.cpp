// The data folder and whole-file I/O. Writes go through a temporary file in the
// target's folder and a rename, so readers see either the old file or the new one.
#include "engine/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Chooses the data folder, and reads, replaces, lists and removes files under it by relative name.
// DataFolder turns a name into a path with resolve, then hands it to read_file, write_file_atomic
// or the file system. A temporary name carries the writer's process id, which is_temp_name and
// temp_owner parse back: list hides such files and remove_stale_temporaries deletes those whose
// writer is gone. The code that builds the name and the code that parses it must therefore change
// together.
constexpr std::string_view kTempMark = ".tmp-";
// Bounds the search for a free name, so a folder full of leftovers ends in a failed write and not
// in an endless loop.
constexpr int kTempAttempts = 1000;

// Shared by all threads of the process; the atomic increment gives concurrent writers different
// numbers and so different temporary names.
std::atomic<unsigned> g_temp_counter{0};

// A variable that is set but empty counts as unset, so it falls through to the next choice.
const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Tries HOME, then the account's entry in the user database, then the current folder, so the
// result is never empty.
fs::path home_folder() {
    if (const char* home = env_value("HOME")) {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return pw->pw_dir;
    }
    return ".";
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True for "<name>.tmp-<pid>-<counter>", the names write_file_atomic writes through.
bool is_temp_name(std::string_view name) {
    // For "SP.xml.tmp-4312-7" the mark is at 6 and the tail is "4312-7". The last mark counts,
    // since the target's own name may contain one.
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view tail = name.substr(mark + kTempMark.size());
    const std::size_t dash = tail.find('-');
    return dash != std::string_view::npos && all_digits(tail.substr(0, dash)) &&
           all_digits(tail.substr(dash + 1));
}

// The writer's process id of a temporary name; none for another name.
std::optional<long> temp_owner(std::string_view name) {
    if (!is_temp_name(name)) {
        return std::nullopt;
    }
    const std::string_view tail = name.substr(name.rfind(kTempMark) + kTempMark.size());
    const std::string pid(tail.substr(0, tail.find('-')));
    // Nine digits reach 999999999 at most, which stol can hold without throwing.
    if (pid.size() > 9) {
        return std::nullopt;  // no process has such an id: leave what we cannot read alone
    }
    return std::stol(pid);
}

// Alive, or not ours to judge (another user's): only a process known gone is not.
bool process_alive(long pid) {
    // kill takes zero and negative ids as process groups, so they must not reach it.
    if (pid <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and just tests whether the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// write may take part of the text: with 10 bytes left and 4 taken, the loop goes on with the other
// 6. Empty text succeeds at once.
bool write_all(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the write.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// The override is the folder itself and gets no game name appended; the other two choices do.
fs::path default_data_folder(std::string_view game) {
    if (const char* dir = env_value(kDataDirEnv)) {
        return dir;
    }
    // Relative XDG paths are to be ignored as invalid.
    if (const char* xdg = env_value("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / game;
    }
    return home_folder() / ".local" / "share" / game;
}

bool write_file_atomic(const fs::path& path, std::string_view text) {
    // A path such as "saves/" has no file name for the rename to land on.
    if (path.filename().empty()) {
        return false;
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // An error does not matter if the folder is there after all, for instance because another
        // process made it first.
        if (std::error_code dir_ec; ec && !fs::is_directory(folder, dir_ec)) {
            return false;
        }
    }
    // A name already taken belongs to a dead process that had our pid (pids repeat,
    // in containers often exactly): step to the next counter rather than fail.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
        temp = path;
        temp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Another counter helps against a taken name alone; other errors would just repeat.
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write has failed.
    ok = (::close(fd) == 0) && ok;
    // Both names are in one folder, hence on one file system, which rename needs to replace the
    // target in one step.
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

std::optional<std::string> read_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // A folder can be opened for reading, so it has to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size is a hint for the allocation; the loop below reads to the end even if the file
    // grows or reports size 0.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

// Judges the name as text and does not look at the disk, so a missing file still resolves.
// "a/../b" is refused although it would stay inside.
std::optional<fs::path> DataFolder::resolve(std::string_view name) const {
    // A NUL would cut the name short at the system call.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path rel{std::string(name)};
    if (rel.is_absolute() || rel.has_root_path()) {
        return std::nullopt;
    }
    // Comparing whole parts lets a name like "a..b" through.
    for (const fs::path& part : rel) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    return root_ / rel;
}

std::optional<std::string> DataFolder::read_text(std::string_view name) const {
    const auto p = resolve(name);
    return p ? read_file(*p) : std::nullopt;
}

bool DataFolder::write_text(std::string_view name, std::string_view text) const {
    const auto p = resolve(name);
    return p && write_file_atomic(*p, text);
}

bool DataFolder::exists(std::string_view name) const {
    const auto p = resolve(name);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

// False also when there was nothing to remove.
bool DataFolder::remove(std::string_view name) const {
    const auto p = resolve(name);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

// A refused name or an unreadable folder gives an empty list, just as an empty folder does.
std::vector<std::string> DataFolder::list(std::string_view sub) const {
    std::vector<std::string> names;
    fs::path folder = root_;
    if (!sub.empty()) {
        const auto p = resolve(sub);
        if (!p) {
            return names;
        }
        folder = *p;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (!is_temp_name(name)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

int DataFolder::remove_stale_temporaries() const {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) {
            continue;
        }
        const std::optional<long> owner = temp_owner(it->path().filename().string());
        if (!owner || process_alive(*owner)) {
            continue;
        }
        std::error_code rm_ec;
        // Counts a file if this call removed it, not if it had already vanished.
        removed += fs::remove(it->path(), rm_ec) ? 1 : 0;
    }
    return removed;
}

}  // namespace engine
