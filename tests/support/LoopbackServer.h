#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace testsupport {

// Runs a server on an ephemeral loopback port in its own thread for one test. Routes are set on the
// server before this is constructed; the destructor stops the server and joins the thread.
class LoopbackServer {
public:
    explicit LoopbackServer(httplib::Server& server) : _server(server) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port > 0) _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        if (!_thread.joinable()) return;
        // stop() is a no-op until the accept loop runs, so wait for it first.
        while (!_server.is_running())
            std::this_thread::yield();
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = -1;

private:
    httplib::Server& _server;
    std::thread _thread;
};

}  // namespace testsupport
