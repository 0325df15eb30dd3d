#include "core/key_text_store.h"

#include <algorithm>
#include <new>

namespace qrv {

namespace {

// Blocks made for texts beyond what was reserved hold at least this many characters.
constexpr std::size_t kMinimumBlockBytes = 1024;

}  // namespace

// A block's characters follow its header in the same allocation.
struct KeyTextStore::Block {
    Block* previous;
    char* Characters() { return reinterpret_cast<char*>(this + 1); }
};

KeyTextStore::~KeyTextStore() {
    Clear();
}

void KeyTextStore::AddBlockFor(std::size_t length) {
    AddBlock(std::max(length, kMinimumBlockBytes));
}

void KeyTextStore::Clear() {
    while (newest_ != nullptr) {
        Block* const previous = newest_->previous;
        newest_->~Block();
        ::operator delete(newest_);
        newest_ = previous;
    }
    free_ = nullptr;
    end_ = nullptr;
}

void KeyTextStore::AddBlock(std::size_t capacity) {
    void* const memory = ::operator new(sizeof(Block) + capacity);
    newest_ = new (memory) Block{newest_};
    free_ = newest_->Characters();
    end_ = free_ + capacity;
}

}  // namespace qrv
