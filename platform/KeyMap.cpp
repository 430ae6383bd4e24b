/*
 * Keeps held-key flags for codes 0 to 255, which SetKeyDown changes and KeyIsDown reads.
 */
#include "platform/KeyMap.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

std::array<bool, 256> heldKeys {};

} // namespace

bool KeyIsDown(int vk)
{
    return vk >= 0 && vk < 256 && heldKeys[static_cast<size_t>(vk)];
}

void SetKeyDown(int vk, bool down)
{
    // Code 0 is never set, so it always reads as released.
    if (vk > 0 && vk < 256) heldKeys[static_cast<size_t>(vk)] = down;
}

void ReleaseAllKeys()
{
    heldKeys.fill(false);
}

} // namespace platform
