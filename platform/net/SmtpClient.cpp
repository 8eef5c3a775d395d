/*
 * Builds each mail as a libcurl transfer and runs it on a worker thread. SendAsync refuses an
 * incomplete mail on the spot or starts a worker; the worker runs Transfer and queues the outcome
 * with its callback, and DeliverCompleted later runs those callbacks on its caller's thread. One
 * mutex guards the worker list, the queue and the running count, and it is held neither during a
 * transfer nor during a queued callback.
 */
#include "platform/net/SmtpClient.h"

#include <curl/curl.h>

#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Base64.h"

namespace platform {
namespace {

// curl_global_init must not race with itself, so call_once lets several clients be constructed on
// different threads and still initializes libcurl a single time.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The address part of a mailbox, in angle brackets as SMTP wants it.
std::string Mailbox(const std::string& address) { return "<" + SmtpClient::HeaderValue(address) + ">"; }

// Owns what one transfer allocates, so every return from Transfer releases it. libcurl does not
// copy the lists, hence they must live until the transfer has ended; the easy handle goes last,
// after the mime tree made from it.
struct CurlHandles {
  CURL* curl = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* recipients = nullptr;
  curl_slist* headers = nullptr;
  ~CurlHandles() {
    if (headers) curl_slist_free_all(headers);
    if (recipients) curl_slist_free_all(recipients);
    if (mime) curl_mime_free(mime);
    if (curl) curl_easy_cleanup(curl);
  }
};

// The detail is libcurl's error buffer, which stays empty for some failures; then the general text
// stands alone, without a trailing colon.
std::string CurlText(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  if (detail && *detail) text += std::string(": ") + detail;
  return text;
}

}  // namespace

SmtpClient::SmtpClient() { InitializeCurlOnce(); }

// The workers use this object's mutex and queue, so they are joined before the members go.
// Callbacks still queued at that point are dropped without running; an owner that wants them calls
// WaitForPendingSends and DeliverCompleted first.
SmtpClient::~SmtpClient() { WaitForPendingSends(); }

std::string SmtpClient::HeaderValue(const std::string& text) {
  std::string flat;
  flat.reserve(text.size());
  // Each break character becomes one space, so "A\r\nB" turns into "A", two spaces, "B".
  for (char c : text) flat += (c == '\r' || c == '\n') ? ' ' : c;
  if (IsAscii(flat)) return flat;
  // Example: the two UTF-8 bytes of "é" give "=?UTF-8?B?w6k=?=".
  return "=?UTF-8?B?" + engine::Base64::Encode(std::string_view(flat)) + "?=";
}

std::vector<std::string> SmtpClient::ExistingAttachments(const std::vector<std::string>& paths) {
  std::vector<std::string> existing;
  for (const std::string& path : paths) {
    std::error_code error;
    // The overload with an error code answers false where the other would throw, so an unreadable
    // path is skipped like a missing one; directories are skipped too.
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) existing.push_back(path);
  }
  return existing;
}

MailCompletion SmtpClient::Transfer(const SmtpServer& server, const MailMessage& message) {
  CurlHandles h;
  h.curl = curl_easy_init();
  if (!h.curl) return {"The mail transfer could not be started", true};
  char detail[CURL_ERROR_SIZE] = {};
  const std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
  curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h.curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.curl, CURLOPT_PROTOCOLS_STR, "smtp");
  // Submission: the session must turn into TLS before anything is sent, and the certificate
  // must name the server and chain to a trusted authority.
  curl_easy_setopt(h.curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!server.caFile.empty()) curl_easy_setopt(h.curl, CURLOPT_CAINFO, server.caFile.c_str());
  curl_easy_setopt(h.curl, CURLOPT_USERNAME, server.account.c_str());
  curl_easy_setopt(h.curl, CURLOPT_PASSWORD, server.password.c_str());
  curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT, server.connectTimeoutSeconds);
  curl_easy_setopt(h.curl, CURLOPT_TIMEOUT, server.transferTimeoutSeconds);
  // Transfers run on worker threads, where libcurl must not use signals for its time-outs.
  curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
  const std::string from = Mailbox(server.account);
  curl_easy_setopt(h.curl, CURLOPT_MAIL_FROM, from.c_str());
  const std::string to = Mailbox(message.to);
  h.recipients = curl_slist_append(h.recipients, to.c_str());
  curl_easy_setopt(h.curl, CURLOPT_MAIL_RCPT, h.recipients);

  // The addresses reuse the bracketed envelope form, so the header and the SMTP commands name the
  // same mailboxes.
  for (const std::string& line : {"Subject: " + HeaderValue(message.subject), "From: " + from, "To: " + to})
    h.headers = curl_slist_append(h.headers, line.c_str());
  curl_easy_setopt(h.curl, CURLOPT_HTTPHEADER, h.headers);

  h.mime = curl_mime_init(h.curl);
  curl_mimepart* text = curl_mime_addpart(h.mime);
  curl_mime_data(text, message.body.data(), message.body.size());
  curl_mime_type(text, "text/plain; charset=UTF-8");
  // Base64 keeps the lines short and pure ASCII whatever the body holds.
  curl_mime_encoder(text, "base64");
  for (const std::string& path : ExistingAttachments(message.attachmentPaths)) {
    curl_mimepart* file = curl_mime_addpart(h.mime);
    if (curl_mime_filedata(file, path.c_str()) != CURLE_OK) continue;
    curl_mime_type(file, "application/octet-stream");
    curl_mime_encoder(file, "base64");
  }
  curl_easy_setopt(h.curl, CURLOPT_MIMEPOST, h.mime);
  curl_easy_setopt(h.curl, CURLOPT_UPLOAD, 1L);

  const CURLcode result = curl_easy_perform(h.curl);
  if (result != CURLE_OK) return {CurlText(result, detail), false};
  return {};
}

void SmtpClient::SendAsync(const SmtpServer& server, const MailMessage& message,
                           std::function<void(const MailCompletion&)> completed) {
  if (server.host.empty() || message.to.empty()) {
    const MailCompletion refused{"The mail has no server or no recipient", true};
    engine::Log::Warning("Mail not prepared: " + *refused.error);
    if (completed) completed(refused);
    return;
  }
  std::lock_guard lock(mutex_);
  ++running_;
  // The init capture gives the worker a non-const copy of the server, and `mutable` lets it
  // overwrite the password there and move the callback out.
  workers_.emplace_back([this, server = SmtpServer(server), message, completed = std::move(completed)]() mutable {
    MailCompletion completion = Transfer(server, message);
    server.password.assign(server.password.size(), '\0');
    std::lock_guard inner(mutex_);
    finished_.push_back({std::move(completion), std::move(completed)});
    --running_;
  });
}

void SmtpClient::DeliverCompleted() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out lets callbacks run without the lock, so one may call SendAsync or
    // PendingSends without deadlock; sends that finish meanwhile wait for the next call.
    ready.swap(finished_);
  }
  for (Finished& f : ready)
    if (f.callback) f.callback(f.completion);
}

void SmtpClient::WaitForPendingSends() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    // A finishing worker needs the mutex to queue its outcome, so joining with the lock held would
    // deadlock.
    workers.swap(workers_);
  }
  for (std::thread& worker : workers)
    if (worker.joinable()) worker.join();
}

int SmtpClient::PendingSends() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace platform
