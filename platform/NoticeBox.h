#pragma once

#include "platform/MessageBoxes.h"

#include <cstddef>

// Message boxes for a program that has not loaded its window module, or
// cannot: the one thing such a program has to say on a desktop is that it
// cannot find that module, and the box must not need it. The box's code is a
// small module of its own that needs nothing but the system's Qt Widgets; the
// executable carries its bytes (the build embeds them), so it travels with
// every copy of the executable, and is loaded from memory.
namespace platform {

// The embedded module's bytes, set before main by the executable's own copy.
void setNoticeModule(const unsigned char* bytes, size_t size);
// The module's one entry: shows `text` under `caption` with the error icon
// and returns when the box is closed.
constexpr const char* noticeEntry = "QvShowNotice";
using NoticeEntry = void (*)(const char* caption, const char* text);

// Writes every box to standard error as the headless boxes do and, on a
// desktop, also shows it from the embedded module, in a child process: a Qt
// that cannot reach the display ends the process it runs in. Answers with the
// default button.
class NoticeMessageBoxes : public HeadlessMessageBoxes {
public:
    int show(const AnsiString& text, const AnsiString& caption, int flags) override;
};

} // namespace platform
