#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <optional>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "tests/support/LoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpResult;

constexpr std::size_t kCap = 1024;

// Drives the client the way the frame loop does, with a bound so a broken transfer fails the
// test instead of hanging it.
template <class Done>
bool PollUntil(HttpClient& client, Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        client.WaitForActivity(20);
        client.Poll();
    }
    return done();
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        engine::Log::SetEcho(false);
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello world", "text/plain");
        });
        server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
        });
        // No Content-Length: the cap must hold while the body streams in.
        server.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoul(req.get_param_value("n"));
            res.set_chunked_content_provider(
                "text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    std::string piece(std::min<std::size_t>(100, total - offset), 'y');
                    return sink.write(piece.data(), piece.size());
                });
        });
        server.Get(R"(/big/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5 * kCap, 'z'), "text/plain");
        });
        // Many headers, each small enough for the transport, together over the header cap.
        server.Get("/many-headers", [](const httplib::Request&, httplib::Response& res) {
            for (std::size_t i = 0; i * 8000 <= HttpClient::kMaxHeaderBytes; ++i)
                res.set_header("X-Filler-" + std::to_string(i), std::string(8000, 'h'));
            res.set_content("small", "text/plain");
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenBody = req.body;
            seenContentType = req.get_header_value("Content-Type");
            seenAuthorization = req.get_header_value("Authorization");
            res.status = 201;
            res.set_content("created", "text/plain");
        });
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            release.wait();
            res.set_content("late", "text/plain");
        });
        client.SetMaxBodyBytes(kCap);
    }
    ~HttpClientTest() override {
        releaser.set_value();
        engine::Log::SetEcho(true);
    }

    // Declared before the client and the running server so it outlives both.
    std::promise<void> releaser;
    std::shared_future<void> release = releaser.get_future().share();
    std::mutex mutex;
    std::string seenBody, seenContentType, seenAuthorization;

    httplib::Server server;
    testsupport::LoopbackServer running{server};
    HttpClient client;
};

// Issues a GET and polls until it completes.
std::optional<HttpResult> Fetch(HttpClient& client, const std::string& url) {
    std::optional<HttpResult> result;
    client.Get(url, [&](HttpResult r) { result = std::move(r); });
    PollUntil(client, [&] { return result.has_value(); });
    return result;
}

TEST_F(HttpClientTest, AnswersCarryStatusBodyAndHeaders) {
    ASSERT_GT(running.port, 0);
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    for (Case c : {Case{"/hello", 200, "hello world"}, Case{"/gone", 404, "not here"},
                   Case{"/moved", 200, "hello world"}}) {
        SCOPED_TRACE(c.path);
        auto result = Fetch(client, running.Url(c.path));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->failure, HttpFailure::None);
        EXPECT_FALSE(result->IsNetworkError());
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->IsSuccess(), c.status == 200);
        EXPECT_EQ(result->body, c.body);
        EXPECT_TRUE(result->error.empty());
    }
    // Header lookup ignores case; after a redirect only the final response's headers remain.
    auto moved = Fetch(client, running.Url("/moved"));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->Header("x-reply"), "yes");
    EXPECT_EQ(moved->Header("Location"), "");
}

TEST_F(HttpClientTest, BodyCapRefusesLargerResponses) {
    struct Case {
        const char* path;
        std::size_t size;
        bool refused;
    };
    for (Case c : {Case{"/sized", kCap, false}, Case{"/sized", kCap + 1, true}, Case{"/chunked", kCap, false},
                   Case{"/chunked", kCap + 1, true}, Case{"/chunked", 50 * kCap, true},
                   Case{"/many-headers", 0, true}}) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.size));
        auto result = Fetch(client, running.Url(std::string(c.path) + "?n=" + std::to_string(c.size)));
        ASSERT_TRUE(result.has_value());
        if (c.refused) {
            EXPECT_EQ(result->failure, HttpFailure::TooLarge);
            EXPECT_TRUE(result->IsNetworkError());
            EXPECT_EQ(result->status, 0);
            EXPECT_TRUE(result->body.empty());
            EXPECT_FALSE(result->error.empty());
        } else {
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->body.size(), c.size);
        }
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    std::string body = "{\"text\":\"caf\xC3\xA9 \\\"quoted\\\"\\n\"}";
    body.push_back('\0');  // bodies are bytes, not C strings
    body += "tail";
    std::optional<HttpResult> result;
    client.Post(running.Url("/echo"), body, "application/json", {{"Authorization", "Bearer t0ken"}},
                [&](HttpResult r) { result = std::move(r); });
    ASSERT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->status, 201);
    EXPECT_EQ(result->body, "created");
    std::lock_guard lock(mutex);
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenContentType, "application/json");
    EXPECT_EQ(seenAuthorization, "Bearer t0ken");
}

