#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Why a request produced no usable response. A response with any HTTP status (404, 500...) is
// not a failure here: the status says how the server answered.
enum class HttpFailure {
    None,
    Network,   // no answer: refused, unresolved, TLS rejected, bad address, unsupported scheme
    Timeout,   // connecting or the whole transfer took longer than allowed
    TooLarge,  // the body (or the header block) went over the client's cap
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    // Transport's own description of the failure; empty when failure is None.
    std::string error;
    // HTTP status of the final response; 0 when failure is not None.
    int status = 0;
    std::string body;
    // Headers of the final response (after redirects), in arrival order, names as sent.
    HttpHeaders headers;

    bool IsNetworkError() const { return failure != HttpFailure::None; }
    // An answer arrived and its status is 2xx.
    bool IsSuccess() const { return failure == HttpFailure::None && status >= 200 && status < 300; }
    // First header with this name (case-insensitive); empty when absent.
    std::string_view Header(std::string_view name) const;
};

using HttpCallback = std::function<void(HttpResult result)>;

struct HttpRequestHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

// Asynchronous HTTP client. Requests are started at once but only ever complete inside Poll(),
// which the frame loop calls once per frame on the main thread, so callbacks never run on
// another thread or from within Get/Post. TLS peers are always verified; only http and https
// are allowed (also across redirects). Logged addresses carry only scheme and host: queries,
// paths (webhook tokens live there), credentials and headers never reach the log.
class HttpClient {
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u * 1024u * 1024u;
    static constexpr std::size_t kMaxHeaderBytes = 256u * 1024u;
    static constexpr long kDefaultConnectTimeoutMs = 10'000;
    static constexpr long kDefaultTotalTimeoutMs = 30'000;

    // The client the game uses; polled by the frame loop.
    static HttpClient& Shared();

    HttpClient();
    // Pending requests are dropped without their callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestHandle Get(std::string_view url, HttpCallback callback);
    HttpRequestHandle Get(std::string_view url, const HttpHeaders& headers, HttpCallback callback);
    // An empty contentType sends no Content-Type header.
    HttpRequestHandle Post(std::string_view url, std::string body, std::string_view contentType,
                           HttpCallback callback);
    HttpRequestHandle Post(std::string_view url, std::string body, std::string_view contentType,
                           const HttpHeaders& headers, HttpCallback callback);

    // Drops a pending request; its callback is never called. False when it was not pending
    // (finished, cancelled, or unknown).
    bool Cancel(HttpRequestHandle handle);
    bool IsPending(HttpRequestHandle handle) const;
    int PendingCount() const { return static_cast<int>(_requests.size()); }

    // Moves transfers on without blocking and delivers the completed ones. Callbacks may start
    // or cancel requests; a request started from a callback completes in a later Poll.
    void Poll();

    // Blocks until a transfer has something to do or timeoutMs passes. For tests and headless
    // tools that drive Poll in a loop; the frame loop never waits here.
    void WaitForActivity(int timeoutMs);

    // Settings for requests started afterwards. A timeout of 0 means no limit.
    void SetMaxBodyBytes(std::size_t bytes) { _maxBodyBytes = bytes; }
    std::size_t MaxBodyBytes() const { return _maxBodyBytes; }
    void SetTimeouts(long connectMs, long totalMs);

    // "scheme://host[:port]" of an address, the only part of it that is safe to log.
    static std::string DescribeUrl(std::string_view url);

    // False when the machine has no way out at all: no interface but loopback that is up and has
    // an address. Asks the system, not the network, so it is cheap and never waits; true does not
    // promise that a server answers.
    static bool IsNetworkReachable();

    // One interface as the system lists it, for the reachability rule.
    struct NetworkInterface {
        bool up = false;
        bool loopback = false;
        // Holds an IPv4 or IPv6 address.
        bool hasAddress = false;
    };
    static bool _ReachableThrough(const std::vector<NetworkInterface>& interfaces);

private:
    struct Request;

    static std::size_t _WriteBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t _WriteHeader(char* data, std::size_t size, std::size_t count, void* user);
    HttpRequestHandle _Start(const char* method, std::string_view url, const HttpHeaders& headers,
                             std::string_view contentType, std::string* body, HttpCallback callback);
    void _Finish(Request& request, int curlCode);
    void _Release(Request& request);

    void* _multi = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<Request>> _requests;
    std::vector<std::uint64_t> _finished;
    std::uint64_t _nextId = 1;
    bool _polling = false;
    std::size_t _maxBodyBytes = kDefaultMaxBodyBytes;
    long _connectTimeoutMs = kDefaultConnectTimeoutMs;
    long _totalTimeoutMs = kDefaultTotalTimeoutMs;
};

}  // namespace engine
