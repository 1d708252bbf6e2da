/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. _Start builds a
 * Request, keeps it in _requests under its id and adds its easy handle to the multi handle;
 * libcurl then fills the result through the two write callbacks. Poll drives the transfers, lets
 * _Finish turn each libcurl code into an HttpResult, and delivers by id from _finished. A request
 * that could not be built takes the same road, so its caller also hears of it through the
 * callback. Cancel and the destructor release requests without calling back.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Runtime.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {

namespace {

bool _EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must match first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 0x7f can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view _Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A header line built from these can neither split into two lines nor change its name.
bool _IsSafeHeader(std::string_view name, std::string_view value) {
    if (name.empty()) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // Refuses control characters, spaces, DEL, non-ASCII bytes and the colon that would end
        // the name early.
        if (u <= ' ' || u >= 0x7f || c == ':') return false;
    }
    for (char c : value) {
        // A null counts too: the line goes to libcurl as a C string and would be cut there.
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// libcurl's global setup has to precede its other calls; the once flag lets several clients be
// constructed with a single setup.
void _GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The view points into this result's headers, so it must not outlive them.
std::string_view HttpResult::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (_EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

// Lives on the heap at a fixed address, because libcurl keeps raw pointers to it and to its
// buffers until _Release.
struct HttpClient::Request {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    const char* method = "GET";
    std::string url;
    std::string postBody;
    HttpCallback callback;
    HttpResult result;
    // Copied at the start, so a later SetMaxBodyBytes leaves running requests alone.
    std::size_t maxBodyBytes = 0;
    // Summed over all responses of the request; a redirect clears the headers but not this count.
    std::size_t headerBytes = 0;
    // Tells _Finish that a callback stopped the transfer over size, which libcurl's own code would
    // not show.
    bool tooLarge = false;
    // Set when the request could not even be built; it fails at the next Poll.
    std::string setupError;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t HttpClient::_WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    size_t bytes = size * count;
    // Compares with the room left rather than adding, so nothing can overflow; the min keeps the
    // subtraction from wrapping. With a cap of 100 and 90 bytes stored, 10 more fit and 11 abort.
    if (bytes > request.maxBodyBytes - std::min(request.maxBodyBytes, request.result.body.size())) {
        request.tooLarge = true;
        return 0;  // aborts the transfer
    }
    request.result.body.append(data, bytes);
    return bytes;
}

// libcurl calls this once per header line, line ending included. Returning fewer bytes than given
// aborts the transfer.
size_t HttpClient::_WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    size_t bytes = size * count;
    request.headerBytes += bytes;
    if (request.headerBytes > HttpClient::kMaxHeaderBytes) {
        request.tooLarge = true;
        return 0;
    }
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new response begins (redirect, 100 Continue): only the final one's headers count.
        request.result.headers.clear();
        return bytes;
    }
    auto colon = line.find(':');
    // The blank line that closes a header block has no colon; it is accepted and dropped.
    if (colon == std::string_view::npos) return bytes;
    // Splits at the first colon only, so a value may hold colons itself, as a Location address
    // does.
    request.result.headers.emplace_back(std::string(_Trim(line.substr(0, colon))),
                                        std::string(_Trim(line.substr(colon + 1))));
    return bytes;
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    // The shared client is driven by the frame loop, so completions arrive at the start of a frame.
    static const bool attached = [] {
        // Runs at the first call only, since attached is static; client is static too, so the
        // lambda needs no capture.
        Runtime::FrameStarted().Add([] { client.Poll(); });
        return true;
    }();
    (void)attached;
    return client;
}

HttpClient::HttpClient() {
    _GlobalInit();
    // If this yields null the client still accepts requests, and each one fails at the next Poll.
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handles must leave the multi handle before it is cleaned up below.
    for (auto& [id, request] : _requests)
        _Release(*request);
    _requests.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpClient::SetTimeouts(long connectMs, long totalMs) {
    // Negative values become 0. _Start reads both limits, so requests already running keep theirs.
    _connectTimeoutMs = std::max(0L, connectMs);
    _totalTimeoutMs = std::max(0L, totalMs);
}

HttpRequestHandle HttpClient::Get(std::string_view url, HttpCallback callback) {
    return _Start("GET", url, {}, {}, nullptr, std::move(callback));
}

HttpRequestHandle HttpClient::Get(std::string_view url, const HttpHeaders& headers, HttpCallback callback) {
    return _Start("GET", url, headers, {}, nullptr, std::move(callback));
}

HttpRequestHandle HttpClient::Post(std::string_view url, std::string body, std::string_view contentType,
                                   HttpCallback callback) {
    // The body goes by pointer so that an empty one still differs from none: the request stays a
    // POST.
    return _Start("POST", url, {}, contentType, &body, std::move(callback));
}

HttpRequestHandle HttpClient::Post(std::string_view url, std::string body, std::string_view contentType,
                                   const HttpHeaders& headers, HttpCallback callback) {
    return _Start("POST", url, headers, contentType, &body, std::move(callback));
}

// Returns a valid handle even on failure: the reason goes into setupError and the id into
// _finished.
HttpRequestHandle HttpClient::_Start(const char* method, std::string_view url, const HttpHeaders& headers,
                                     std::string_view contentType, std::string* body, HttpCallback callback) {
    auto request = std::make_unique<Request>();
    Request& r = *request;
    // Counting starts at 1, so 0 stays free for an invalid handle, and an id is not handed out
    // again after its request ends.
    r.id = _nextId++;
    r.method = method;
    r.url = std::string(url);
    r.callback = std::move(callback);
    r.maxBodyBytes = _maxBodyBytes;
    if (body) r.postBody = std::move(*body);

    HttpHeaders all = headers;
    if (!contentType.empty()) all.emplace_back("Content-Type", std::string(contentType));
    for (const auto& [name, value] : all) {
        if (!_IsSafeHeader(name, value)) {
            r.setupError = "invalid request header";
            break;
        }
        // "Name:" would remove a header; "Name;" is how an empty one is sent.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // The append copies the text and returns null on failure, leaving the old list intact;
        // headerList is replaced only on success so _Release can still free it.
        curl_slist* next = curl_slist_append(r.headerList, line.c_str());
        if (!next) {
            r.setupError = "out of memory";
            break;
        }
        r.headerList = next;
    }
    // c_str() below would end at the null, and a shorter address than the one given would be
    // requested.
    if (r.url.find('\0') != std::string::npos) r.setupError = "invalid address";
    if (!_multi) r.setupError = "HTTP client could not start";

    if (r.setupError.empty()) {
        r.easy = curl_easy_init();
        if (!r.easy) r.setupError = "HTTP client could not start";
    }
    if (r.setupError.empty()) {
        CURL* e = r.easy;
        // Lets Poll get from a finished easy handle back to its Request.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
        // Keeps libcurl from using signals, which are shared by the whole process, for its
        // timeouts.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // A sixth redirect ends the transfer with an error, reported as HttpFailure::Network.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host asked for, besides the chain
        // check above.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, _connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, _totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "mudfront");
        // Refuses up front when the server announces a longer body; the write callback catches
        // bodies of unannounced length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, _WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, _WriteHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
        if (r.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headerList);
        // Tests the pointer, not the text, which has already been moved into postBody.
        if (body) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // With an explicit size the body may contain null bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody.size()));
            // libcurl does not copy these bytes, so postBody must stay unchanged until the
            // transfer is over.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.postBody.data());
        }
        if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
            // Freed and cleared here so that _Release does not try to remove a handle the multi
            // handle never took.
            curl_easy_cleanup(e);
            r.easy = nullptr;
            r.setupError = "HTTP client could not start";
        }
    }
    if (!r.setupError.empty()) {
        r.result.failure = HttpFailure::Network;
        r.result.error = r.setupError;
        // Only queued, not delivered: the callback must not run before the caller has its handle.
        _finished.push_back(r.id);
    }
    HttpRequestHandle handle{r.id};
    _requests.emplace(r.id, std::move(request));
    return handle;
}

// Can be called twice, as cleared pointers are skipped. The easy handle goes first because it
// still refers to the header list.
void HttpClient::_Release(Request& request) {
    if (request.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), request.easy);
        curl_easy_cleanup(request.easy);
        request.easy = nullptr;
    }
    if (request.headerList) {
        curl_slist_free_all(request.headerList);
        request.headerList = nullptr;
    }
}

