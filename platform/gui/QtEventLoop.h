#pragma once

#include "platform/EventLoop.h"

namespace platform {

// The event loop of Qt's application object, for setEventLoop: it runs while
// that object exists.
EventLoop& QtEventLoop();

} // namespace platform
