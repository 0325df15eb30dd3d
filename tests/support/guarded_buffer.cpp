/*
 * Maps whole pages plus one more, takes access away from that last page, and places the data so
 * that its end touches it.
 */
#include "guarded_buffer.h"

#include <cstring>
#include <new>

namespace qrv::test {

GuardedBuffer::GuardedBuffer(std::size_t size, std::uint8_t fill) : size_(size) {
    const std::size_t page = pages::Size();
    const std::size_t accessible = (size + page - 1) / page * page;
    mappingSize_ = accessible + page;
    mapping_ = static_cast<std::uint8_t*>(pages::Map(mappingSize_));
    if (mapping_ == nullptr) {
        throw std::bad_alloc();
    }
    pages::MakeInaccessible(mapping_ + accessible, page);
    // With 4096-byte pages and size 10, accessible is 4096, so the data starts at offset 4086.
    data_ = mapping_ + accessible - size;
    std::memset(data_, fill, size);
}

GuardedBuffer::GuardedBuffer(std::string_view content) : GuardedBuffer(content.size()) {
    std::memcpy(data_, content.data(), content.size());
}

GuardedBuffer::~GuardedBuffer() {
    pages::Unmap(mapping_, mappingSize_);
}

}  // namespace qrv::test
