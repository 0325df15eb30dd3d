// Storage for the key texts of a limit table: characters copied into blocks that never move, so a
// view of a stored text stays valid until the store is cleared or destroyed.
#pragma once

#include <cstddef>

namespace qrv {

class KeyTextStore {
  public:
    KeyTextStore() = default;
    ~KeyTextStore();
    KeyTextStore(const KeyTextStore&) = delete;
    KeyTextStore& operator=(const KeyTextStore&) = delete;

    // Makes room for bytes more characters, so that they need no further allocation.
    void Reserve(std::size_t bytes);
    // Room for length characters, valid until Clear.
    char* Allocate(std::size_t length);
    // Releases every block.
    void Clear();

  private:
    struct Block;
    void AddBlock(std::size_t capacity);

    Block* newest_ = nullptr;  // each block links to the one before it
    char* free_ = nullptr;     // first unused character of the newest block
    char* end_ = nullptr;      // end of the newest block
};

}  // namespace qrv
