/*
 * Sends mails through platform::SmtpClient to a loopback SMTP server and checks both ends: what
 * the server received and what the completion reported. Most cases go through SendAndDeliver,
 * which starts the send, waits for it to finish and then delivers the completion on the calling
 * thread. TempFolder holds the server's CA file and the attachments; ServerFor turns the running
 * server into client settings. A mail lacking a host or a recipient takes a shorter path, and its
 * completion runs inside SendAsync itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/net/SmtpClient.h"
#include "platform/net/tests/LoopbackSmtpServer.h"

namespace {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "smtp-client-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string file = (path / name).string();
    // The stream is a temporary that dies at the end of this statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
};

struct Sent {
  std::optional<platform::MailCompletion> completion;
  int calls = 0;
};

platform::SmtpServer ServerFor(const testing_smtp::LoopbackSmtpServer& server, std::string password = "s3cret") {
  platform::SmtpServer s;
  s.host = "localhost";
  s.port = server.port();
  s.account = "reports@game.test";
  s.password = std::move(password);
  s.caFile = server.caFile();
  s.connectTimeoutSeconds = 10;
  s.transferTimeoutSeconds = 30;
  return s;
}

// Sends one mail and hands the completion over the way a frame would.
Sent SendAndDeliver(platform::SmtpClient& client, const platform::SmtpServer& server, const platform::MailMessage& mail) {
  Sent sent;
  // The callback writes to a local by reference; that works because DeliverCompleted runs it
  // before this function returns.
  client.SendAsync(server, mail, [&sent](const platform::MailCompletion& c) {
    sent.completion = c;
    ++sent.calls;
  });
  client.WaitForPendingSends();
  // The send is finished here but the callback must not have run yet, which shows that completions
  // wait for DeliverCompleted.
  EXPECT_EQ(sent.calls, 0) << "a completion runs only when delivered";
  client.DeliverCompleted();
  return sent;
}

TEST(SmtpClient, SendsOverStartTlsWithAuthenticationHeadersBodyAndTheExistingAttachments) {
  // Declared before the server, so it is destroyed after it and the CA file outlives the server's
  // use of it.
  TempFolder folder;
  testing_smtp::LoopbackSmtpServer server((folder.path / "ca.pem").string(), "reports@game.test", "s3cret");
  platform::SmtpClient client;
  platform::MailMessage mail;
  mail.to = "bugs@game.test";
  mail.subject = "A[BUGREPORT] QF Hero v1.0 - Phone\r\nBcc: someone@else.test - Model";
  // A lone dot on a line ends the message in SMTP, so the body holds one, and a line starting with
  // two, to prove that dots arrive unchanged.
  mail.body = "\n[ERROR_LOG] Count 1\n\nERROR nr.1\nline\n.\n..dots";
  // The empty path and the missing file are expected to be skipped without failing the mail. The
  // JPEG bytes need the explicit length 4, since the third byte is zero and would end a plain C
  // string.
  mail.attachmentPaths = {folder.Write("fullLogs_417_3.txt", "[] Log\tstarted\n"), "",
                          (folder.path / "missing.txt").string(),
                          folder.Write("screenshot_bug_417_3.jpg", std::string("\xFF\xD8\x00\x01", 4))};

  Sent sent = SendAndDeliver(client, ServerFor(server), mail);

  ASSERT_TRUE(sent.completion);
  EXPECT_EQ(sent.calls, 1);
  // The message part is evaluated only when the expectation fails, so the error is dereferenced
  // only when there is one.
  EXPECT_FALSE(sent.completion->error) << *sent.completion->error;
  EXPECT_FALSE(sent.completion->cancelled);
  const auto mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const testing_smtp::ReceivedMail& got = mails[0];
  EXPECT_TRUE(got.overTls);
  EXPECT_EQ(got.authUser, "reports@game.test");
  EXPECT_EQ(got.authPassword, "s3cret");
  EXPECT_EQ(got.mailFrom, "reports@game.test");
  EXPECT_EQ(got.recipients, std::vector<std::string>{"bugs@game.test"});
  // The line break in the subject cannot start a header of its own.
  EXPECT_EQ(got.headers.at("subject"), "A[BUGREPORT] QF Hero v1.0 - Phone  Bcc: someone@else.test - Model");
  EXPECT_EQ(got.headers.count("bcc"), 0u);
  EXPECT_EQ(got.Body(), mail.body);
  EXPECT_EQ(got.AttachmentNames(), (std::vector<std::string>{"fullLogs_417_3.txt", "screenshot_bug_417_3.jpg"}));
  EXPECT_EQ(got.Attachment("screenshot_bug_417_3.jpg")->content, std::string("\xFF\xD8\x00\x01", 4));
}

TEST(SmtpClient, RefusesAServerWhoseCertificateNoTrustedAuthoritySigned) {
  TempFolder folder;
  testing_smtp::LoopbackSmtpServer server((folder.path / "ca.pem").string(), "reports@game.test", "s3cret",
                                          /*badCertificate=*/true);
  platform::SmtpClient client;
  Sent sent = SendAndDeliver(client, ServerFor(server), {"bugs@game.test", "subject", "body", {}});
  ASSERT_TRUE(sent.completion);
  EXPECT_TRUE(sent.completion->error);
  EXPECT_TRUE(server.Mails().empty());
}

TEST(SmtpClient, AWrongPasswordFailsAndNothingIsDelivered) {
  TempFolder folder;
  testing_smtp::LoopbackSmtpServer server((folder.path / "ca.pem").string(), "reports@game.test", "s3cret");
  platform::SmtpClient client;
  Sent sent = SendAndDeliver(client, ServerFor(server, "wrong"), {"bugs@game.test", "subject", "body", {}});
  ASSERT_TRUE(sent.completion);
  EXPECT_TRUE(sent.completion->error);
  // Exactly one refusal: the client does not try the rejected password again.
  EXPECT_EQ(server.RefusedLogins(), 1);
  EXPECT_TRUE(server.Mails().empty());
}

TEST(SmtpClient, AMailWithoutServerOrRecipientCompletesAtOnceAsCancelled) {
  platform::SmtpClient client;
  for (const auto& [host, to] : {std::pair<std::string, std::string>{"", "bugs@game.test"}, {"localhost", ""}}) {
    platform::SmtpServer server;
    server.host = host;
    Sent sent;
    client.SendAsync(server, {to, "s", "b", {}}, [&sent](const platform::MailCompletion& c) {
      sent.completion = c;
      ++sent.calls;
    });
    // Neither WaitForPendingSends nor DeliverCompleted was called, so a count of 1 means the
    // callback ran during SendAsync.
    ASSERT_EQ(sent.calls, 1) << "host '" << host << "' to '" << to << "'";
    EXPECT_TRUE(sent.completion->cancelled);
    EXPECT_TRUE(sent.completion->error);
    EXPECT_EQ(client.PendingSends(), 0);
  }
}

TEST(SmtpClient, HeaderValuesLoseLineBreaksAndCarryNonAsciiAsAnEncodedWord) {
  EXPECT_EQ(platform::SmtpClient::HeaderValue("a\r\nb"), "a  b");
  EXPECT_EQ(platform::SmtpClient::HeaderValue("plain"), "plain");
  // The accented letter is two UTF-8 bytes, so the word is six bytes and gives eight Base64
  // characters without padding.
  EXPECT_EQ(platform::SmtpClient::HeaderValue("H\xC3\xA9ros"), "=?UTF-8?B?SMOpcm9z?=");
}

}  // namespace
