/*
 * Keeps a list of game hosts heard on the network, one per sender address, each with an expiry
 * time. Announcements add a host or extend its time, and a repeating sweep removes those that have
 * gone quiet. The sweep runs only after SetAsClient, so until then no host expires. Changes
 * rebuild the flat list and pass it to onConnectionInfos, while a plain renewal does not.
 */
#include "multiplayer/ServerDiscovery.h"

#include "engine/core/Time.h"

ServerDiscovery::~ServerDiscovery() {
    if (instance == this) instance = nullptr;
}

void ServerDiscovery::OnDestroy() {
    _StopSweep();
    if (instance == this) instance = nullptr;
}

void ServerDiscovery::OnAnnouncement(const std::string& senderAddress, int port, const std::string& name) {
    // Accepts ports 1 to 65535 only.
    if (senderAddress.empty() || port <= 0 || port > 65535) return;
    float expiry = static_cast<float>(engine::Time::time) + kAnnouncementLifetime;
    auto found = connections.find(senderAddress);
    if (found != connections.end()) {
        bool changed = found->second.first.port != port || found->second.first.name != name;
        found->second = {ConnectionInfo{senderAddress, port, name.substr(0, 64)}, expiry};
        if (changed) UpdateConnectionInfos();
        return;
    }
    // A full table turns away new hosts, but known ones were already renewed above.
    if (connections.size() >= kMaxHosts) return;
    connections.emplace(senderAddress,
                        std::make_pair(ConnectionInfo{senderAddress, port, name.substr(0, 64)}, expiry));
    UpdateConnectionInfos();
}

void ServerDiscovery::SetAsClient() {
    // Prevents a second call from leaving two sweeps running.
    _StopSweep();
    _sweep = engine::Timers::Register(
        _timeout, [this] { _Sweep(); }, true, false, this);
}

void ServerDiscovery::_StopSweep() {
    _sweep.Cancel();
    _sweep = {};
}

void ServerDiscovery::_Sweep() {
    float now = static_cast<float>(engine::Time::time);
    bool removed = false;
    for (auto it = connections.begin(); it != connections.end();) {
        // An entry whose expiry equals the current time is removed as well. erase returns the next
        // entry, so the iterator moves on only in the other branch.
        if (it->second.second <= now) {
            it = connections.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) UpdateConnectionInfos();
}

void ServerDiscovery::UpdateConnectionInfos() {
    connectionList.clear();
    for (const auto& [address, entry] : connections)
        connectionList.push_back(entry.first);
    if (onConnectionInfos) onConnectionInfos(connectionList);
}
