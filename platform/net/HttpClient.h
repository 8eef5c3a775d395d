#pragma once
// HTTP requests over libcurl, each on a background thread of its own: the game sends a request,
// polls the operation once per frame and reads its outcome on the main thread. Only http and https
// are spoken, also after a redirect; redirects are followed (at most `maxRedirects`), never from
// https down to http, and the request's credential headers (apikey, Authorization, Cookie) go only
// to the host the request named: a redirect to another host gets the other headers alone. A
// time-out of N seconds bounds the whole transfer, connection and redirects included; an answer's
// body is bounded too (`maxBodyBytes`), a larger one fails. Success means the transfer completed
// and the final status is below 400. The client is a platform service: a test may install another.
#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;        // sent as is for any method but GET
  int timeoutSeconds = 10; // 0 or less: no limit
  // The largest body taken from an answer; a larger one ends the transfer with the error
  // "the answer is larger than N bytes" and no body.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

  static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
};

// Why a redirect from `from` to `to` is not followed; empty when it is. Only http and https are
// followed, and never from https to http.
std::string RedirectRefusal(const std::string& from, const std::string& to);
// Whether two addresses name the same host: scheme, host name (in any case) and port.
bool SameHost(const std::string& a, const std::string& b);
// The headers that carry a credential and go only to the host the request named.
bool IsCredentialHeader(const std::string& name);

class HttpOperation {
 public:
  virtual ~HttpOperation() = default;
  virtual bool isDone() const = 0;
  // The outcome, read once isDone() holds.
  virtual bool succeeded() const = 0;
  virtual long status() const = 0;            // the final response's status; 0 without a response
  virtual const std::string& error() const = 0;  // empty on success
  virtual const std::string& body() const = 0;   // the final response's body, as received
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual std::shared_ptr<HttpOperation> Send(HttpRequest request) = 0;
};

class CurlHttpClient : public IHttpClient {
 public:
  std::shared_ptr<HttpOperation> Send(HttpRequest request) override;

  int maxRedirects = 5;

  // Requests sent and not yet finished. WaitIdle blocks until none is left or `timeoutMs` passed
  // (a test lets the network finish between two frames this way instead of sleeping).
  int InFlight() const;
  bool WaitIdle(int timeoutMs);

  // Shared with the operations, which may outlive the client.
  struct Tracker {
    std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;
  };

 private:
  std::shared_ptr<Tracker> tracker_ = std::make_shared<Tracker>();
};

using Http = ServiceAccess<IHttpClient, CurlHttpClient>;

}  // namespace platform