TEST_F(HttpClientTest, CompletionsArriveOnlyInsidePoll) {
    bool insidePoll = false;
    int delivered = 0;
    int deliveredOutside = 0;
    auto count = [&](HttpResult) {
        ++delivered;
        if (!insidePoll) ++deliveredOutside;
    };
    client.Get(running.Url("/hello"), count);
    client.Post(running.Url("/echo"), "x", "text/plain", count);
    client.Get("file:///etc/hostname", count);  // fails before any byte moves, still waits for Poll
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(client.PendingCount(), 3);
    for (int i = 0; i < 2000 && delivered < 3; ++i) {
        client.WaitForActivity(20);
        EXPECT_EQ(deliveredOutside, 0);  // nothing arrives while waiting
        insidePoll = true;
        client.Poll();
        insidePoll = false;
    }
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(deliveredOutside, 0);
    EXPECT_EQ(client.PendingCount(), 0);
}

TEST_F(HttpClientTest, RequestStartedFromCallbackCompletesInALaterPoll) {
    int polls = 0;
    int firstAt = -1, secondAt = -1;
    client.Get(running.Url("/hello"), [&](HttpResult) {
        firstAt = polls;
        client.Get(running.Url("/gone"), [&](HttpResult r) {
            EXPECT_EQ(r.status, 404);
            secondAt = polls;
        });
        client.Poll();  // a nested Poll from a callback does nothing
    });
    for (int i = 0; i < 2000 && secondAt < 0; ++i) {
        client.WaitForActivity(20);
        ++polls;
        client.Poll();
    }
    ASSERT_GE(firstAt, 0);
    EXPECT_GT(secondAt, firstAt);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    bool heldCalled = false;
    auto held = client.Get(running.Url("/hold"), [&](HttpResult) { heldCalled = true; });
    client.Poll();
    EXPECT_TRUE(client.IsPending(held));
    EXPECT_TRUE(client.Cancel(held));
    EXPECT_FALSE(client.IsPending(held));
    EXPECT_FALSE(client.Cancel(held));
    releaser.set_value();
    releaser = std::promise<void>();  // the destructor releases a fresh one

    auto after = Fetch(client, running.Url("/hello"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->status, 200);
    EXPECT_FALSE(heldCalled);

    // A request finished and delivered is no longer pending and cannot be cancelled.
    std::optional<HttpResult> done;
    auto handle = client.Get(running.Url("/hello"), [&](HttpResult r) { done = std::move(r); });
    ASSERT_TRUE(PollUntil(client, [&] { return done.has_value(); }));
    EXPECT_FALSE(client.Cancel(handle));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingRequests) {
    bool called = false;
    {
        HttpClient local;
        local.Get(running.Url("/hold"), [&](HttpResult) { called = true; });    // in flight
        local.Get("file:///etc/hostname", [&](HttpResult) { called = true; });  // finished, not delivered
        local.WaitForActivity(0);
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, RefusalLogNamesOnlySchemeAndHost) {
    engine::LogCapture log;
    std::optional<HttpResult> result;
    client.Get(running.Url("/big/services/T0AAAAAAA/B0BBBBBBB/SECRETSECRETSECRETSECRET?token=QUERYSECRET"),
               {{"Authorization", "Bearer HEADERSECRET"}}, [&](HttpResult r) { result = std::move(r); });
    ASSERT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->failure, HttpFailure::TooLarge);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "http://127.0.0.1:" + std::to_string(running.port)));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("SECRET"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("services"), std::string::npos) << entry.text;
    }
}

