#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Timers.h"

// The hosts heard on the local network, each dropped when it stops announcing.
class ServerDiscovery : public engine::Component {
public:
    struct ConnectionInfo {
        std::string ipAddress;
        int port = 0;
        std::string name;
    };
    static inline ServerDiscovery* instance = nullptr;
    // A game lobby lists a handful of hosts; a flood of announcements cannot grow the list.
    static constexpr std::size_t kMaxHosts = 32;
    static constexpr float kAnnouncementLifetime = 3.0f;

    float _timeout = 1.0f;
    // Keyed by address; the value is the record and its expiry time (game seconds).
    std::map<std::string, std::pair<ConnectionInfo, float>> connections;
    std::vector<ConnectionInfo> connectionList;
    // Receives the new list whenever it changes (the lobby window listens).
    std::function<void(const std::vector<ConnectionInfo>&)> onConnectionInfos;

    ServerDiscovery() { instance = this; }
    ~ServerDiscovery() override;

    // An announcement heard from `senderAddress`. The address a host claims is ignored: a host is
    // listed where its packet came from.
    void OnAnnouncement(const std::string& senderAddress, int port, const std::string& name);
    void SetAsClient();
    void SetAsServer() { _StopSweep(); }
    void StopClient() { _StopSweep(); }
    void UpdateConnectionInfos();
    // One sweep: drops the hosts whose expiry time has come.
    void _Sweep();

protected:
    void OnDestroy() override;

private:
    void _StopSweep();
    engine::TimerHandle _sweep;
};
