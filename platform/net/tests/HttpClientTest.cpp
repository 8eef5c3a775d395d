// The libcurl client against a loopback server: headers and bodies as sent, redirects followed
// (credentials to the requested host only, never down to http), bodies bounded, statuses of 400
// and above as failures, a peer that never answers timed out, foreign schemes refused.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/tests/LoopbackHttpServer.h"

namespace {

using nettest::LoopbackHttpServer;
using nettest::Request;
using nettest::Response;

// Sends one request and waits until the client has none in flight, so the tests read a finished
// operation. The 20 second wait lies well above the longest time-out used here, 5 seconds, which
// leaves a request that times out room to end.
std::shared_ptr<platform::HttpOperation> Finish(platform::HttpRequest request) {
  platform::CurlHttpClient& client = platform::Http::StandIn();
  auto operation = client.Send(std::move(request));
  EXPECT_TRUE(client.WaitIdle(20000));
  EXPECT_TRUE(operation->isDone());
  return operation;
}

TEST(HttpClient, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
  engine::Runtime rt;
  LoopbackHttpServer server([](const Request& r) {
    return Response{201, {{"Content-Type", "text/plain"}}, r.method == "POST" ? "posted:" + r.body : "got", false};
  });
  // The braces fill method, URL, headers, body and time-out in declaration order; the body limit
  // keeps its default.
  auto get = Finish({"GET", server.base() + "/a?b=c", {{"apikey", "k"}, {"Accept", "application/json"}}, "", 5});
  EXPECT_TRUE(get->succeeded());
  EXPECT_EQ(get->status(), 201);
  EXPECT_EQ(get->body(), "got");
  EXPECT_EQ(get->error(), "");
  // The body holds the two UTF-8 bytes of "é", which shows that it travels byte for byte in both
  // directions.
  auto post = Finish({"POST", server.base() + "/p", {{"Content-Type", "application/json"}}, "{\"x\":\"\xc3\xa9\"}", 5});
  EXPECT_EQ(post->body(), "posted:{\"x\":\"\xc3\xa9\"}");
  const std::vector<Request> seen = server.requests();
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/a?b=c");
  EXPECT_EQ(seen[0].headers.at("apikey"), "k");
  // Sent as "Accept" but looked up in lower case, since the server stores header names that way;
  // at() throws when the header is missing, which fails the test.
  EXPECT_EQ(seen[0].headers.at("accept"), "application/json");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].headers.at("content-type"), "application/json");
}

TEST(HttpClient, FollowsRedirectsAndCountsTheFinalStatus) {
  engine::Runtime rt;
  LoopbackHttpServer server([](const Request& r) {
    // The relative Location has to be resolved against the address just requested, here to the
    // same server's /new.
    if (r.target == "/old") return Response{302, {{"Location", "/new"}}, "", false};
    if (r.target == "/new") return Response{200, {}, "moved here", false};
    if (r.target == "/elsewhere") return Response{301, {{"Location", "file:///etc/passwd"}}, "", false};
    return Response{404, {}, "missing", false};
  });
  auto moved = Finish({"GET", server.base() + "/old", {}, "", 5});
  EXPECT_TRUE(moved->succeeded());
  EXPECT_EQ(moved->body(), "moved here");
  auto missing = Finish({"GET", server.base() + "/nothing", {}, "", 5});
  EXPECT_FALSE(missing->succeeded());
  EXPECT_EQ(missing->status(), 404);
  // The error carries the protocol and the number only, although the server also writes a reason
  // phrase behind them.
  EXPECT_EQ(missing->error(), "HTTP/1.1 404");
  // A redirect to a local file is not followed.
  auto foreign = Finish({"GET", server.base() + "/elsewhere", {}, "", 5});
  EXPECT_FALSE(foreign->succeeded());
  // Only the presence of an error is checked, so its wording may change freely.
  EXPECT_NE(foreign->error(), "");
}

