#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Multiplayer {

// Carries envelope texts between the two players of a session. The game attaches none; tests join
// two message layers with a LoopbackTransport.
class Transport {
public:
    // Called with the sending peer's id and the text as it arrived.
    using Receiver = std::function<void(const std::string& senderId, std::string_view text)>;

    virtual ~Transport() = default;
    virtual void Send(std::string_view text) = 0;
    void SetReceiver(Receiver receiver) { _receiver = std::move(receiver); }

protected:
    void _Deliver(const std::string& senderId, std::string_view text) const {
        if (_receiver) _receiver(senderId, text);
    }

private:
    Receiver _receiver;
};

// One end of an in-process pair: what one end sends, the other receives at once, tagged with the
// sending end's id.
class LoopbackTransport : public Transport {
public:
    explicit LoopbackTransport(std::string ownId) : _ownId(std::move(ownId)) {}
    static void Connect(LoopbackTransport& a, LoopbackTransport& b) {
        a._peer = &b;
        b._peer = &a;
    }
    void Send(std::string_view text) override {
        if (_peer != nullptr) _peer->_Deliver(_ownId, text);
    }
    // Delivers `text` as though `senderId` had sent it (a stranger on the same link).
    void Inject(const std::string& senderId, std::string_view text) const { _Deliver(senderId, text); }

private:
    std::string _ownId;
    LoopbackTransport* _peer = nullptr;
};

}  // namespace Multiplayer
