/*
 * Tries the address rule and the download client against a scripted server on 127.0.0.1. Each
 * client test gives the server its replies, fetches them through a Client, and compares the body
 * or the kind of error that comes back. Replies must be set before the request, since a path
 * without one is answered with 404.
 */
#include "app/net/http.hpp"
#include "tests/app/net/scripted_http_server.hpp"

#include <gtest/gtest.h>

namespace vantrel::net {
namespace {

using namespace std::chrono_literals;

TEST(NetUrls, OnlyLoopbackMayUsePlainHttp) {
    struct Case {
        const char* url;
        bool ok;
    };
    // https passes for a host that isn't loopback, plain http doesn't. 127.0.0.1.example.org
    // begins like the loopback address but is a name under example.org, so comparing only the
    // start of the host would let it through.
    for (const Case& c : {Case{"https://example.org/updates", true}, Case{"http://127.0.0.1:8080/x", true},
                          Case{"http://localhost/x", true}, Case{"http://[::1]:9/x", true},
                          Case{"http://example.org/x", false}, Case{"http://127.0.0.1.example.org/x", false},
                          Case{"ftp://127.0.0.1/x", false}, Case{"file:///etc/passwd", false},
                          Case{"not a url", false}}) {
        EXPECT_EQ(check_url(c.url).has_value(), c.ok) << c.url;
    }
}

TEST(NetClient, ReadsBodyWithLengthAndUserAgent) {
    test_support::ScriptedHttpServer server;
    server.set("/a", {.body = "hello"});
    Client client;
    std::optional<std::uint64_t> announced;
    std::string body;
    auto ok = client.get(server.url("/a"), 100, [&](auto length) { announced = length; },
                         [&](std::string_view piece) {
                             body += piece;
                             return true;
                         });
    ASSERT_TRUE(ok) << ok.error().full();
    EXPECT_EQ(body, "hello");
    // An optional without a value is unequal to 5, so this also fails if the length callback never
    // ran.
    EXPECT_EQ(announced, 5u);
    EXPECT_EQ(server.last_user_agent(), "VANTReL/1.1.1");
}

TEST(NetClient, FailuresCarryTheirKind) {
    test_support::ScriptedHttpServer server;
    server.set("/big", {.body = std::string(1000, 'x')});
    // Without Content-Length the limit can only be kept by counting the bytes as they arrive.
    server.set("/big-unannounced", {.body = std::string(1000, 'x'), .announce_length = false});
    // Announces 3 + 10 = 13 bytes, sends 3 and closes.
    server.set("/short", {.body = "abc", .announced_extra = 10});
    server.set("/stall", {.body = std::string(100, 'x'), .stall_after = 10});
    Client client({.connect_timeout = 2s, .stall_timeout = 500ms});
    struct Case {
        std::string path;
        std::string_view kind;
    };
    for (const Case& c : {Case{"/missing", kRequestFailed}, Case{"/big", kBodyFailed},
                          Case{"/big-unannounced", kBodyFailed}, Case{"/short", kBodyFailed},
                          Case{"/stall", kBodyFailed}}) {
        // The limit of 100 is a tenth of the big bodies. The /stall body is exactly 100 bytes, so
        // it fails for its silence and not for its size.
        auto r = client.get_bytes(server.url(c.path), 100);
        ASSERT_FALSE(r) << c.path;
        EXPECT_EQ(r.error().kind(), c.kind) << c.path << ": " << r.error().full();
    }
    EXPECT_EQ(client.get_bytes(server.url("/stall"), 100).error().message(), "nothing arrived for 500 ms");
    auto refused = client.get_bytes("http://example.invalid/x", 100);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), kRequestFailed);
}

// A large download on a slow link takes longer than any fixed time-out would allow; only a
// line that stops moving fails.
TEST(NetClient, SlowButSteadyDownloadsFinish) {
    test_support::ScriptedHttpServer server;
    const std::string body(40, 's');
    server.set("/slow", {.body = body, .trickle = 100ms});
    // 40 bytes with 100 ms before each take at least 4 s. Every pause is a tenth of the stall
    // limit, so only a limit on the whole transfer could end this download.
    Client client({.connect_timeout = 2s, .stall_timeout = 1s});
    const auto started = std::chrono::steady_clock::now();
    auto r = client.get_bytes(server.url("/slow"), 100);
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_EQ(*r, body);
    // The whole transfer outlasted the stall limit several times over.
    EXPECT_GT(std::chrono::steady_clock::now() - started, 3s);
}

}  // namespace
}  // namespace vantrel::net
