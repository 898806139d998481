#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane::test {

// A test's connection to a virtual mouse socket: sends lines, reads lines.
class LineClient {
public:
    explicit LineClient(const std::filesystem::path& socket);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    // Sends a request and returns its reply line, or none when the mouse went away.
    std::optional<std::string> Request(const std::string& line);
    // The reply to a request, or "gone" when the mouse went away.
    std::string Ask(const std::string& line) { return Request(line).value_or("gone"); }
    // The next line the mouse sends, waiting at most `timeoutMs`.
    std::optional<std::string> ReadLine(int timeoutMs = 5000);

private:
    int m_fd = -1;
    std::string m_pending;
};

}  // namespace orvane::test
