// Kept apart from the framework's headers: Xlib defines names that clash with them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace lira::test
{
/** Reads what the X server shows in a window (whatever drew it: software or OpenGL), as 0xAARRGGBB rows.
    Returns false when there is no display or the window cannot be read. */
bool grabX11Window (unsigned long window, int width, int height, std::vector<std::uint32_t>& pixels)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XSync (display, False);
    XImage* image = XGetImage (display, (Window) window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    bool ok = false;
    if (image != nullptr)
    {
        pixels.resize ((size_t) width * (size_t) height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[(size_t) y * (size_t) width + (size_t) x] = 0xff000000u | ((std::uint32_t) XGetPixel (image, x, y) & 0xffffffu);
        XDestroyImage (image);
        ok = true;
    }
    XCloseDisplay (display);
    return ok;
}
} // namespace lira::test
