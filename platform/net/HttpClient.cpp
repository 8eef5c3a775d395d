#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "engine/core/Threads.h"

namespace platform {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

class CurlOperation : public HttpOperation {
 public:
  CurlOperation(HttpRequest request, int maxRedirects, std::shared_ptr<CurlHttpClient::Tracker> tracker)
      : request_(std::move(request)), maxRedirects_(maxRedirects), tracker_(std::move(tracker)) {
    {
      std::lock_guard<std::mutex> lock(tracker_->mutex);
      ++tracker_->inFlight;
    }
    thread_ = engine::BackgroundThread("http", [this] { Run(); });
  }
  ~CurlOperation() override {
    abort_.store(true);
    thread_.Join();
  }

  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  bool succeeded() const override { return succeeded_; }
  long status() const override { return status_; }
  const std::string& error() const override { return error_; }
  const std::string& body() const override { return body_; }

 private:
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlOperation*>(user)->abort_.load() ? 1 : 0;
  }

  void Run() {
    Perform();
    done_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(tracker_->mutex);
    if (--tracker_->inFlight == 0) tracker_->idle.notify_all();
  }

  void Perform() {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
      error_ = "could not start a transfer";
      return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request_.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Only the web's own schemes, also where a redirect points.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects_));
    if (request_.timeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request_.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (request_.method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request_.body.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request_.body.data());
    } else if (request_.method != "GET") {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
      if (!request_.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request_.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request_.body.data());
      }
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
      if (status_ < 400) {
        succeeded_ = true;
      } else {
        error_ = "HTTP/1.1 " + std::to_string(status_);
      }
    } else {
      error_ = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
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

std::shared_ptr<HttpOperation> CurlHttpClient::Send(HttpRequest request) {
  return std::make_shared<CurlOperation>(std::move(request), maxRedirects, tracker_);
}

int CurlHttpClient::InFlight() const {
  std::lock_guard<std::mutex> lock(tracker_->mutex);
  return tracker_->inFlight;
}

bool CurlHttpClient::WaitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(tracker_->mutex);
  return tracker_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return tracker_->inFlight == 0; });
}

}  // namespace platform
