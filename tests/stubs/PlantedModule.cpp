// A module that another user put where the program looks for its own. Its
// code runs as soon as it is loaded, before any entry is looked up: it
// appends a line to the file that QV_PLANTED_MARKER names, so that a test
// sees whether it ran.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker()
{
    const char* marker = std::getenv("QV_PLANTED_MARKER");
    if (!marker) return;
    if (std::FILE* file = std::fopen(marker, "a")) {
        std::fputs("ran\n", file);
        std::fclose(file);
    }
}

} // namespace