// The credential headers go only to the host the request named; a redirect to another host (here
// another port of the loopback address) gets the other headers alone, and keeps them off for the
// rest of the chain even when it leads back.
TEST(HttpClient, CredentialsGoOnlyToTheRequestedHost) {
  engine::Runtime rt;
  // The two servers refer to each other, but a port is known only after construction. The first
  // handler therefore captures this string by reference, and it is filled in once `home` exists,
  // before any request is sent. It is declared first so that it outlives both server threads.
  std::string homeBase;
  LoopbackHttpServer elsewhere([&homeBase](const Request& r) {
    if (r.target == "/back") return Response{302, {{"Location", homeBase + "/landed"}}, "", false};
    return Response{200, {}, "elsewhere", false};
  });
  LoopbackHttpServer home([&](const Request& r) {
    if (r.target == "/same") return Response{302, {{"Location", "/landed"}}, "", false};
    if (r.target == "/away") return Response{302, {{"Location", elsewhere.base() + "/landed"}}, "", false};
    if (r.target == "/round") return Response{307, {{"Location", elsewhere.base() + "/back"}}, "", false};
    return Response{200, {}, "home", false};
  });
  homeBase = home.base();
  const std::vector<std::pair<std::string, std::string>> headers = {
      {"apikey", "k"}, {"Authorization", "Bearer k"}, {"Accept", "application/json"}};
  // The counts are requests per server, redirects included. For /round, home gets /round,
  // elsewhere gets /back, then home gets /landed: two at home, one elsewhere.
  const struct Case {
    const char* target;
    const char* body;
    std::size_t homeRequests;
    std::size_t elsewhereRequests;
  } cases[] = {{"/same", "home", 2, 0}, {"/away", "elsewhere", 1, 1}, {"/round", "home", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The servers record across all cases, so these counts mark where the current one begins:
    // /away starts with two requests already at home, which makes its first one atHome[2].
    const std::size_t homeBefore = home.requestCount(), elsewhereBefore = elsewhere.requestCount();
    auto op = Finish({"GET", home.base() + c.target, headers, "", 5});
    ASSERT_TRUE(op->succeeded()) << op->error();
    EXPECT_EQ(op->body(), c.body);
    const std::vector<Request> atHome = home.requests(), away = elsewhere.requests();
    ASSERT_EQ(atHome.size() - homeBefore, c.homeRequests);
    ASSERT_EQ(away.size() - elsewhereBefore, c.elsewhereRequests);
    // The first request carries them, and so does a redirect on the same host.
    EXPECT_EQ(atHome[homeBefore].headers.count("apikey"), 1u);
    // Without a visit elsewhere the last request at home is the target of the same-host redirect,
    // and it must still carry the key.
    if (c.elsewhereRequests == 0) {
      EXPECT_EQ(atHome.back().headers.count("apikey"), 1u);
    }
    // Checks every request the other server got in this case; Accept must survive, which tells
    // dropping the credentials from dropping all headers.
    for (std::size_t i = elsewhereBefore; i < away.size(); ++i) {
      EXPECT_EQ(away[i].headers.count("apikey"), 0u);
      EXPECT_EQ(away[i].headers.count("authorization"), 0u);
      EXPECT_EQ(away[i].headers.at("accept"), "application/json");
    }
    // Only /round meets both conditions: its last request at home came by way of the other host,
    // so the key must stay off.
    if (c.elsewhereRequests > 0 && c.homeRequests > 1) {
      EXPECT_EQ(atHome.back().headers.count("apikey"), 0u);
    }
  }
}

// Exercises the address rules directly, without a server, so https and foreign hosts can be
// covered too.
TEST(HttpClient, RedirectsAreFollowedOnlyOnTheWebsSchemesAndNeverDownToHttp) {
  const struct Case {
    const char* from;
    const char* to;
    bool followed;
  } cases[] = {
      {"http://a.test/x", "http://b.test/y", true},   {"http://a.test/x", "https://a.test/x", true},
      {"https://a.test/x", "https://b.test/y", true}, {"https://a.test/x", "http://a.test/x", false},
      {"https://a.test/x", "HTTP://a.test/x", false}, {"http://a.test/x", "file:///etc/passwd", false},
      {"https://a.test/x", "ftp://a.test/x", false},  {"http://a.test/x", "not an address", false},
  };
  for (const Case& c : cases) {
    const std::string refusal = platform::RedirectRefusal(c.from, c.to);
    EXPECT_EQ(refusal.empty(), c.followed) << c.from << " -> " << c.to << ": " << refusal;
  }
  // Pairs that a plain text comparison would get wrong: letter case in the host, port 80 written
  // out or implied, and "a.test.evil", which merely begins with the other name.
  const struct Same {
    const char* a;
    const char* b;
    bool same;
  } hosts[] = {{"http://a.test/x", "http://A.TEST/y", true},     {"http://a.test/x", "http://a.test:80/y", true},
               {"http://a.test/x", "http://a.test:81/y", false}, {"http://a.test/x", "https://a.test/x", false},
               {"http://a.test/x", "http://b.test/x", false},    {"http://a.test/x", "http://a.test.evil/x", false}};
  for (const Same& c : hosts) EXPECT_EQ(platform::SameHost(c.a, c.b), c.same) << c.a << " vs " << c.b;
  for (const char* name : {"apikey", "APIKEY", "Authorization", "cookie"}) EXPECT_TRUE(platform::IsCredentialHeader(name));
  EXPECT_FALSE(platform::IsCredentialHeader("Accept"));
}

// An answer's body is bounded: one over the request's limit fails with a clear error and no body;
// one at the limit arrives whole.
TEST(HttpClient, AnAnswerLargerThanItsLimitFailsClearly) {
  engine::Runtime rt;
  LoopbackHttpServer server([](const Request& r) {
    // The path names the body size: "/1001" is answered with 1001 bytes.
    const std::size_t size = std::stoul(r.target.substr(1));
    return Response{200, {}, std::string(size, 'x'), false};
  });
  // 1000 and 1001 against a limit of 1000 pin the boundary. 3 << 20 is 3145728 bytes against
  // 1048576, a body far too large to arrive in one piece, and the empty body must count as a
  // success.
  const struct Case {
    std::size_t size;
    std::size_t limit;
    bool fits;
  } cases[] = {{1000, 1000, true}, {1001, 1000, false}, {3 << 20, 1 << 20, false}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    platform::HttpRequest request{"GET", server.base() + "/" + std::to_string(c.size), {}, "", 5};
    request.maxBodyBytes = c.limit;
    auto op = Finish(request);
    EXPECT_EQ(op->succeeded(), c.fits) << op->error();
    if (c.fits) {
      EXPECT_EQ(op->body().size(), c.size);
    } else {
      // The text names the limit, not the size of the answer, so 1001 bytes against 1000 reports
      // 1000.
      EXPECT_EQ(op->error(), "the answer is larger than " + std::to_string(c.limit) + " bytes");
      EXPECT_TRUE(op->body().empty());
    }
  }
}

TEST(HttpClient, APeerThatNeverAnswersTimesOutAndOtherSchemesAreRefused) {
  engine::Runtime rt;
  // The last field holds the answer back, so the status 200 given here never reaches the client.
  LoopbackHttpServer server([](const Request&) { return Response{200, {}, "", true}; });
  auto silent = Finish({"GET", server.base() + "/slow", {}, "", 1});
  EXPECT_FALSE(silent->succeeded());
  // Connecting succeeded but no response came, hence 0 rather than an HTTP status.
  EXPECT_EQ(silent->status(), 0);
  EXPECT_NE(silent->error().find("timed out"), std::string::npos) << silent->error();
  // The client itself has to refuse this scheme; the empty body shows that nothing of a local file
  // was read.
  auto file = Finish({"GET", "file:///etc/hostname", {}, "", 1});
  EXPECT_FALSE(file->succeeded());
  EXPECT_TRUE(file->body().empty());
}

}  // namespace
