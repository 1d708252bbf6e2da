/*
 * Loads pictures as textures for a path or web address and keeps the results for later requests. A
 * request is answered at once from the shared map cachedTextures, or else runs as a coroutine on a
 * host component: first the disk copy named by the hash of the address, then a download or a local
 * file. Bytes pass through a size check and the decoder before they count as a texture. A good
 * result goes into the map, a decoded https download is also written to disk, and the callback is
 * called last, with null when nothing usable came. Without a host no load can run, so the callback
 * gets null straight away.
 */
#include "data/IO.h"

#include <array>
#include <cstring>
#include <system_error>
#include <vector>

#include "data/RoutineHost.h"
#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Storage.h"

// _LoadTexture adds entries and _ResetForTests empties the map. Entries are shared pointers, so a
// caller that holds a texture keeps it alive after its entry is gone.
std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>> IO::cachedTextures;

namespace {

engine::Ref<engine::Component> gTestHost;
std::function<std::string(const std::string&)> gDownloadRewrite;

// The regular routine host comes first; the test host is used only while there is none.
engine::Component* Host() {
    if (engine::Component* host = RoutineHost::Get()) return host;
    return gTestHost.Get();
}

// A whole file, or nothing when it is missing, unreadable or larger than an image may be.
std::optional<std::string> ReadCapped(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // The size is checked before reading, so a huge file is refused without being pulled into
    // memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > IO::kMaxImageBytes) return std::nullopt;
    std::string bytes;
    if (engine::ReadWholeFile(path, bytes) != engine::ReadStatus::Ok) return std::nullopt;
    // Checked again on the bytes really read, because the file can grow between the size query and
    // the read.
    if (bytes.size() > IO::kMaxImageBytes) return std::nullopt;
    return bytes;
}

// Null stands for both empty input and a failed decode, so callers need one test only. The size
// limit on the bytes is the caller's job; the limit on the side length is handed to the codec
// here.
std::shared_ptr<const engine::Texture> Decode(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    auto decoded = engine::ImageCodec::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), IO::kMaxImageSide);
    if (!decoded.Ok()) return nullptr;
    return std::make_shared<const engine::Texture>(std::move(decoded.texture));
}

// Used for log text only: a/b.png is shown as a\b.png, while the file access keeps the real path.
std::string BackslashPath(const std::filesystem::path& path) {
    std::string text = path.string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

// SHA-256 (FIPS 180-4).
class Sha256 {
public:
    // Collects bytes in _block and compresses each time 64 are there, so input may arrive in
    // pieces of any length. _length counts bits, not bytes.
    void Update(const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            _block[_used++] = data[i];
            if (_used == 64) {
                _Compress();
                _used = 0;
            }
        }
        _length += static_cast<std::uint64_t>(size) * 8u;
    }

    // Pads the message to a whole number of blocks and reads out the digest. The padding runs
    // through Update and changes the state, so an object gives one digest and cannot be continued
    // afterwards.
    std::array<std::uint8_t, 32> Finish() {
        // Taken before padding, since the Update calls below also add to _length and the trailer
        // must hold the length of the message alone.
        const std::uint64_t length = _length;
        const std::uint8_t pad = 0x80;
        Update(&pad, 1);
        const std::uint8_t zero = 0;
        // Zeros run until 8 bytes are left in the block. A 3-byte message takes the marker byte
        // and 52 zeros to reach 56; a 60-byte one first fills its block, which is compressed, and
        // then needs 56 zeros in the next.
        while (_used != 56)
            Update(&zero, 1);
        std::uint8_t bits[8];
        for (int i = 0; i < 8; ++i)
            bits[i] = static_cast<std::uint8_t>(length >> (56 - 8 * i));
        Update(bits, 8);
        std::array<std::uint8_t, 32> out{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[4 * i + j] = static_cast<std::uint8_t>(_h[i] >> (24 - 8 * j));
        return out;
    }

private:
    static std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void _Compress() {
        static constexpr std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        std::uint32_t w[64];
        // Words are assembled by shifts, high byte first, so the result does not depend on the
        // byte order of the machine.
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t{_block[4 * i]} << 24) | (std::uint32_t{_block[4 * i + 1]} << 16) |
                   (std::uint32_t{_block[4 * i + 2]} << 8) | std::uint32_t{_block[4 * i + 3]};
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4], f = _h[5], g = _h[6], h = _h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + s1 + ch + k[i] + w[i];
            const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + maj;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        _h[0] += a;
        _h[1] += b;
        _h[2] += c;
        _h[3] += d;
        _h[4] += e;
        _h[5] += f;
        _h[6] += g;
        _h[7] += h;
    }

    std::uint32_t _h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t _block[64] = {};
    std::size_t _used = 0;
    std::uint64_t _length = 0;
};

