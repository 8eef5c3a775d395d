/*
 * Plays a mail server on a thread of its own, so a test can send real mail and look at the
 * outcome. The constructor makes the certificates, binds the port and starts Serve, which hands
 * one connection at a time to Converse; that walks through the SMTP commands, switches the session
 * to TLS, checks the login and passes the received text to ParseMime. Finished mails are shared
 * with the test under a mutex, the counters are atomics. The destructor stops the thread before it
 * frees the TLS context.
 */
#pragma once
// A loopback SMTP submission responder for tests: it listens on 127.0.0.1 on a free port, offers
// STARTTLS with a server certificate signed by a certificate authority it makes when it starts
// (the authority's PEM file is what the client is told to trust), takes AUTH PLAIN or LOGIN and
// keeps every mail it receives, with its MIME parts decoded. `badCertificate` serves a
// self-signed certificate instead, which a validating client must refuse.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Base64.h"

namespace testing_smtp {

struct ReceivedPart {
  std::map<std::string, std::string> headers;  // names in lower case
  std::string content;                          // decoded
};

// Envelope, login and content of one mail. The envelope addresses come from the SMTP commands and
// are separate from the From and To headers inside `raw`.
struct ReceivedMail {
  std::string mailFrom;
  std::vector<std::string> recipients;
  std::string authUser;
  std::string authPassword;
  bool overTls = false;
  std::map<std::string, std::string> headers;  // names in lower case
  std::vector<ReceivedPart> parts;
  std::string raw;

  // The file name of each attachment part, in order.
  std::vector<std::string> AttachmentNames() const {
    std::vector<std::string> names;
    for (const ReceivedPart& p : parts) {
      auto it = p.headers.find("content-disposition");
      if (it == p.headers.end()) continue;
      // The 10 used below is the length of this search text. In `attachment; filename="a.txt"` it
      // is found at 12, the name starts at 22 and the closing quote is at 27, which leaves 5
      // characters.
      const std::size_t at = it->second.find("filename=\"");
      if (at == std::string::npos) continue;
      const std::size_t end = it->second.find('"', at + 10);
      names.push_back(it->second.substr(at + 10, end - at - 10));
    }
    return names;
  }
  // The pointer leads into `parts`, so the mail must stay alive while it is used: keep the result
  // of Mails() in a variable first. Null when no part has that name.
  const ReceivedPart* Attachment(const std::string& name) const {
    for (const ReceivedPart& p : parts) {
      auto it = p.headers.find("content-disposition");
      if (it != p.headers.end() && it->second.find("filename=\"" + name + "\"") != std::string::npos) return &p;
    }
    return nullptr;
  }
  // Relies on the sender putting the text before the attachments, as SmtpClient does.
  std::string Body() const { return parts.empty() ? std::string() : parts.front().content; }
};

namespace detail {

inline std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be;
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Header lines (with folded continuations) up to the first blank line; returns the rest.
inline std::string ParseHeaders(const std::string& text, std::map<std::string, std::string>& headers) {
  std::size_t pos = 0;
  std::string last;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    // The last line may lack its line break; it then runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    // This may step past the end of the text, which is why the return checks before it calls
    // substr.
    pos = end + 2;
    if (line.empty()) break;
    if ((line[0] == ' ' || line[0] == '\t') && !last.empty()) {
      // A continuation belongs to the header above it and keeps its leading blank, so a long
      // Content-Type is whole again before its boundary is searched.
      headers[last] += line;
      continue;
    }
    const std::size_t colon = line.find(':');
    // A line without a colon is ignored, and `last` still names the header before it.
    if (colon == std::string::npos) continue;
    last = Lower(line.substr(0, colon));
    std::size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    headers[last] = line.substr(v);
  }
  return pos < text.size() ? text.substr(pos) : std::string();
}

// Undoes base64 only; content with any other encoding, or none, is returned as received.
inline std::string DecodeContent(const std::map<std::string, std::string>& headers, const std::string& content) {
  auto it = headers.find("content-transfer-encoding");
  if (it == headers.end() || Lower(it->second) != "base64") return content;
  // Encoders wrap base64 into lines, so the breaks are taken out before decoding.
  std::string compact;
  for (char c : content)
    if (c != '\r' && c != '\n') compact += c;
  std::vector<std::uint8_t> bytes = engine::Base64::Decode(compact);
  return std::string(bytes.begin(), bytes.end());
}

// Splits the raw mail at its boundary into decoded parts. For the boundary "abc" each part follows
// a line "--abc", and "--abc--" ends the list.
inline void ParseMime(ReceivedMail& mail) {
  const std::string rest = ParseHeaders(mail.raw, mail.headers);
  // Indexing adds an empty entry when the header is absent, so such a mail takes the path without
  // a boundary.
  const std::string type = mail.headers["content-type"];
  const std::size_t b = type.find("boundary=");
  if (b == std::string::npos) {
    // A mail that is not multipart becomes a single part without headers of its own, its text left
    // undecoded.
    mail.parts.push_back({{}, rest});
    return;
  }
  std::string boundary = type.substr(b + 9);
  // The value may be quoted: in "abc" with its quotes the closing one is at 4, so three characters
  // from position 1 remain.
  if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.find('"', 1) - 1);
  const std::string marker = "--" + boundary;
  std::size_t pos = rest.find(marker);
  while (pos != std::string::npos) {
    pos += marker.size();
    if (rest.compare(pos, 2, "--") == 0) break;
    pos += 2;  // CRLF
    // The line break before a marker belongs to the marker, not to the content, so it is part of
    // the search; otherwise each attachment would end with two extra bytes.
    const std::size_t next = rest.find("\r\n" + marker, pos);
    if (next == std::string::npos) break;
    ReceivedPart part;
    const std::string body = ParseHeaders(rest.substr(pos, next - pos), part.headers);
    part.content = DecodeContent(part.headers, body);
    mail.parts.push_back(std::move(part));
    // Skips that line break only, so the next round starts exactly on the marker.
    pos = next + 2;
  }
}

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// The context tells OpenSSL which certificates are subject and issuer while it builds an extension
// from its text form. A text it can't parse throws.
inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("extension");
  X509_add_ext(cert, ext, -1);
  // X509_add_ext stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
}

