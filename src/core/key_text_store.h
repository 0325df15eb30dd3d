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

    // Room for length characters, valid until Clear, in a block that has at least room
    // characters from there on (room >= length), so that a caller may write past its text into
    // space that later texts take.
    char* Allocate(std::size_t length, std::size_t room) {
        if (static_cast<std::size_t>(end_ - free_) < room) {
            AddBlockFor(room);
        }
        char* const text = free_;
        free_ += length;
        return text;
    }
    char* Allocate(std::size_t length) { return Allocate(length, length); }
    // Releases every block.
    void Clear();

  private:
    struct Block;
    void AddBlock(std::size_t capacity);
    void AddBlockFor(std::size_t length);

    Block* newest_ = nullptr;  // each block links to the one before it
    char* free_ = nullptr;     // first unused character of the newest block
    char* end_ = nullptr;      // end of the newest block
};

}  // namespace qrv
