/*
 * Keeps the installed loop and hands it out only while that loop reports it is running.
 */
#include "platform/EventLoop.h"

namespace platform {

namespace {
EventLoop* installedLoop = nullptr;
} // namespace

void setEventLoop(EventLoop* loop)
{
    installedLoop = loop;
}

EventLoop* applicationLoop()
{
    return installedLoop && installedLoop->Running() ? installedLoop : nullptr;
}

} // namespace platform
