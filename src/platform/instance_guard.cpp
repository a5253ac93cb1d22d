// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

constexpr const char* greeting = "hennix-front ";
constexpr size_t longestToken = 512;
// How long a later start waits for the running game to take its request.
constexpr auto answerLimit = std::chrono::milliseconds(2000);

// The name's characters that are safe in a file name; a Wayland display may be a whole path.
std::string fileNamePart(const std::string& name) {
    std::string part;
    for (char c : name) {
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ? c : '_';
    }
    return part;
}

bool fillAddress(const std::string& address, sockaddr_un& to, socklen_t& length) {
    to = {};
    to.sun_family = AF_UNIX;
    if (address.size() >= sizeof to.sun_path) {
        return false;
    }
    std::memcpy(to.sun_path, address.data(), address.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + (address[0] == '\0' ? 0 : 1));
    return true;
}

// The peer is the same user: an abstract name is open to every user of the machine.
bool sameUser(int socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

bool waitFor(int descriptor, short events, std::chrono::milliseconds limit) {
    pollfd watched{descriptor, events, 0};
    return ::poll(&watched, 1, static_cast<int>(limit.count())) == 1 && (watched.revents & events);
}

// A token is handed to the compositor as it is: only what tokens are made of passes.
std::string cleanToken(const std::string& token) {
    if (token.size() > longestToken) {
        return {};
    }
    for (char c : token) {
        if (!std::isgraph(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    return token;
}

} // namespace

std::string desktopKey(const char* waylandDisplay, const char* xDisplay) {
    if (waylandDisplay && *waylandDisplay) {
        return "wayland-" + fileNamePart(waylandDisplay);
    }
    if (!xDisplay || !*xDisplay) {
        return {};
    }
    std::string display = xDisplay;
    const size_t colon = display.rfind(':');
    if (colon != std::string::npos) {
        const size_t dot = display.find('.', colon);
        if (dot != std::string::npos) {
            display.erase(dot);
        }
    }
    return "x11-" + fileNamePart(display);
}

InstanceGuard::InstanceGuard(const std::string& key, const std::string& runtimeFolder, const std::string& token) {
    if (key.empty()) {
        return;
    }
    if (claim(key, runtimeFolder)) {
        outcome_ = Outcome::First;
    } else if (!socketAddress_.empty() && handOver(token)) {
        outcome_ = Outcome::HandedOver;
    }
}

InstanceGuard::~InstanceGuard() {
    stopListening();
    if (socket_ >= 0) {
        ::close(socket_);
    }
    if (outcome_ == Outcome::First && !socketAddress_.empty() && socketAddress_[0] != '\0') {
        ::unlink(socketAddress_.c_str());
    }
    if (lock_ >= 0) {
        ::close(lock_);  // the lock file stays: removing it would race a start that just opened it
    }
}

// With a runtime folder, the lock is an advisory lock on a file there, and the socket beside it is
// ours to replace. Without, binding the abstract name is itself the claim.
bool InstanceGuard::claim(const std::string& key, const std::string& runtimeFolder) {
    if (runtimeFolder.empty()) {
        socketAddress_ = std::string(1, '\0') + "hennix-" + std::to_string(::getuid()) + "-" + key;
        return bindSocket();
    }
    const std::string base = runtimeFolder + "/hennix-" + key;
    socketAddress_ = base + ".socket";
    lock_ = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        socketAddress_.clear();
        return false;
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    ::unlink(socketAddress_.c_str());  // left by a game that died
    if (!bindSocket()) {
        socketAddress_.clear();
        return true;  // the lock alone still keeps a second game out; it just cannot be reached
    }
    return true;
}

bool InstanceGuard::bindSocket() {
    sockaddr_un address{};
    socklen_t length = 0;
    if (!fillAddress(socketAddress_, address, length)) {
        return false;
    }
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        return false;
    }
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket_, 4) != 0) {
        ::close(socket_);
        socket_ = -1;
        return false;
    }
    return true;
}

// Tells the running game to come to the front and waits for its answer. The running game may be so
// young that it does not listen yet: the connection is tried again until the time is up.
bool InstanceGuard::handOver(const std::string& token) {
    sockaddr_un address{};
    socklen_t length = 0;
    if (!fillAddress(socketAddress_, address, length)) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + answerLimit;
    for (;;) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0) {
            return false;
        }
        if (::connect(connection, reinterpret_cast<sockaddr*>(&address), length) == 0 && sameUser(connection)) {
            const std::string request = greeting + cleanToken(token) + "\n";
            char answer = 0;
            if (::send(connection, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
                waitFor(connection, POLLIN, answerLimit)) {
                [[maybe_unused]] const ssize_t got = ::read(connection, &answer, 1);
            }
            ::close(connection);
            // A game that holds the desktop but does not answer still runs there: no second one.
            return true;
        }
        ::close(connection);
        if (std::chrono::steady_clock::now() >= end) {
            return lock_ >= 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void InstanceGuard::listen(std::function<void(const std::string& token)> handOver) {
    if (outcome_ != Outcome::First || socket_ < 0 || listener_.joinable() || ::pipe2(stop_, O_CLOEXEC) != 0) {
        return;
    }
    listener_ = std::thread([this, handOver = std::move(handOver)] { serve(handOver); });
}

void InstanceGuard::stopListening() {
    if (listener_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_[1], &stop, 1);
        listener_.join();
    }
    for (int& descriptor : stop_) {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
}

void InstanceGuard::serve(const std::function<void(const std::string&)>& handOver) {
    for (;;) {
        pollfd watched[2] = {{socket_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            continue;
        }
        if (watched[1].revents) {
            return;
        }
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        std::string request;
        char buffer[256];
        while (request.find('\n') == std::string::npos && request.size() <= longestToken + 64 &&
               waitFor(connection, POLLIN, std::chrono::milliseconds(500))) {
            const ssize_t got = ::read(connection, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        const size_t end = request.find('\n');
        if (sameUser(connection) && end != std::string::npos && request.starts_with(greeting)) {
            handOver(cleanToken(request.substr(std::strlen(greeting), end - std::strlen(greeting))));
            [[maybe_unused]] const ssize_t written = ::send(connection, "k", 1, MSG_NOSIGNAL);
        }
        ::close(connection);
    }
}

} // namespace platform