// Makes a certificate valid for a day. Without an issuer it is self-signed: its own name becomes
// the issuer's and its own key signs.
inline CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                               bool authority, long serial) {
  CertPtr cert(X509_new(), &X509_free);
  // Versions count from zero, so 2 means X.509 v3, the version that has extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour in the past keeps a small clock difference from making the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  // Must follow the naming above, because a self-signed certificate copies its own subject here.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (authority) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  }
  // Signing comes last: the signature covers the fields set above, and a later change would break
  // it.
  X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
  return cert;
}

}  // namespace detail

class LoopbackSmtpServer {
 public:
  // `caFilePath`: where the authority's certificate is written (the client trusts it).
  LoopbackSmtpServer(std::string caFilePath, std::string user, std::string password, bool badCertificate = false)
      : caFile_(std::move(caFilePath)), user_(std::move(user)), password_(std::move(password)) {
    // Comes before the sockets and the thread, since Serve needs the TLS context and a failure
    // here should throw while no thread is running.
    MakeCertificates(badCertificate);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0)
      throw std::runtime_error("loopback SMTP: cannot listen");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Last step of the constructor; the port is known and listening by now, so a client may
    // connect at once.
    thread_ = std::thread([this] { Serve(); });
  }
  // Setting the flag and shutting the listener down get the thread out of accept. The join also
  // waits for a conversation in progress, which ends when its client quits or disconnects. Only
  // then may the TLS context go.
  ~LoopbackSmtpServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (thread_.joinable()) thread_.join();
    if (ctx_) SSL_CTX_free(ctx_);
    std::remove(caFile_.c_str());
  }
  LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
  LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

  int port() const { return port_; }
  const std::string& caFile() const { return caFile_; }
  // Hands out a copy, so the test reads it without holding the lock.
  std::vector<ReceivedMail> Mails() const {
    std::lock_guard lock(mutex_);
    return mails_;
  }
  int RefusedLogins() const { return refusedLogins_; }
  int Connections() const { return connections_; }

 private:
  // One client connection. While `ssl` is null, bytes go over the plain socket; from STARTTLS on,
  // the same two methods use TLS, so Converse need not tell them apart.
  struct Session {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string buffer;
    bool Send(const std::string& text) {
      if (ssl) return SSL_write(ssl, text.data(), static_cast<int>(text.size())) > 0;
      return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // One read may bring half a line or several, so the remainder stays in `buffer` for the next
    // call. If "a\r\nb" arrives, "a" is returned and "b" waits for its line break. False means the
    // peer closed or the read failed.
    bool ReadLine(std::string& line) {
      for (;;) {
        const std::size_t end = buffer.find("\r\n");
        if (end != std::string::npos) {
          line = buffer.substr(0, end);
          buffer.erase(0, end + 2);
          return true;
        }
        char chunk[4096];
        const long n = ssl ? SSL_read(ssl, chunk, sizeof chunk) : read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
      }
    }
  };

  void MakeCertificates(bool badCertificate) {
    detail::KeyPtr caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    detail::KeyPtr serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    detail::CertPtr ca = detail::MakeCertificate(caKey.get(), "Loopback Test Authority", nullptr, nullptr, true, 1);
    // Both variants carry the same names and differ only in the signer. The bad one signs itself,
    // so it does not chain to the authority in the PEM file and a refusal can only come from the
    // missing trust.
    detail::CertPtr server =
        badCertificate ? detail::MakeCertificate(serverKey.get(), "localhost", nullptr, nullptr, false, 2)
                       : detail::MakeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), false, 2);
    FILE* file = std::fopen(caFile_.c_str(), "w");
    if (!file) throw std::runtime_error("loopback SMTP: cannot write the authority");
    // Only the authority's certificate is written; its private key stays in memory and is gone
    // when this method returns.
    PEM_write_X509(file, ca.get());
    std::fclose(file);
    ctx_ = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to certificate and key, so the smart pointers may
    // release theirs at the end.
    SSL_CTX_use_certificate(ctx_, server.get());
    SSL_CTX_use_PrivateKey(ctx_, serverKey.get());
  }

  void Serve() {
    while (!stopping_) {
      const int fd = accept(listener_, nullptr, nullptr);
      // accept also fails once the destructor has shut the listener down, and that ends the
      // thread.
      if (fd < 0) return;
      ++connections_;
      Session session;
      session.fd = fd;
      Converse(session);
      if (session.ssl) {
        // The TLS object goes first, while its socket is still open; it does not own the
        // descriptor, which is closed separately.
        SSL_shutdown(session.ssl);
        SSL_free(session.ssl);
      }
      close(fd);
    }
  }

  // Answers commands until QUIT, a disconnect or a failed handshake. `mail` gathers the TLS state,
  // login and envelope as they come, so that DATA can store them together with the text.
  void Converse(Session& s) {
    ReceivedMail mail;
    bool authenticated = false;
    std::string line;
    if (!s.Send("220 localhost ESMTP loopback\r\n")) return;
    while (s.ReadLine(line)) {
      // A command without arguments has no space, and then the whole line is the verb.
      const std::string verb = detail::Lower(line.substr(0, line.find(' ')));
      if (verb == "ehlo" || verb == "helo") {
        // AUTH is offered only inside TLS, so the client has to greet again after the handshake to
        // learn of it.
        s.Send(s.ssl ? "250-localhost\r\n250 AUTH PLAIN LOGIN\r\n" : "250-localhost\r\n250 STARTTLS\r\n");
      } else if (verb == "starttls" && !s.ssl) {
        s.Send("220 Go ahead\r\n");
        s.ssl = SSL_new(ctx_);
        SSL_set_fd(s.ssl, s.fd);
        // Bytes read before the handshake are plain text and must not be taken for commands that
        // came through TLS.
        s.buffer.clear();
        if (SSL_accept(s.ssl) <= 0) return;  // the client refused the certificate
        mail.overTls = true;
      } else if (verb == "auth") {
        if (!s.ssl) {
          s.Send("530 Must issue a STARTTLS command first\r\n");
          continue;
        }
        authenticated = Authenticate(s, line, mail);
        // Counted before the answer: the client's failure may reach the test before this thread runs on.
        if (!authenticated) ++refusedLogins_;
        s.Send(authenticated ? "235 Authentication successful\r\n" : "535 Authentication failed\r\n");
      } else if (verb == "mail") {
        // A mail can't begin before a successful login, which in turn needs TLS.
        if (!authenticated) {
          s.Send("530 Authentication required\r\n");
          continue;
        }
        mail.mailFrom = Angle(line);
        s.Send("250 OK\r\n");
      } else if (verb == "rcpt") {
        mail.recipients.push_back(Angle(line));
        s.Send("250 OK\r\n");
      } else if (verb == "data") {
        s.Send("354 End data with <CR><LF>.<CR><LF>\r\n");
        // The text ends at a line holding a single dot. Senders double a leading dot to tell it
        // apart, so "..x" is stored as ".x"; ReadLine strips the line breaks and they are put back
        // here.
        std::string data;
        while (s.ReadLine(line) && line != ".") data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
        mail.raw = data;
        detail::ParseMime(mail);
        {
          std::lock_guard lock(mutex_);
          // Stored before the answer below, so a test whose send has succeeded finds the mail in
          // Mails().
          mails_.push_back(mail);
        }
        s.Send("250 OK queued\r\n");
      } else if (verb == "quit") {
        s.Send("221 Bye\r\n");
        return;
      } else {
        // Other commands, such as NOOP, are simply accepted.
        s.Send("250 OK\r\n");
      }
    }
  }

  // Checks a PLAIN or LOGIN login against the expected account. The credentials as received are
  // noted in `mail` even when they don't match; an unknown mechanism or a broken exchange is a
  // refusal.
  bool Authenticate(Session& s, const std::string& line, ReceivedMail& mail) {
    // "AUTH " is five characters. "AUTH PLAIN abcd" leaves "PLAIN abcd", which splits into the
    // mechanism and an initial response.
    std::string mechanism = line.size() > 5 ? line.substr(5) : std::string();
    std::string initial;
    if (const std::size_t space = mechanism.find(' '); space != std::string::npos) {
      initial = mechanism.substr(space + 1);
      mechanism = mechanism.substr(0, space);
    }
    mechanism = detail::Lower(mechanism);
    if (mechanism == "plain") {
      // The client may send its data along with the command; if it did not, an empty challenge
      // asks for it.
      if (initial.empty() && (!s.Send("334 \r\n") || !s.ReadLine(initial))) return false;
      const std::string decoded = engine::Base64::DecodeToString(initial);
      // The decoded text is an identity, a zero byte, the user, a zero byte and the password. With
      // no identity and the user "user" the zeros are at 0 and 5, so the user is the four
      // characters from 1 and the password starts at 6.
      const std::size_t first = decoded.find('\0');
      const std::size_t second = decoded.find('\0', first + 1);
      if (first == std::string::npos || second == std::string::npos) return false;
      mail.authUser = decoded.substr(first + 1, second - first - 1);
      mail.authPassword = decoded.substr(second + 1);
    } else if (mechanism == "login") {
      std::string user, password;
      if (initial.empty() && (!s.Send("334 VXNlcm5hbWU6\r\n") || !s.ReadLine(initial))) return false;
      // LOGIN takes user and password in separate answers, each base64 on its own line.
      if (!s.Send("334 UGFzc3dvcmQ6\r\n") || !s.ReadLine(password)) return false;
      mail.authUser = engine::Base64::DecodeToString(initial);
      mail.authPassword = engine::Base64::DecodeToString(password);
    } else {
      return false;
    }
    return mail.authUser == user_ && mail.authPassword == password_;
  }

  static std::string Angle(const std::string& line) {
    const std::size_t open = line.find('<');
    const std::size_t close = line.find('>', open);
    return open == std::string::npos || close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
  }

  std::string caFile_;
  std::string user_;
  std::string password_;
  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  // Written by the destructor and read by the server thread, hence atomic.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  // Guards `mails_` alone; mutable so that the const Mails() can lock it.
  mutable std::mutex mutex_;
  std::vector<ReceivedMail> mails_;
  std::atomic<int> refusedLogins_{0};
  std::atomic<int> connections_{0};
};

}  // namespace testing_smtp