void HttpClient::_Finish(Request& r, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    HttpResult& result = r.result;
    // CURLE_OK means an answer arrived in full; a 404 lands here too and keeps its body.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
    } else {
        result.status = 0;
        // Part of a response may have arrived before the failure; it is dropped so a failed result
        // carries no half-filled data.
        result.body.clear();
        result.headers.clear();
        // An announced length over the cap gives CURLE_FILESIZE_EXCEEDED; a stop by our callbacks
        // gives a general write error, so the flag decides.
        if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.failure = HttpFailure::TooLarge;
            result.error = "response larger than " + std::to_string(r.maxBodyBytes) + " bytes";
            Log::Warning(std::string("HTTP ") + r.method + " " + DescribeUrl(r.url) +
                         " refused: response larger than " + std::to_string(r.maxBodyBytes) + " bytes");
        } else {
            result.failure = code == CURLE_OPERATION_TIMEDOUT ? HttpFailure::Timeout : HttpFailure::Network;
            // libcurl may leave the buffer empty; the general text for the code then stands in.
            result.error = r.errorBuffer[0] ? std::string(r.errorBuffer) : curl_easy_strerror(code);
        }
    }
    // Last, since the status is read from the easy handle and the error text may come from its
    // buffer.
    _Release(r);
}

void HttpClient::Poll() {
    // A callback that calls Poll returns here at once, so deliveries do not nest.
    if (_polling) return;
    _polling = true;
    if (_multi) {
        auto* multi = static_cast<CURLM*>(_multi);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Request* request = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            if (!request) continue;
            CURLcode code = message->data.result;  // read before the handle goes away
            // Frees the easy handle but not the Request, which _requests still owns; its id can
            // therefore be read afterwards.
            _Finish(*request, code);
            _finished.push_back(request->id);
        }
    }
    // Callbacks may start or cancel requests: deliver from a snapshot and look each one up again.
    std::vector<std::uint64_t> ready;
    // Ids queued by callbacks from here on go into the emptied _finished and wait for the next
    // Poll.
    ready.swap(_finished);
    for (std::uint64_t id : ready) {
        auto it = _requests.find(id);
        // An earlier callback of this round cancelled the request.
        if (it == _requests.end()) continue;
        std::unique_ptr<Request> request = std::move(it->second);
        // Erased before the callback runs, so inside it the request is no longer pending, and new
        // requests may change the map freely.
        _requests.erase(it);
        if (request->callback) request->callback(std::move(request->result));
    }
    _polling = false;
}

