/*
 * Shows the editor in an X child window and turns X events into sink calls. Creation opens a
 * connection, adopts the parent's visual and makes the window; each present then converts the
 * changed pixels to that visual in a staging buffer and sends them. The event pump drains the
 * queue, while pointer queries ask the server directly. Setup, teardown and changes of the event
 * mask run inside an error trap, which must be synced before it ends to catch its own errors.
 */
#include "X11Window.h"

#include "../../MouseButtons.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <bit>
#include <cstdint>

namespace {

// X reports errors asynchronously through a process-wide handler whose
// default ends the process. While the backend touches windows it does not
// own (the host's parent, or its own child after the host destroyed the
// parent), errors are caught and remembered instead.
class ScopedErrorTrap {
public:
    // The sync comes before the handler is swapped, so errors of earlier requests go to the
    // previous handler and are not counted here.
    explicit ScopedErrorTrap(Display* display) : display(display)
    {
        XSync(display, False);
        failed = false;
        previous = XSetErrorHandler(handler);
    }
    ~ScopedErrorTrap() { XSetErrorHandler(previous); }
    // Waits until the server has handled every request sent so far, so that their errors have
    // arrived. The answer covers everything since the trap was set.
    bool sync()
    {
        XSync(display, False);
        return !failed;
    }

private:
    static int handler(Display*, XErrorEvent*)
    {
        failed = true;
        return 0;
    }
    // Static because Xlib hands the handler no user pointer. Traps therefore share the flag, and a
    // nested one would clear what the outer one had caught.
    static inline bool failed = false;
    Display* display;
    int (*previous)(Display*, XErrorEvent*);
};

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask;

// A mask of 0xFF0000 has 16 zero bits below it, so the shift is 16. An empty mask would count the
// full width of the type, too far to shift by, and gives 0 instead.
int shiftOf(unsigned long mask)
{
    return mask ? std::countr_zero(mask) : 0;
}

// Serves both event states and XQueryPointer's mask, which use the same bits.
int32_t buttonsFromState(unsigned int state)
{
    int32_t buttons = 0;
    if (state & Button1Mask)
        buttons |= kLButton;
    if (state & Button2Mask)
        buttons |= kMButton;
    if (state & Button3Mask)
        buttons |= kRButton;
    if (state & ShiftMask)
        buttons |= kShift;
    if (state & ControlMask)
        buttons |= kControl;
    if (state & Mod1Mask)
        buttons |= kAlt;
    return buttons;
}

} // namespace

std::unique_ptr<X11Window> X11Window::create(Window parent, int32_t width, int32_t height, PlatformEventSink& sink)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<X11Window> window(new X11Window(display, sink));
    // The object already owns the connection, so returning here lets the destructor release it
    // with whatever open had made.
    if (!window->open(parent, width, height))
        return nullptr;
    return window;
}

