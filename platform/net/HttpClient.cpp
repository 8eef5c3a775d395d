/*
 * Sends HTTP requests through libcurl, each on a background thread of its own, and follows
 * redirects by hand so that every hop can be checked. Send creates an operation whose thread runs
 * Perform, which makes one PerformHop call per address. The results are plain members written by
 * that thread, so they may be read only once isDone() returns true. A tracker shared by the client
 * and its operations counts those still running, which is what WaitIdle waits on.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/core/Threads.h"

namespace platform {

namespace {

// libcurl's global set-up has to come before the first handle. Requests that start together wait
// here until the one call has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where AppendBody writes. A limit of 0 means none, and the flag tells a body over the limit from
// other write errors.
struct BodySink {
  std::string* body;
  std::size_t limit;
  bool overflowed = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  BodySink& sink = *static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  // Compares with the room left, which cannot wrap: with a limit of 100 and 90 bytes stored, 10
  // more fit and 11 are refused.
  if (sink.limit > 0 && bytes > sink.limit - std::min(sink.limit, sink.body->size())) {
    sink.overflowed = true;
    return 0;  // ends the transfer with a write error
  }
  sink.body->append(data, bytes);
  return bytes;
}

std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct UrlParts {
  bool valid = false;
  std::string scheme, host, port;
};

UrlParts PartsOf(const std::string& url) {
  UrlParts parts;
  CURLU* handle = curl_url();
  if (!handle) return parts;
  // Schemes curl does not support still parse, so RedirectRefusal can judge them by name.
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
      char* value = nullptr;
      if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || !value) return false;
      // The string belongs to curl and must go back through curl_free, so a lower-case copy is
      // kept.
      out = Lower(value);
      curl_free(value);
      return true;
    };
    parts.valid = part(CURLUPART_SCHEME, 0, parts.scheme);
    part(CURLUPART_HOST, 0, parts.host);
    // A missing port becomes the scheme's default, so https with no port equals https with 443.
    part(CURLUPART_PORT, CURLU_DEFAULT_PORT, parts.port);
  }
  curl_url_cleanup(handle);
  return parts;
}

// One request from start to finish. The thread uses this object's members, so the object must not
// go before the thread has ended.
class CurlOperation : public HttpOperation {
 public:
  CurlOperation(HttpRequest request, int maxRedirects, std::shared_ptr<CurlHttpClient::Tracker> tracker)
      : request_(std::move(request)), maxRedirects_(maxRedirects), tracker_(std::move(tracker)) {
    {
      // Counted before the thread starts, so a WaitIdle right after Send cannot miss this request.
      std::lock_guard<std::mutex> lock(tracker_->mutex);
      ++tracker_->inFlight;
    }
    thread_ = engine::BackgroundThread("http", [this] { Run(); });
  }
  ~CurlOperation() override {
    // The flag makes curl stop at its next progress call; Join then blocks until Run has returned.
    abort_.store(true);
    thread_.Join();
  }

  // Pairs with the release store in Run: whoever sees true also sees the finished results.
  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  bool succeeded() const override { return succeeded_; }
  long status() const override { return status_; }
  const std::string& error() const override { return error_; }
  const std::string& body() const override { return body_; }

 private:
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return tells curl to end the transfer.
    return static_cast<CurlOperation*>(user)->abort_.load() ? 1 : 0;
  }

  void Run() {
    // The order counts: done_ is set before the count falls, so an idle client has no operation
    // that still reads as unfinished.
    Perform();
    done_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(tracker_->mutex);
    if (--tracker_->inFlight == 0) tracker_->idle.notify_all();
  }

  // One request of the chain: where it goes, how, and whether the credentials go along.
  struct Hop {
    std::string url;
    std::string method;
    std::string body;
    bool credentials = true;
  };

  // One request, redirects not followed: `redirect` gets the next address of a 3xx answer. False
  // when the transfer failed (error_ then says why).
  bool PerformHop(const Hop& hop, long timeoutMs, std::string& redirect) {
    CURL* curl = curl_easy_init();
    if (!curl) {
      error_ = "could not start a transfer";
      return false;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request_.headers)
      if (hop.credentials || !IsCredentialHeader(name))
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    BodySink sink{&body_, request_.maxBodyBytes};
    // Each hop starts empty, so the body of a redirect answer does not end up in the final one.
    body_.clear();
    // Every setting must hold: a transfer without its protocol limits or bounds is not made.
    std::string refused;
    auto set = [&](CURLoption option, auto value, const char* name) {
      // This curl function takes variable arguments, so a value must already have the type the
      // option expects; hence 1L and the casts. Only the first failure is kept.
      const CURLcode code = curl_easy_setopt(curl, option, value);
      if (code != CURLE_OK && refused.empty()) refused = std::string(name) + ": " + curl_easy_strerror(code);
    };
    set(CURLOPT_URL, hop.url.c_str(), "the address");
    set(CURLOPT_NOSIGNAL, 1L, "no signals");
    set(CURLOPT_ERRORBUFFER, errorBuffer, "the error buffer");
    // Only the web's own schemes; redirects are checked and followed hop by hop.
    set(CURLOPT_PROTOCOLS_STR, "http,https", "the protocols");
    set(CURLOPT_FOLLOWLOCATION, 0L, "no automatic redirects");
    if (timeoutMs > 0) set(CURLOPT_TIMEOUT_MS, timeoutMs, "the time-out");
    if (request_.maxBodyBytes > 0)
      set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes), "the body limit");
    set(CURLOPT_HTTPHEADER, headers, "the headers");
    set(CURLOPT_WRITEFUNCTION, AppendBody, "the body writer");
    set(CURLOPT_WRITEDATA, &sink, "the body sink");
    set(CURLOPT_NOPROGRESS, 0L, "the progress");
    set(CURLOPT_XFERINFOFUNCTION, Progress, "the abort check");
    set(CURLOPT_XFERINFODATA, this, "the abort data");
    // curl does not copy the body, so hop has to outlive the transfer. Giving the size lets the
    // body contain zero bytes.
    if (hop.method == "POST") {
      set(CURLOPT_POST, 1L, "the method");
      set(CURLOPT_POSTFIELDSIZE, static_cast<long>(hop.body.size()), "the body size");
      set(CURLOPT_POSTFIELDS, hop.body.data(), "the body");
    } else if (hop.method != "GET") {
      set(CURLOPT_CUSTOMREQUEST, hop.method.c_str(), "the method");
      if (!hop.body.empty()) {
        set(CURLOPT_POSTFIELDSIZE, static_cast<long>(hop.body.size()), "the body size");
        set(CURLOPT_POSTFIELDS, hop.body.data(), "the body");
      }
    }
    bool ok = false;
    if (!refused.empty()) {
      error_ = "could not set up the transfer (" + refused + ")";
    } else {
      const CURLcode code = curl_easy_perform(curl);
      // curl itself refuses an answer whose announced length is too large; the sink catches one
      // that grows past the limit unannounced.
      if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        error_ = "the answer is larger than " + std::to_string(request_.maxBodyBytes) + " bytes";
        body_.clear();
      } else if (code != CURLE_OK) {
        error_ = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
      } else {
        ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
        char* location = nullptr;
        redirect.clear();
        // curl gives the target as an absolute address, in memory owned by the handle, so it is
        // copied before the clean-up.
        if (status_ >= 300 && status_ < 400 && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
            location)
          redirect = location;
      }
    }
    // curl only borrows the header list, so it is freed after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return ok;
  }

  void Perform() {
    GlobalInit();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Hop hop{request_.url, request_.method, request_.body, true};
    for (int redirects = 0;; ++redirects) {
      long timeoutMs = 0;
      if (request_.timeoutSeconds > 0) {
        const long spent =
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // All hops share one time-out: with 30 s allowed and 12 s spent, the next gets 18000 ms.
        // The floor of 1 is needed because curl takes 0 as no limit.
        timeoutMs = std::max(1L, request_.timeoutSeconds * 1000L - spent);
      }
      std::string redirect;
      if (!PerformHop(hop, timeoutMs, redirect)) return;
      if (redirect.empty()) break;
      // With a maximum of 3, three redirects are followed and the fourth ends the request.
      if (redirects >= maxRedirects_) {
        error_ = "too many redirects (more than " + std::to_string(maxRedirects_) + ")";
        return;
      }
      if (std::string refusal = RedirectRefusal(hop.url, redirect); !refusal.empty()) {
        error_ = refusal;
        return;
      }
      // Catches an abort that falls between two transfers, when no progress call is running.
      if (abort_.load()) {
        error_ = "aborted";
        return;
      }
      // Once the answer came from another host, the credentials stay behind for good.
      hop.credentials = hop.credentials && SameHost(request_.url, redirect);
      // A 303 continues as a GET whatever the method was, 301 and 302 change only a POST, and a
      // 307 or 308 repeats the method and body.
      if (status_ == 303 || ((status_ == 301 || status_ == 302) && hop.method == "POST")) {
        hop.method = "GET";
        hop.body.clear();
      }
      hop.url = redirect;
    }
    // A 3xx answer without a target, such as 304, also ends here as a success.
    if (status_ < 400) {
      succeeded_ = true;
    } else {
      error_ = "HTTP/1.1 " + std::to_string(status_);
    }
  }

  HttpRequest request_;
  int maxRedirects_;
  std::shared_ptr<CurlHttpClient::Tracker> tracker_;
  std::atomic<bool> abort_{false};
  std::atomic<bool> done_{false};
  bool succeeded_ = false;
  long status_ = 0;
  std::string error_;
  std::string body_;
  engine::BackgroundThread thread_;
};

}  // namespace

// Returns the reason not to follow, or an empty text to go ahead. Moving from http up to https is
// allowed.
std::string RedirectRefusal(const std::string& from, const std::string& to) {
  const UrlParts source = PartsOf(from), target = PartsOf(to);
  if (!target.valid || (target.scheme != "http" && target.scheme != "https"))
    return "a redirect to an address that is not http or https is not followed";
  if (source.scheme == "https" && target.scheme == "http") return "a redirect from https to http is not followed";
  return "";
}

// Scheme and port count as well, so http and https on one name differ. An address that does not
// parse matches nothing, which keeps the credentials back.
bool SameHost(const std::string& a, const std::string& b) {
  const UrlParts first = PartsOf(a), second = PartsOf(b);
  return first.valid && second.valid && first.scheme == second.scheme && first.host == second.host &&
         first.port == second.port;
}

// Header names ignore case in HTTP, so the comparison does too.
bool IsCredentialHeader(const std::string& name) {
  const std::string lower = Lower(name);
  return lower == "apikey" || lower == "authorization" || lower == "cookie" || lower == "proxy-authorization";
}

// The operation holds its own share of the tracker, which therefore lasts as long as either needs
// it.
std::shared_ptr<HttpOperation> CurlHttpClient::Send(HttpRequest request) {
  return std::make_shared<CurlOperation>(std::move(request), maxRedirects, tracker_);
}

int CurlHttpClient::InFlight() const {
  std::lock_guard<std::mutex> lock(tracker_->mutex);
  return tracker_->inFlight;
}

// False means that requests were still running when the time ran out. The condition is checked
// first, so an idle client returns at once.
bool CurlHttpClient::WaitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(tracker_->mutex);
  return tracker_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return tracker_->inFlight == 0; });
}

}  // namespace platform
