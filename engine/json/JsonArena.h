#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::json::detail {

// The memory of one tree: nodes, member and element arrays, and texts are carved out of large
// blocks and freed all at once, so parsing a document costs a few allocations instead of one per
// node. Counted: each top-level value holding the tree keeps a reference. Main thread only (the
// count is not atomic), like the trees themselves.
class Arena {
public:
    // An arena whose first block holds at least `firstBlock` bytes.
    static Arena* Create(std::size_t firstBlock);

    void AddRef() { ++_refs; }
    void Release();

    // `bytes` of uninitialised memory aligned for any node; never null (throws std::bad_alloc).
    void* Allocate(std::size_t bytes) {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (static_cast<std::size_t>(_end - _cursor) < bytes) return _Grow(bytes);
        void* p = _cursor;
        _cursor += bytes;
        return p;
    }
    template <class T>
    T* AllocateArray(std::size_t count) {
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }

    // The length of the text a parse built the tree from (0 for a tree built in code).
    std::size_t SourceBytes() const { return _sourceBytes; }
    void SetSourceBytes(std::size_t bytes) { _sourceBytes = bytes; }

    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

private:
    static constexpr std::size_t kAlign = 8;
    struct Block {
        Block* next;
        std::size_t size;
    };

    Arena() = default;
    ~Arena();
    void* _Grow(std::size_t bytes);
    void _AddBlock(std::size_t bytes);

    Block* _blocks = nullptr;
    char* _cursor = nullptr;
    char* _end = nullptr;
    std::size_t _nextBlock = 0;
    std::size_t _sourceBytes = 0;
    std::uint32_t _refs = 1;
};

}  // namespace engine::json::detail