bool X11Window::open(Window parent, int32_t w, int32_t h)
{
    width = w;
    height = h;
    ScopedErrorTrap trap(display);
    XWindowAttributes parentAttributes{};
    if (!XGetWindowAttributes(display, parent, &parentAttributes) || !trap.sync())
        return false;
    visual = parentAttributes.visual;
    depth = parentAttributes.depth;
    // Colours are put together by shifting channels into place, without a palette, which needs a
    // TrueColor visual.
    if (!visual || visual->c_class != TrueColor || depth < 24)
        return false;
    redShift = shiftOf(visual->red_mask);
    greenShift = shiftOf(visual->green_mask);
    blueShift = shiftOf(visual->blue_mask);
    // In a 32-bit visual the bits beyond the colours are alpha: keep it opaque.
    if (depth == 32)
        opaqueBits = ~uint32_t(visual->red_mask | visual->green_mask | visual->blue_mask);

    // A window's colormap must belong to the window's own visual, or the server refuses the
    // window.
    colormap = XCreateColormap(display, parent, visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = kEventMask;
    window = XCreateWindow(display, parent, 0, 0, unsigned(w), unsigned(h), 0, depth, InputOutput, visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    // The creation calls return ids without waiting for the server; only this sync shows whether
    // they worked. After a failure the ids are still set, and the destructor's trap absorbs the
    // errors of freeing them.
    return trap.sync();
}

X11Window::~X11Window()
{
    {
        // If the host destroyed the parent, the child went with it and these requests fail. The
        // inner block collects their errors and restores the handler while the connection is still
        // open.
        ScopedErrorTrap trap(display);
        if (gc)
            XFreeGC(display, gc);
        if (window)
            XDestroyWindow(display, window);
        if (colormap)
            XFreeColormap(display, colormap);
        trap.sync();
    }
    XCloseDisplay(display);
}

// With red at shift 0, green at 8 and blue at 16, 0x112233 becomes 0x332211, plus the opaque bits.
uint32_t X11Window::toVisualPixel(uint32_t pixel) const
{
    const CColor c = CColor::fromPixel(pixel);
    return (uint32_t(c.red) << redShift) | (uint32_t(c.green) << greenShift) | (uint32_t(c.blue) << blueShift) |
           opaqueBits;
}

void X11Window::present(const PixelBuffer& frameBuffer, const CRect& area)
{
    CRect shown = area;
    shown.bound(frameBuffer.bounds());
    shown.bound(CRect(0, 0, width, height));
    if (shown.isEmpty())
        return;
    const int32_t w = shown.width(), h = shown.height();
    // Rows are packed without gaps, w words each, so the image's stride below is w * 4 bytes
    // whatever the frame buffer's width.
    staging.resize(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* src = frameBuffer.row(shown.top + y) + shown.left;
        uint32_t* dst = staging.data() + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; ++x)
            dst[x] = toVisualPixel(src[x]);
    }
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(staging.data()),
                                 unsigned(w), unsigned(h), 32, w * 4);
    if (!image)
        return;
    // The staging words are in this machine's byte order; Xlib swaps if the server differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    // Must follow the change of byte order: it chooses the image's pixel routines from these
    // fields.
    XInitImage(image);
    XPutImage(display, window, gc, image, 0, 0, shown.left, shown.top, unsigned(w), unsigned(h));
    // XDestroyImage would otherwise free the vector's memory.
    image->data = nullptr; // the pixels are staging's
    XDestroyImage(image);
    // Without a flush the image could sit in Xlib's output buffer until events are next read.
    XFlush(display);
}

void X11Window::pumpEvents(bool insideMouseLoop)
{
    // Keys are taken only while a mouse loop runs (Escape closes a menu);
    // otherwise they go on to the host, whose shortcuts must keep working.
    if (insideMouseLoop != takingKeys) {
        takingKeys = insideMouseLoop;
        ScopedErrorTrap trap(display);
        // XSelectInput replaces the whole mask, so the permanent events are named again beside the
        // keys.
        XSelectInput(display, window, kEventMask | (takingKeys ? KeyPressMask : 0));
        trap.sync();
    }
    // Only an empty queue may wait: events Xlib has already read would not wake select on the
    // socket. The timeout is 5000 microseconds.
    if (insideMouseLoop && !XPending(display)) {
        // Tracking loops poll the pointer; wait a little for input instead of spinning.
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{0, 5000};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    // Presses that arrive during a mouse loop are taken off the queue and dropped, so none starts
    // a new action once the loop ends.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose) {
            const XExposeEvent& e = event.xexpose;
            sink.onExpose(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
        } else if (event.type == KeyPress) {
            if (insideMouseLoop && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                sink.onEscape();
        } else if (event.type == ButtonPress && !insideMouseLoop) {
            const XButtonEvent& e = event.xbutton;
            // The event's state is from before the press: add the pressed button.
            int32_t buttons = buttonsFromState(e.state);
            if (e.button == Button1)
                buttons |= kLButton;
            else if (e.button == Button2)
                buttons |= kMButton;
            else if (e.button == Button3)
                buttons |= kRButton;
            else if (e.button == Button4 || e.button == Button5) {
                // X reports a wheel notch as a press of button 4 (up) or 5 (down). The continue
                // keeps it from also counting as a mouse press.
                sink.onWheel(CPoint(e.x, e.y), e.button == Button4 ? 1.0f : -1.0f, buttons);
                continue;
            } else
                continue; // sideways scrolling
            sink.onMouseDown(CPoint(e.x, e.y), buttons);
        }
    }
}

int32_t X11Window::getMouseButtons()
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    // False when the pointer is on another screen; a tracking loop then sees all buttons released.
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &state))
        return 0;
    return buttonsFromState(state);
}

CPoint X11Window::getMouseLocation()
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    // On another screen the pointer has no position here: keep the last one.
    if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &state))
        lastLocation = CPoint(x, y);
    return lastLocation;
}

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformEventSink& sink)
{
    // The pointer's value is itself the window id, not the address of one.
    return X11Window::create(Window(reinterpret_cast<uintptr_t>(parent)), width, height, sink);
}