// Shared by the waiting coroutine and the HTTP callback, so whichever ends last still finds it
// alive.
struct PendingDownload {
    bool done = false;
    engine::HttpResult result;
};

}  // namespace

std::string IO::_Sha256Hex(std::string_view text) {
    Sha256 sha;
    sha.Update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : sha.Finish()) {
        // High half first: byte 0xAF gives "af". The 32 bytes always make 64 characters.
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 15]);
    }
    return hex;
}

std::filesystem::path IO::CachePath(std::string_view url) {
    const std::filesystem::path& dataDir = engine::Storage::DataDir();
    // An empty path tells _LoadTexture to leave the disk cache alone, for reading and for writing.
    if (dataDir.empty()) return {};
    return dataDir / std::filesystem::path(kCacheFolder) / (_Sha256Hex(url) + ".png");
}

void IO::TryGetTextureFromPath(const std::string& path, Callback callback) {
    // The key is the exact string, so two spellings of one address are two entries. Requests for
    // the same path made while its first load is still running miss here and start loads of their
    // own.
    if (auto it = cachedTextures.find(path); it != cachedTextures.end()) {
        if (callback) callback(it->second);
        return;
    }
    engine::Component* host = Host();
    if (host == nullptr) {
        engine::Log::Warning("IO: no loader host is running; a texture load was skipped");
        if (callback) callback(nullptr);
        return;
    }
    host->StartCoroutine(_LoadTexture(path, std::move(callback)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
engine::Routine IO::_LoadTexture(std::string url, Callback callback) {
    const std::filesystem::path cacheFile = CachePath(url);
    std::shared_ptr<const engine::Texture> texture;
    if (!cacheFile.empty()) {
        // A cache file that no longer decodes is treated as missing and fetched again.
        if (auto bytes = ReadCapped(cacheFile)) texture = Decode(*bytes);
    }
    const bool fromDisk = texture != nullptr;
    std::string downloaded;
    if (!texture) {
        // Text with "://" in it is downloaded; anything else is opened as a local file.
        if (url.find("://") != std::string::npos) {
            auto pending = std::make_shared<PendingDownload>();
            const std::string fetchUrl = gDownloadRewrite ? gDownloadRewrite(url) : url;
            engine::HttpClient::Shared().Get(fetchUrl, [pending](engine::HttpResult result) {
                // The result is stored before done is set, because the wait below goes on as soon
                // as done is true.
                pending->result = std::move(result);
                pending->done = true;
            });
            // Built as a named value first: GCC 12 mishandles a lambda temporary inside co_await.
            engine::Wait answered = engine::WaitUntil([pending] { return pending->done; });
            co_await std::move(answered);
            // Only a 2xx answer counts: an error page is not a picture to keep.
            if (pending->result.IsSuccess() && pending->result.body.size() <= kMaxImageBytes) {
                texture = Decode(pending->result.body);
                // The body is moved only after decoding has read it. A filled `downloaded`
                // therefore means bytes that did decode, which is what the save below relies on.
                if (texture) downloaded = std::move(pending->result.body);
            }
        } else if (auto bytes = ReadCapped(url)) {
            texture = Decode(*bytes);
        }
    }
    if (texture) {
        // A load that finishes second keeps the first one's texture in the cache.
        cachedTextures.try_emplace(url, texture);
        // The scheme is tested on the address that was asked for, not on the rewritten one, so an
        // https address served through the test rewrite is still saved.
        if (!fromDisk && !downloaded.empty() && url.starts_with("https://") && !cacheFile.empty()) {
            SaveData(cacheFile,
                     std::span(reinterpret_cast<const std::uint8_t*>(downloaded.data()), downloaded.size()));
        }
    }
    if (callback) callback(texture);
}

bool IO::SaveData(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::string error;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // A folder that could not be created skips the write, and its message takes the place of the
    // write error in the log. A path without a parent leaves `ec` clear and goes straight to the
    // write.
    if (ec) {
        error = ec.message();
    } else if (engine::WriteFileAtomic(
                   path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), nullptr,
                   &error)) {
        engine::Log::Info("Saved Data to: " + BackslashPath(path));
        return true;
    }
    engine::Log::Warning("Failed To Save Data to: " + BackslashPath(path));
    engine::Log::Warning("Error: " + error);
    return false;
}

void IO::_SetHostForTests(engine::Component* host) {
    gTestHost = host;
}

void IO::_SetDownloadRewriteForTests(std::function<std::string(const std::string&)> rewrite) {
    gDownloadRewrite = std::move(rewrite);
}

void IO::_ResetForTests() {
    cachedTextures.clear();
    gTestHost = nullptr;
    gDownloadRewrite = nullptr;
}
