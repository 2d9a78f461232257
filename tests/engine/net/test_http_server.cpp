/*
 * Serves canned HTTP answers on a loopback port so that network tests need no outside host. One
 * thread accepts connections and starts a further thread for each, which reads one request, looks
 * up its path, waits if told to, answers and closes. Routes and the record of requested paths are
 * shared between those threads and the test under one mutex. Waits are cut into short slices that
 * check the stop flag, so the destructor can join every thread without sitting out a long delay.
 */
#include "tests/engine/net/test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace rodovia::test {

namespace {

// Returns a bound socket that is not yet listening and that the caller must close; the chosen port
// comes back through the parameter.
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("test server: socket failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free one, so servers running side by side do not clash. The
    // real number is read back with getsockname below.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("test server: bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One call may take just part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; without it SIGPIPE would end the whole test
        // process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up, which several tests expect
        sent += static_cast<size_t>(n);
    }
}

std::string reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            // Covers codes such as 500, sent as "500 Status"; the number is what carries the
            // meaning.
            return "Status";
    }
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listener_ = bindLoopback(port_);
    if (::listen(listener_, 16) != 0) throw std::runtime_error("test server: listen failed");
    // Started last, because the loop uses the listener straight away.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. The flag lets the loops end, and joining the acceptor first means that no new
// client thread can be added while the list is joined. The listener is closed once nobody polls
// it.
TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    acceptor_.join();
    for (auto& client : clients_) client.join();
    ::close(listener_);
}

// Replaces an earlier answer for the same path. The lock allows this while requests are being
// served.
void TestHttpServer::route(const std::string& path, HttpRoute answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestHttpServer::requestedPaths() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

void TestHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Wakes every 20 ms even with no client, so the stop flag is noticed soon.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        clients_.emplace_back([this, client] { serve(client); });
    }
}

void TestHttpServer::waitOrStop(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void TestHttpServer::serve(int client) {
    std::string request;
    char buffer[2048];
    // Reads up to the blank line that ends the headers, or until the client closes, the server
    // stops or 16384 bytes are held.
    while (!stopping_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const auto first = request.find(' ');
    // For "GET /hop/3 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // 4.
    const auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        ::close(client);  // a connection with no request: the reachability probe
        return;
    }
    const std::string path = request.substr(first + 1, second - first - 1);
    // A copy, so that the lock is not held through the delay and the send, which would block other
    // clients and the test.
    HttpRoute answer;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the delay, so a test can tell that a request is in flight while its
        // answer is held back.
        requested_.push_back(path);
        if (auto found = routes_.find(path); found != routes_.end()) {
            answer = found->second;
        } else {
            answer = HttpRoute{404, "text/plain", "no such path", true, "", 0};
        }
    }
    if (answer.delayMs > 0) waitOrStop(answer.delayMs);
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                       reasonPhrase(answer.status) + "\r\nConnection: close\r\n" +
                       "Content-Type: " + answer.contentType + "\r\n";
    // Without the length, the client learns where the body ends when the connection closes.
    if (answer.announceLength)
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
    head += "\r\n";
    if (!stopping_) sendAll(client, head + answer.body);
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

// Binds to get a free port number and closes the socket at once, so connecting there is refused.
int closedLoopbackPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

}  // namespace rodovia::test
