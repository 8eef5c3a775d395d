/*
 * Lets a test play the far side of an HTTP exchange and inspect afterwards what arrived. The
 * constructor binds, listens and only then starts one thread, which loops through accepting, Read,
 * recording, the handler and Write. The recorded requests are shared with the test under a mutex,
 * while the held connections belong to the thread until the destructor has joined it. Handlers run
 * on that thread, so whatever they capture must outlive the server.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the network clients: it takes one
// connection at a time on a port the system picks, reads one request, records it and answers what
// the test's handler returns, then closes the connection. A handler may hold the answer back
// (`hold`): the connection then stays open without an answer until the server stops, like a peer
// that never answers. Never the network: only the loopback address is bound.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Request {
  std::string method;
  std::string target;  // path and query, as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool hold = false;  // never answer
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<Response(const Request&)>;

  explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free one, so parallel test runs don't collide; getsockname
    // below reads back the choice.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the members it uses are set. A client that connects earlier waits in the
    // listen backlog.
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag must be set before the join, or the thread would never leave its loop. The held
  // connections are closed after it, when nobody else touches their list.
  ~LoopbackHttpServer() {
    stop_.store(true);
    thread_.join();
    for (int held : held_) ::close(held);
    ::close(listener_);
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy, so the test can walk it while the thread records more.
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::size_t requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }

 private:
  void Serve() {
    while (!stop_.load()) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms limit brings the loop back to the stop flag when no client comes.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Request request;
      if (!Read(connection, request)) {
        ::close(connection);
        continue;
      }
      Response response;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer goes out, so a client that has its answer finds its request
        // in the list. The lock ends before the handler runs, which may therefore call requests()
        // itself.
        requests_.push_back(request);
      }
      response = handler_(request);
      if (response.hold) {
        held_.push_back(connection);
        continue;
      }
      Write(connection, response);
      ::close(connection);
    }
  }

  // Parses one request, and answers false if the peer closes or the server stops before it is
  // complete.
  bool Read(int connection, Request& request) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    // The head may arrive in several pieces, and the last piece may already hold the start of the
    // body, so everything stays in `data`.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!Receive(connection, buffer, sizeof buffer, data)) return false;
    }
    const std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' '), space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which leaves two characters from position
    // 4: "/a".
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    // lineEnd is the break before the next header. In "GET /a HTTP/1.1\r\nHost: x" it is 15, the
    // header starts at 17, and with no further break it becomes npos and ends the loop.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
      const std::size_t next = head.find("\r\n", lineEnd + 2);
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
        request.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
      }
      lineEnd = next;
    }
    std::size_t contentLength = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) contentLength = std::stoul(it->second);
    // The 4 is the length of the blank-line separator; without a Content-Length the body is empty
    // and nothing more is read.
    while (data.size() < headerEnd + 4 + contentLength) {
      if (!Receive(connection, buffer, sizeof buffer, data)) return false;
    }
    request.body = data.substr(headerEnd + 4, contentLength);
    return true;
  }

  bool Receive(int connection, char* buffer, std::size_t size, std::string& data) {
    pollfd readable{connection, POLLIN, 0};
    // Waits in short steps so that a silent client cannot block the server's shutdown.
    while (::poll(&readable, 1, 20) <= 0) {
      if (stop_.load()) return false;
    }
    const ssize_t got = ::recv(connection, buffer, size, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  static void Write(int connection, const Response& response) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    // The length is computed here, so handlers don't supply it.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
      // A client may hang up early, for instance over a body beyond its limit; without
      // MSG_NOSIGNAL the write would then raise SIGPIPE and end the test process. send may also
      // take only part, hence the loop.
      const ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace nettest
