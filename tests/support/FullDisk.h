#pragma once

#include "platform/RegularFiles.h"

#include <cstdint>
#include <optional>

// A disk with only `left` bytes of room for the writes of this process while
// the object lives (see platform::SetWriteSpaceForTesting).
class FullDisk {
public:
    explicit FullDisk(uint64_t left = 0) { platform::SetWriteSpaceForTesting(left); }
    ~FullDisk() { platform::SetWriteSpaceForTesting(std::nullopt); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
