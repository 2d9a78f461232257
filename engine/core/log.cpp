#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/text_file.h"

namespace rodovia {

void Log::add(LogLevel level, std::string text) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        // Names in a line may come from a file or a save: no byte of theirs reaches the terminal
        // raw (an escape sequence, a bell, half a character).
        std::fprintf(stderr, "%s %s\n",
                     level == LogLevel::Error ? "error:" : "info:", printable(text).c_str());
    }
    // Keep memory bounded in a long session: old lines go first.
    if (lines_.size() >= 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

size_t Log::errorCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& l : lines_) n += l.level == LogLevel::Error;
    return n;
}

bool Log::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_) {
        if (l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace rodovia
