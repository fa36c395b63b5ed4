#include "tests/qemu/qmp_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <thread>

namespace {

constexpr int ReadTimeoutMs = 20000;

// The string value of "return" in an answer, its escapes undone.
std::string ReturnedText(const std::string& answer) {
    size_t at = answer.find("\"return\": \"");
    if (at == std::string::npos) return "";
    std::string text;
    for (size_t i = at + 11; i < answer.size() && answer[i] != '"'; ++i) {
        if (answer[i] != '\\' || i + 1 >= answer.size()) {
            text += answer[i];
            continue;
        }
        char escaped = answer[++i];
        text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

}  // namespace

QmpClient::QmpClient(const std::string& socket_path, std::chrono::seconds limit) {
    auto give_up = std::chrono::steady_clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    while (std::chrono::steady_clock::now() < give_up) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            fd_ = fd;
            break;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (fd_ < 0) return;
    if (ReadLine().find("QMP") == std::string::npos || !Succeeds("qmp_capabilities")) {
        close(fd_);
        fd_ = -1;
    }
}

QmpClient::~QmpClient() {
    if (fd_ >= 0) close(fd_);
}

std::string QmpClient::ReadLine() {
    for (;;) {
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd ready{fd_, POLLIN, 0};
        char buffer[65536];
        ssize_t got = poll(&ready, 1, ReadTimeoutMs) == 1 ? read(fd_, buffer, sizeof buffer) : -1;
        if (got <= 0) return "";
        pending_.append(buffer, size_t(got));
    }
}

std::string QmpClient::Execute(const std::string& command, const std::string& arguments_json) {
    if (fd_ < 0) return "";
    std::string request = "{\"execute\": \"" + command + "\"";
    if (!arguments_json.empty()) request += ", \"arguments\": " + arguments_json;
    request += "}\n";
    if (send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return "";
    for (;;) {
        std::string line = ReadLine();
        if (line.empty() || line.find("\"return\"") != std::string::npos || line.find("\"error\"") != std::string::npos)
            return line;
    }
}

bool QmpClient::Succeeds(const std::string& command, const std::string& arguments_json) {
    return Execute(command, arguments_json).find("\"return\"") != std::string::npos;
}

std::string QmpClient::Human(const std::string& command_line) {
    return ReturnedText(Execute("human-monitor-command", "{\"command-line\": \"" + command_line + "\"}"));
}

// xp prints lines "00000000000b8000: 0x2d 0x07 ...".
std::vector<uint8_t> QmpClient::ReadMemory(uint32_t address, uint32_t count) {
    std::ostringstream command;
    command << "xp /" << count << "bx 0x" << std::hex << address;
    std::istringstream text(Human(command.str()));
    std::vector<uint8_t> bytes;
    for (std::string word; text >> word;) {
        if (word.rfind("0x", 0) == 0) bytes.push_back(uint8_t(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}
