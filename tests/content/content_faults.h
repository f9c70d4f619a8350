// Faults of a content check, collected over a whole pass so one run names all of them.
#pragma once

#include <string>
#include <vector>

namespace content_checks {

class Faults {
public:
    /// `value` must lie in [low, size).
    void Index(const std::string& where, int value, int size, int low = 0) {
        if (value < low || value >= size) {
            Add(where + ": " + std::to_string(value) + " outside [" + std::to_string(low) + ", " +
                std::to_string(size) + ")");
        }
    }
    void Check(bool ok, const std::string& what) {
        if (!ok) {
            Add(what);
        }
    }
    void Add(const std::string& line) {
        if (lines_.size() < 40) {
            lines_.push_back(line);
        }
        ++count_;
    }
    int count() const { return count_; }
    std::string text() const {
        std::string out;
        for (const auto& l : lines_) {
            out += l + "\n";
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
    int count_ = 0;
};

}  // namespace content_checks