// The cases that never reach a server: each is a network error, delivered from Poll.
TEST(HttpClientFailures, UnusableRequestsAreNetworkErrors) {
    engine::Log::SetEcho(false);
    // A bound socket that never listens refuses connections on its port.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    struct Case {
        std::string url;
        engine::HttpHeaders headers;
    };
    std::vector<Case> cases = {
        {refused, {}},
        {"file:///etc/hostname", {}},
        {"ftp://127.0.0.1/", {}},
        {"", {}},
        {"http://[::1", {}},
        {std::string("http://127.0.0.1/\0x", 19), {}},
        {refused, {{"X-Evil", "a\r\nInjected: yes"}}},
        {refused, {{"Bad Name", "v"}}},
        {refused, {{"", "v"}}},
    };
    HttpClient client;
    std::vector<std::optional<HttpResult>> results(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        client.Get(cases[i].url, cases[i].headers,
                   [&results, i](HttpResult r) { results[i] = std::move(r); });
    }
    for (const auto& r : results)
        EXPECT_FALSE(r.has_value());
    ASSERT_TRUE(PollUntil(client, [&] {
        return std::all_of(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
    }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i]->failure, HttpFailure::Network);
        EXPECT_EQ(results[i]->status, 0);
        EXPECT_FALSE(results[i]->error.empty());
        EXPECT_FALSE(results[i]->IsSuccess());
    }
    close(fd);
    engine::Log::SetEcho(true);
}

TEST(HttpClientFailures, DescribeUrlKeepsOnlySchemeAndHost) {
    struct Case {
        const char* url;
        const char* expected;
    };
    for (Case c : {
             Case{"https://hooks.example.com/services/T0/B0/TOKEN", "https://hooks.example.com"},
             Case{"http://user:pass@example.com:8080/a/b?key=secret#frag", "http://example.com:8080"},
             Case{"HTTP://Example.COM/?q=1", "http://Example.COM"},
             Case{"http://[::1]:99/x", "http://[::1]:99"},
             Case{"not an address", "<invalid address>"},
             Case{"", "<invalid address>"},
         }) {
        EXPECT_EQ(HttpClient::DescribeUrl(c.url), c.expected) << c.url;
    }
}

// A server whose certificate no authority signed must be refused, not silently trusted.
TEST(HttpClientReachability, OnlyAnInterfaceOtherThanLoopbackThatIsUpWithAnAddressReaches) {
    using Nic = HttpClient::NetworkInterface;
    const struct {
        const char* label;
        std::vector<Nic> interfaces;
        bool reachable;
    } cases[] = {
        {"nothing listed", {}, false},
        {"loopback only", {{true, true, true}}, false},
        {"a cable pulled out", {{true, true, true}, {false, false, true}}, false},
        {"up without an address yet", {{true, true, true}, {true, false, false}}, false},
        {"up with an address", {{true, true, true}, {false, false, true}, {true, false, true}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpClient::_ReachableThrough(c.interfaces), c.reachable) << c.label;
}

TEST(HttpClientTls, SelfSignedPeerIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    ASN1_TIME_set_string(X509_getm_notBefore(cert), "20000101000000Z");
    ASN1_TIME_set_string(X509_getm_notAfter(cert), "20991231000000Z");
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

    std::optional<HttpResult> result;
    {
        httplib::SSLServer server(cert, key);
        ASSERT_TRUE(server.is_valid());
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
        });
        testsupport::LoopbackServer running(server);
        HttpClient client;
        client.Get("https://127.0.0.1:" + std::to_string(running.port) + "/hello",
                   [&](HttpResult r) { result = std::move(r); });
        ASSERT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    EXPECT_EQ(result->failure, HttpFailure::Network);
    EXPECT_EQ(result->status, 0);
    EXPECT_NE(result->error.find("certificate"), std::string::npos) << result->error;
}

}  // namespace

// The game's shared client is polled by the frame loop: its answers arrive inside a frame.
TEST_F(HttpClientTest, SharedClientCompletesInsideFrames) {
    ASSERT_GT(running.port, 0);
    engine::Runtime::Reset();
    HttpClient& shared = HttpClient::Shared();
    std::optional<HttpResult> result;
    shared.Get(running.Url("/hello"), [&](HttpResult r) { result = std::move(r); });
    for (int i = 0; i < 500 && !result; ++i) {
        shared.WaitForActivity(20);
        EXPECT_FALSE(result.has_value());
        engine::Runtime::Step(1.0f / 60.0f);
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "hello world");
    engine::Runtime::Reset();
}
