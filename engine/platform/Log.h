#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's log. Every message goes to the sink (standard error unless replaced) and is
// kept in a bounded record that tests read.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    Log();

    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, std::string_view message);

    // Replaces where messages go; an empty sink keeps them in the record only.
    void SetSink(Sink sink) { _sink = std::move(sink); }

    // The most recent messages, oldest first; at most kRecordSize are kept.
    const std::deque<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    // How many kept messages of `level` contain `text`.
    std::size_t Count(LogLevel level, std::string_view text) const;
    // How many messages of `level` were ever written, the ones no longer kept included.
    std::size_t Written(LogLevel level) const { return _written[static_cast<std::size_t>(level)]; }
    void Clear() { _entries.clear(); }

    static constexpr std::size_t kRecordSize = 1000;

private:
    Sink _sink;
    std::deque<LogEntry> _entries;
    std::array<std::size_t, 3> _written{};
};

// One message a line on standard error, with its level.
void WriteToStandardError(const LogEntry& entry);

}  // namespace Engine
