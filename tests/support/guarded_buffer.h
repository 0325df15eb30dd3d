// Buffers that end exactly where accessible memory ends: the byte after the last one lies in a
// page without access, so a read or write one byte too far faults at once, on every build and
// without a sanitizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qrv::test {

class GuardedBuffer {
  public:
    // size bytes (0 allowed: data() then points at the guard page itself), filled with fill.
    explicit GuardedBuffer(std::size_t size, std::uint8_t fill = 0);
    // The bytes of content, at the end of accessible memory.
    explicit GuardedBuffer(std::string_view content);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    std::uint8_t* data() const { return data_; }
    char* text() const { return reinterpret_cast<char*>(data_); }
    std::size_t size() const { return size_; }

  private:
    std::uint8_t* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The memory pages behind GuardedBuffer, one implementation per platform.
namespace pages {
std::size_t Size();
// bytes (a multiple of Size()) of readable and writable memory; null on failure.
void* Map(std::size_t bytes);
void MakeInaccessible(void* page, std::size_t bytes);
void Unmap(void* mapping, std::size_t bytes);
}  // namespace pages

}  // namespace qrv::test
