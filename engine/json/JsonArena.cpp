#include "engine/json/JsonArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace engine::json::detail {

namespace {
constexpr std::size_t kHeader = 16;  // a Block, rounded up to keep the payload aligned
constexpr std::size_t kSmallestBlock = 256;
constexpr std::size_t kLargestGrowth = std::size_t{8} << 20;
}  // namespace

Arena* Arena::Create(std::size_t firstBlock) {
    Arena* arena = new Arena();
    arena->_AddBlock(std::max(firstBlock, kSmallestBlock));
    return arena;
}

void Arena::Release() {
    if (--_refs == 0) delete this;
}

Arena::~Arena() {
    while (_blocks) {
        Block* next = _blocks->next;
        std::free(_blocks);
        _blocks = next;
    }
}

void Arena::_AddBlock(std::size_t bytes) {
    static_assert(sizeof(Block) <= kHeader);
    void* memory = std::malloc(kHeader + bytes);
    if (!memory) throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    block->next = _blocks;
    block->size = bytes;
    _blocks = block;
    _cursor = static_cast<char*>(memory) + kHeader;
    _end = _cursor + bytes;
    // Each block doubles the last, up to a ceiling, so a tree that keeps growing makes few blocks.
    _nextBlock = std::min(std::max(bytes, kSmallestBlock) * 2, kLargestGrowth);
}

void* Arena::_Grow(std::size_t bytes) {
    _AddBlock(std::max(bytes, _nextBlock));
    void* p = _cursor;
    _cursor += bytes;
    return p;
}

}  // namespace engine::json::detail
