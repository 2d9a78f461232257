#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests: one thread per connection, one
// request per connection, canned answers by path. Counts every connection it accepts.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rodovia::test {

struct HttpRoute {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
    bool announceLength = true;  // false: no Content-Length, the body ends when the socket closes
    std::string location;        // sent as Location when not empty
    int delayMs = 0;             // wait before answering (cut short when the server stops)
};

class TestHttpServer {
  public:
    TestHttpServer();  // listens on an ephemeral port at once
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void route(const std::string& path, HttpRoute answer);
    [[nodiscard]] std::string url(const std::string& path) const;
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] int connections() const { return connections_.load(); }
    [[nodiscard]] std::vector<std::string> requestedPaths() const;

  private:
    void acceptLoop();
    void serve(int client);
    void waitOrStop(int ms) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<std::string> requested_;
    std::vector<std::thread> clients_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 on which nothing listens (bound once, then closed).
int closedLoopbackPort();

}  // namespace rodovia::test
