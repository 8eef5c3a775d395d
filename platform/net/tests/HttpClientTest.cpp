// The libcurl client against a loopback server: headers and bodies as sent, redirects followed,
// statuses of 400 and above as failures, a peer that never answers timed out, foreign schemes
// refused.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/tests/LoopbackHttpServer.h"

namespace {

using nettest::LoopbackHttpServer;
using nettest::Request;
using nettest::Response;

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
  auto get = Finish({"GET", server.base() + "/a?b=c", {{"apikey", "k"}, {"Accept", "application/json"}}, "", 5});
  EXPECT_TRUE(get->succeeded());
  EXPECT_EQ(get->status(), 201);
  EXPECT_EQ(get->body(), "got");
  EXPECT_EQ(get->error(), "");
  auto post = Finish({"POST", server.base() + "/p", {{"Content-Type", "application/json"}}, "{\"x\":\"\xc3\xa9\"}", 5});
  EXPECT_EQ(post->body(), "posted:{\"x\":\"\xc3\xa9\"}");
  const std::vector<Request> seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/a?b=c");
  EXPECT_EQ(seen[0].headers.at("apikey"), "k");
  EXPECT_EQ(seen[0].headers.at("accept"), "application/json");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].headers.at("content-type"), "application/json");
}

TEST(HttpClient, FollowsRedirectsAndCountsTheFinalStatus) {
  engine::Runtime rt;
  LoopbackHttpServer server([](const Request& r) {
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
  EXPECT_EQ(missing->error(), "HTTP/1.1 404");
  // A redirect to a local file is not followed.
  auto foreign = Finish({"GET", server.base() + "/elsewhere", {}, "", 5});
  EXPECT_FALSE(foreign->succeeded());
  EXPECT_NE(foreign->error(), "");
}

TEST(HttpClient, APeerThatNeverAnswersTimesOutAndOtherSchemesAreRefused) {
  engine::Runtime rt;
  LoopbackHttpServer server([](const Request&) { return Response{200, {}, "", true}; });
  auto silent = Finish({"GET", server.base() + "/slow", {}, "", 1});
  EXPECT_FALSE(silent->succeeded());
  EXPECT_EQ(silent->status(), 0);
  EXPECT_NE(silent->error().find("timed out"), std::string::npos) << silent->error();
  auto file = Finish({"GET", "file:///etc/hostname", {}, "", 1});
  EXPECT_FALSE(file->succeeded());
  EXPECT_TRUE(file->body().empty());
}

}  // namespace