void HttpClient::WaitForActivity(int timeoutMs) {
    // Finished requests have no socket that could end the wait, so the caller should go straight
    // on to Poll.
    if (!_multi || !_finished.empty()) return;
    int events = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, std::max(0, timeoutMs), &events);
}

bool HttpClient::Cancel(HttpRequestHandle handle) {
    auto it = _requests.find(handle.id);
    if (it == _requests.end()) return false;
    _Release(*it->second);
    // The id may still stand in _finished; Poll finds no request for it and passes over it.
    _requests.erase(it);
    return true;
}

bool HttpClient::IsPending(HttpRequestHandle handle) const {
    // A finished transfer counts as pending until Poll takes it out for delivery.
    return _requests.count(handle.id) != 0;
}

std::string HttpClient::DescribeUrl(std::string_view url) {
    std::string text(url);
    if (text.find('\0') != std::string::npos) return "<invalid address>";
    CURLU* parsed = curl_url();
    if (!parsed) return "<invalid address>";
    std::string description = "<invalid address>";
    // The flag accepts schemes libcurl cannot transfer, so an address refused for its scheme can
    // still be described.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            description = std::string(scheme) + "://";
            if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) description += host;
            // Succeeds only when the address spells out a port: one with port 8443, a user and a
            // path keeps just scheme, host and ":8443".
            if (curl_url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK) {
                description += ":";
                description += port;
            }
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return description;
}

bool HttpClient::_ReachableThrough(const std::vector<NetworkInterface>& interfaces) {
    // One entry must meet all three conditions: a loopback with an address beside a network card
    // without one gives false.
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const NetworkInterface& nic) { return nic.up && !nic.loopback && nic.hasAddress; });
}

bool HttpClient::IsNetworkReachable() {
    ifaddrs* list = nullptr;
    // Without the list there is nothing to say no with: let requests try and fail on their own.
    if (getifaddrs(&list) != 0) return true;
    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // The system lists an interface once per address, and an entry may have none; one IPv4 or
        // IPv6 entry is enough for the rule.
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational; an
        // unplugged card can have the first alone.
        interfaces.push_back({(entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0,
                              (entry->ifa_flags & IFF_LOOPBACK) != 0,
                              family == AF_INET || family == AF_INET6});
    }
    freeifaddrs(list);
    return _ReachableThrough(interfaces);
}

}  // namespace engine
