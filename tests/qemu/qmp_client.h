// QEMU's machine protocol on a Unix socket of the run's own: one JSON object a
// line each way. A command's answer is the first line that carries "return" or
// "error"; the events QEMU sends meanwhile are passed over.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class QmpClient {
public:
    // Connects (QEMU makes the socket as it starts) and leaves the greeting's
    // capabilities negotiation done; `connected()` says whether that worked.
    QmpClient(const std::string& socket_path, std::chrono::seconds limit);
    ~QmpClient();
    QmpClient(const QmpClient&) = delete;
    QmpClient& operator=(const QmpClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    // The answer line, empty when the connection failed.
    std::string Execute(const std::string& command, const std::string& arguments_json = "");
    bool Succeeds(const std::string& command, const std::string& arguments_json = "");
    // A human monitor command's text (HMP through QMP), "\r\n" between lines.
    std::string Human(const std::string& command_line);
    // Guest physical memory through the monitor's xp command.
    std::vector<uint8_t> ReadMemory(uint32_t address, uint32_t count);

private:
    std::string ReadLine();
    int fd_ = -1;
    std::string pending_;
};
