// HttpClient: transfers driven by the frame loop, error texts, time-outs and
// the exact bodies of form and bytes posts.
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include "engine/net/http_status.h"
#include "engine/net/url_encode.h"
#include "net/http_test_server.h"
#include "support/temp_dir.h"

namespace {

using net_test::pumpUntil;

// Fixture shared by the client tests: a loopback server, a temporary directory and a world whose
// frames move the transfers. Members are destroyed in reverse order, so the world ends its open
// requests first and only then does the server release held paths and join its thread.
class HttpClientTest : public ::testing::Test {
 protected:
  engine::HttpClient& client() { return world.service<engine::HttpClient>(); }
  // Runs frames of the fixture's world until the request is done or pumpUntil's 10 s bound passes,
  // which is why isDone() is checked again afterwards. A failed ASSERT here leaves only this
  // helper; the calling test carries on.
  void wait(const std::shared_ptr<engine::HttpRequest>& r) {
    pumpUntil(world, [&] { return r->isDone(); });
    ASSERT_TRUE(r->isDone()) << r->url();
  }

  net_test::HttpTestServer server;
  testing_support::TempDir dir;
  // Built from dir.path(), so dir has to stay declared above it.
  engine::World world{{.assetRoot = dir.path(), .dataDir = dir.path()}};
};

TEST_F(HttpClientTest, GetDeliversTheBodyAsTextAndBytes) {
  // The length is given because the bytes contain a NUL: without it the string would end after 4
  // of its 8 bytes.
  const std::string binary("\x89PNG\0\r\n\xff", 8);
  server.answer("/ok", 200, "hello");
  server.answer("/image.png", 200, binary, "image/png");

  auto text = client().get(server.url("/ok"));
  auto image = client().get(server.url("/image.png"));
  EXPECT_FALSE(text->isDone()) << "a request is done only after frames have moved it";
  // Frames move the whole world, so the image may progress or even finish while this waits for the
  // text.
  wait(text);
  wait(image);

  EXPECT_FALSE(text->failed()) << text->error();
  EXPECT_EQ(text->responseCode(), 200);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(text->error(), "");
  // The iterators convert each char to unsigned, so 0x89 compares as 137 even where char is
  // signed.
  EXPECT_EQ(image->bytes(), std::vector<std::uint8_t>(binary.begin(), binary.end()));
  EXPECT_EQ(client().inFlight(), 0u);
}

// An answer past its request's cap fails the request with a log line, with
// or without a declared length; a download has a cap of its own.
TEST_F(HttpClientTest, AnAnswerAboveItsCapFailsTheRequest) {
  // Has to exist before the requests start, so that the line logged when one is stopped is
  // captured.
  engine::LogCapture log(world.log());
  // One byte apart, to pin the limit: exactly kMaxAnswerBytes passes and one more fails.
  const std::string atCap(engine::kMaxAnswerBytes, 'a'), overCap(engine::kMaxAnswerBytes + 1, 'b');
  server.answer("/at-cap", 200, atCap);
  server.answer("/over-cap", 200, overCap);
  // No length is announced here, so the excess can only be noticed while the body is arriving.
  server.answerChunked("/over-cap-chunked", overCap);
  // Twice the default cap, so it gets through only because its request passes kMaxDownloadBytes as
  // a cap of its own.
  server.answerChunked("/picture", std::string(2 * engine::kMaxAnswerBytes, 'p'));
  server.answerChunked("/huge-picture", std::string(engine::kMaxDownloadBytes + 1, 'p'));

  auto fits = client().get(server.url("/at-cap"));
  auto over = client().get(server.url("/over-cap"));
  auto chunked = client().get(server.url("/over-cap-chunked"));
  auto picture = client().get(server.url("/picture"), engine::kMaxDownloadBytes);
  auto hugePicture = client().get(server.url("/huge-picture"), engine::kMaxDownloadBytes);
  for (auto* r : {&fits, &over, &chunked, &picture, &hugePicture}) wait(*r);

  EXPECT_FALSE(fits->failed()) << fits->error();
  EXPECT_EQ(fits->text().size(), atCap.size());
  EXPECT_FALSE(picture->failed()) << picture->error();
  // Going over the cap counts as a network error although the server answered 200, and the part
  // already received is not handed out as text.
  for (auto* r : {&over, &chunked, &hugePicture}) {
    EXPECT_TRUE((*r)->isNetworkError()) << (*r)->url();
    EXPECT_NE((*r)->error().find("the answer is larger than"), std::string::npos) << (*r)->error();
    EXPECT_TRUE((*r)->text().empty());
  }
  // The whole message, with URL and cap, must be logged once, not once for each chunk that arrives
  // too late.
  EXPECT_EQ(log.count("http: " + server.url("/over-cap-chunked") + ": the answer is larger than " +
                      std::to_string(engine::kMaxAnswerBytes) + " bytes; request stopped"),
            1);
}

TEST_F(HttpClientTest, ErrorStatusIsAFailureWithTheStatusLineAndKeepsTheBody) {
  server.answer("/broken", 500, "boom");
  struct Case { const char* path; long code; const char* error; const char* body; };
  // The server has no answer set for /nowhere, so it sends its default 404 with "nothing here".
  // Both cases count as HTTP errors and not as network errors, and the body stays readable after
  // the failure.
  for (const Case& c : {Case{"/nowhere", 404, "HTTP/1.1 404 Not Found", "nothing here"},
                        Case{"/broken", 500, "HTTP/1.1 500 Internal Server Error", "boom"}}) {
    auto r = client().get(server.url(c.path));
    wait(r);
    EXPECT_TRUE(r->failed()) << c.path;
    EXPECT_TRUE(r->isHttpError()) << c.path;
    EXPECT_FALSE(r->isNetworkError()) << c.path;
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_EQ(r->error(), c.error);
    EXPECT_EQ(r->text(), c.body);
  }
}

// The first argument is the raw status line, whose line ending is dropped. A reason sent by the
// server is kept as it is; a missing one is filled in from the code, as HTTP/2 sends none. An
// unknown code such as 499 stays bare, and an empty line is rebuilt as HTTP/1.1 with code and
// reason.
TEST(HttpStatusTextTest, FillsInTheReasonWhenTheServerSentNone) {
  EXPECT_EQ(engine::httpStatusText("HTTP/1.1 404 Not Found\r\n", 404), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(engine::httpStatusText("HTTP/1.1 418 I'm a teapot\r\n", 418), "HTTP/1.1 418 I'm a teapot");
  EXPECT_EQ(engine::httpStatusText("HTTP/2 404\r\n", 404), "HTTP/2 404 Not Found");
  EXPECT_EQ(engine::httpStatusText("HTTP/2 499\r\n", 499), "HTTP/2 499");
  EXPECT_EQ(engine::httpStatusText("", 503), "HTTP/1.1 503 Service Unavailable");
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  // unusedPort() binds a port and closes it again, so nobody is listening there and the connection
  // is refused.
  auto r = client().get("http://127.0.0.1:" + std::to_string(net_test::unusedPort()) + "/x");
  wait(r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  EXPECT_EQ(r->responseCode(), 0);
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
}

TEST_F(HttpClientTest, SilentServerFailsAtTheTotalTimeoutWhileFramesGoOn) {
  server.hold("/silent");  // answers only when the test ends
  // The connection itself succeeds, so the total limit is the one that strikes. At 0.3 s it lies
  // far below pumpUntil's 10 s, so the request ends by its own time-out and not by the test's
  // bound.
  client().setTimeouts({.connectSeconds = 2, .totalSeconds = 0.3});
  auto r = client().get(server.url("/silent"));
  const long before = world.clock().frameCount;
  wait(r);
  // A client that blocked inside frame() would use up the 0.3 s in a frame or two. With
  // pumpUntil's 1 ms sleep between frames, many more than 3 fit.
  EXPECT_GT(world.clock().frameCount - before, 3) << "frames must keep running while the request waits";
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
  // The file really exists, so the empty text below comes from the refused scheme and not from a
  // missing file.
  dir.write("secret.txt", "do not read");
  auto r = client().get("file://" + (dir.path() / "secret.txt").string());
  wait(r);
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_EQ(r->text(), "");
}

// A space becomes a plus, letters, digits and -_.~ stay, and every other byte here becomes a
// percent sign with two upper-case hex digits. Encoding goes byte by byte, so the two UTF-8 bytes
// C3 A9 give %C3%A9.
TEST(UrlEncodeTest, EncodesLikeAFormBody) {
  struct Case { std::string in, out; };
  for (const Case& c : {Case{"a b", "a+b"}, Case{"&=?/+%#", "%26%3D%3F%2F%2B%25%23"},
                        Case{"-_.~AZaz09", "-_.~AZaz09"}, Case{"\xC3\xA9\n", "%C3%A9%0A"},
                        Case{R"({"k":"v"})", "%7B%22k%22%3A%22v%22%7D"}, Case{"", ""}})
    EXPECT_EQ(engine::urlEncode(c.in), c.out) << c.in;
}

TEST_F(HttpClientTest, FormPostEncodesTheTextAndAnEmptyTextSendsNoBody) {
  server.answer("/form", 200, "ok");
  struct Case { std::string text, body; bool hasType; };
  // The text is encoded as one value, so its own & and = are escaped too: "a b&c=d" becomes 11
  // bytes. The empty text must still announce a length of 0, but no content type.
  for (const Case& c : {Case{"a b&c=d", "a+b%26c%3Dd", true}, Case{"", "", false}}) {
    auto r = client().postForm(server.url("/form"), c.text);
    wait(r);
    ASSERT_FALSE(r->failed()) << r->error();
    // Copied out because seen() returns a temporary vector. The last entry is this request, since
    // the server records it before answering.
    const net_test::SeenRequest seen = server.seen().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, c.body) << c.text;
    EXPECT_EQ(seen.contentLength, std::to_string(c.body.size()));
    EXPECT_EQ(seen.hasContentType, c.hasType) << c.text;
    if (c.hasType) {
      EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    }
  }
}

TEST_F(HttpClientTest, BytesPostCarriesExactlyTheBytesWithTheGivenHeaders) {
  server.answer("/raw", 200, R"({"status":1})", "application/json");
  // Holds characters that form encoding would change (space, & and +), then a NUL and 0xff. The
  // explicit length of 16 keeps those last two bytes.
  const std::string bytes("{\"a\":\"b c&d+\"}\0\xff", 16);
  auto r = client().postBytes(server.url("/raw?x=1"), bytes, {{"Content-Type", "application/json"}});
  wait(r);
  ASSERT_FALSE(r->failed()) << r->error();
  EXPECT_EQ(r->text(), R"({"status":1})");
  const net_test::SeenRequest seen = server.seen().back();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.query, "x=1");
  EXPECT_EQ(seen.body, bytes);
  EXPECT_EQ(seen.contentType, "application/json");
}

TEST_F(HttpClientTest, RequestsOpenWhenTheWorldEndsFinishAsNetworkErrors) {
  server.hold("/never");
  // Declared outside the block so that the request can be examined after its world is gone.
  std::shared_ptr<engine::HttpRequest> r;
  {
    testing_support::TempDir otherDir;
    engine::World other{{.assetRoot = otherDir.path(), .dataDir = otherDir.path()}};
    r = other.service<engine::HttpClient>().get(server.url("/never"));
    // One frame gets the transfer going; the held path then keeps it open until the world is
    // destroyed.
    other.frame(1.0f / 60);
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->error().empty());
}

// A world's client hands its libcurl handle to the next one made on the
// thread: a handle given back with an aborted transfer in it serves the next
// client, and two clients alive at once never share one (each would drop
// the other's finished transfers).
TEST_F(HttpClientTest, ClientsOneAfterAnotherAndSideBySideEachFinishTheirOwnRequests) {
  server.hold("/never");
  server.answer("/a", 200, "a");
  server.answer("/b", 200, "b");
  {
    testing_support::TempDir firstDir;
    engine::World first{{.assetRoot = firstDir.path(), .dataDir = firstDir.path()}};
    // Nobody keeps the returned request; what counts is that the transfer is still open when this
    // world ends.
    first.service<engine::HttpClient>().get(server.url("/never"));
    first.frame(1.0f / 60);
  }
  testing_support::TempDir secondDir;
  engine::World second{{.assetRoot = secondDir.path(), .dataDir = secondDir.path()}};
  auto a = second.service<engine::HttpClient>().get(server.url("/a"));
  auto b = client().get(server.url("/b"));
  // pumpUntil drives only the fixture's world, so the condition runs a frame of the second one
  // itself. Both clients thus advance in turn on one thread, where a shared handle would lose one
  // of the answers.
  pumpUntil(world, [&] {
    second.frame(1.0f / 60);
    return a->isDone() && b->isDone();
  });
  ASSERT_TRUE(a->isDone() && b->isDone());
  EXPECT_EQ(a->text(), "a") << a->error();
  EXPECT_EQ(b->text(), "b") << b->error();
  EXPECT_EQ(second.service<engine::HttpClient>().inFlight(), 0u);
}

// An offline world starts no transfer: a get and a post each fail as a
// network error in the next frame, and the server hears nothing, even from a
// request still unsent when the world ends.
TEST_F(HttpClientTest, AnOfflineWorldSendsNothingAndFailsEachRequestAtTheNextFrame) {
  // A working answer is set, so a request that did go out would succeed and show up in the checks
  // below.
  server.answer("/ok", 200, "hello");
  std::shared_ptr<engine::HttpRequest> get, post, last;
  {
    testing_support::TempDir offlineDir;
    engine::World offline{{.assetRoot = offlineDir.path(), .dataDir = offlineDir.path(), .offline = true}};
    auto& http = offline.service<engine::HttpClient>();
    get = http.get(server.url("/ok"));
    post = http.postForm(server.url("/ok"), "a=1");
    EXPECT_FALSE(get->isDone()) << "done in a frame, as a refused connection is";
    EXPECT_EQ(http.inFlight(), 2u);
    offline.frame(1.0f / 60);
    // Made after the last frame, so only the end of the world can finish it.
    last = http.get(server.url("/ok"));
  }
  for (const auto& r : {get, post, last}) {
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_NE(r->error().find("offline"), std::string::npos) << r->error();
  }
  // The server records a request on arrival, before it answers, so even an abandoned one would be
  // listed here.
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
