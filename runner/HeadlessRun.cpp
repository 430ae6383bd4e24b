#include "runner/HeadlessRun.h"

#include "platform/Application.h"
#include "platform/SystemQueries.h"
#include "runner/WindowParts.h"

#include <clocale>
#include <cstdlib>

namespace {

HeadlessRun* current = nullptr;

// A run starts in the C locale. The application object, when a run first
// needs it, takes the user's (as a window's texts and input methods want);
// numbers stay in the C locale. What a run computes does not depend on the
// rest of the locale (case mapping, number texts and dates are the system's
// own), so a run gives the same results whether or not the object was made,
// and one that never makes it does not pay for reading the locale's files.
void KeepNumbersInCLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

HeadlessRun::HeadlessRun(int argc, char** argv, Naming applicationNaming)
    : argumentCount(argc)
    , arguments(argv)
    , naming(applicationNaming)
    , screen(std::make_unique<DeferredScreen>(stdout, [] {
        platform::RequireApplication();
        return Window().makeHeadlessWindow(stdout, stdin);
    }))
{
    current = this;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::setApplicationMaker(&HeadlessRun::MakeApplication);
    // The desktop, clipboard and key queries answer as the headless window
    // makes them answer, before it is made too.
    platform::setHeadlessSystem(true);
}

HeadlessRun::~HeadlessRun()
{
    platform::setApplicationMaker(nullptr);
    screen.reset();
    application.reset();
    current = nullptr;
}

void HeadlessRun::MakeApplication()
{
    if (!current) return;
    current->application = Window().makeApplication(
        current->argumentCount, current->arguments, current->naming == Naming::Environment ? "Quorvatine" : nullptr);
    KeepNumbersInCLocale();
}
