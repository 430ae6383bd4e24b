#pragma once

#include "base/Values.h"

namespace platform {

// The plain input box: a modal dialog under a caption with a prompt, an edit
// box holding `fallback` and OK and Cancel; the entered text, or `fallback`
// when the user cancelled. A prompt that fits on the screen is a label above
// the edit box, as QInputDialog shows it; a longer one is shown scrolled, so
// that the box stays on the screen with its edit box and buttons in sight.
AnsiString QtInputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback);

} // namespace platform
