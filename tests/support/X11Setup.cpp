// Kept apart from the framework's headers: Xlib defines names that clash with them.
#include <X11/Xlib.h>

#include <cstdlib>

namespace lira::test
{
namespace
{
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

/** Test processes are not framework applications, so they must make Xlib thread-safe and
    forgiving themselves before the first window appears (bare Xvfb has no window manager). */
void prepareX11ForTests()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    XInitThreads();
    XSetErrorHandler (ignoreXErrors);
}
} // namespace lira::test
