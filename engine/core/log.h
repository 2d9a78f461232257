#pragma once
// The engine's log: information and error lines, echoed to stderr and kept for tests.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void info(std::string text) { add(LogLevel::Info, std::move(text)); }
    void error(std::string text) { add(LogLevel::Error, std::move(text)); }

    void setEcho(bool echo) { echo_ = echo; }
    [[nodiscard]] std::vector<LogLine> lines() const;
    [[nodiscard]] size_t errorCount() const;
    [[nodiscard]] bool contains(std::string_view fragment) const;
    void clear();

  private:
    void add(LogLevel level, std::string text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace rodovia
