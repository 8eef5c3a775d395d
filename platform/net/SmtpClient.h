#pragma once
// Sends mail with attachments over SMTP submission: STARTTLS is required and the server's
// certificate is validated (against the system's authorities, or the file the server names).
// Each send runs on a worker thread; completions wait in a locked queue until the owner delivers
// them on the main thread (DeliverCompleted, once per frame), so a completion never outlives the
// client's owner. The password is only handed to libcurl: never logged, never kept after a send.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct SmtpServer {
  std::string host;
  int port = 587;
  std::string account;   // also the sender address
  std::string password;
  // Authorities to trust instead of the system's (a PEM file); empty for the system's.
  std::string caFile;
  // Seconds for connecting and for the whole transfer.
  long connectTimeoutSeconds = 20;
  long transferTimeoutSeconds = 120;
};

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;
  // Entries that are empty or name no existing file are skipped.
  std::vector<std::string> attachmentPaths;
};

struct MailCompletion {
  std::optional<std::string> error;  // none on success
  bool cancelled = false;
};

class ISmtpClient {
 public:
  virtual ~ISmtpClient() = default;
  // Sends in the background; `completed` runs exactly once, on the main thread, from
  // DeliverCompleted. A mail that cannot even be prepared completes at once, cancelled.
  virtual void SendAsync(const SmtpServer& server, const MailMessage& message,
                         std::function<void(const MailCompletion&)> completed) = 0;
  // Runs the completions of finished sends (main thread).
  virtual void DeliverCompleted() = 0;
  // Blocks until every started send has finished (its completion then waits for delivery).
  virtual void WaitForPendingSends() = 0;
  virtual int PendingSends() const = 0;
};

class SmtpClient : public ISmtpClient {
 public:
  SmtpClient();
  ~SmtpClient() override;
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  void SendAsync(const SmtpServer& server, const MailMessage& message,
                 std::function<void(const MailCompletion&)> completed) override;
  void DeliverCompleted() override;
  void WaitForPendingSends() override;
  int PendingSends() const override;

  // A header value with line breaks removed, so that outside text cannot add header lines;
  // non-ASCII text is written as an RFC 2047 encoded word.
  static std::string HeaderValue(const std::string& text);
  // Only the attachments that exist as files, in order.
  static std::vector<std::string> ExistingAttachments(const std::vector<std::string>& paths);

 private:
  struct Finished {
    MailCompletion completion;
    std::function<void(const MailCompletion&)> callback;
  };
  static MailCompletion Transfer(const SmtpServer& server, const MailMessage& message);

  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::vector<Finished> finished_;
  int running_ = 0;
};

}  // namespace platform
