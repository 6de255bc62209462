/*
 * Counts each message by level, stores it in a bounded queue and then hands it to the sink. The
 * queries scan only the stored entries, while the counters also cover the ones dropped.
 */
#include "engine/platform/Log.h"

#include <cstdio>

namespace Engine {

Log::Log() : _sink(WriteToStandardError) {}

void Log::Write(LogLevel level, std::string_view message) {
    // The level's value is the index, so the counter array needs a slot for every LogLevel.
    ++_written[static_cast<std::size_t>(level)];
    if (_entries.size() == kRecordSize) {
        _entries.pop_front();
    }
    _entries.push_back({level, std::string(message)});
    if (_sink) {
        // The sink receives a reference to the stored entry, which later writes drop; a sink that
        // needs it for longer must copy it.
        _sink(_entries.back());
    }
}

std::vector<std::string> Log::Messages(LogLevel level) const {
    std::vector<std::string> messages;
    for (const LogEntry& entry : _entries) {
        if (entry.level == level) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

std::size_t Log::Count(LogLevel level, std::string_view text) const {
    std::size_t count = 0;
    for (const LogEntry& entry : _entries) {
        // An empty text is found in every message, so it counts all kept entries of the level.
        if (entry.level == level && entry.message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void WriteToStandardError(const LogEntry& entry) {
    const char* level = entry.level == LogLevel::Error     ? "error"
                        : entry.level == LogLevel::Warning ? "warning"
                                                           : "info";
    std::fprintf(stderr, "[%s] %s\n", level, entry.message.c_str());
}

}  // namespace Engine
