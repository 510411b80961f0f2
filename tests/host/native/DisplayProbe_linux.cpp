/*
 * Implements the display probe and the paint counter on Xlib. The probe opens one X connection
 * when constructed, and each of its methods returns an empty image, empty bounds or false when
 * that connection failed. grab copies a viewable window with XGetImage and converts each pixel
 * through the visual's colour masks, findInnermost walks down the window tree along the largest
 * viewable child, and click sends XTest pointer events at root coordinates. The paint counter
 * opens two connections: on control it creates a RECORD context for PutImage, plus MIT-SHM's
 * put-image request when that extension exists, from all clients; on data it enables the context
 * asynchronously, and count drains data so onRecorded tallies the requests that name the watched
 * window.
 */
#include "DisplayProbe.h"

#include <cstring>

// After JUCE's headers: Xlib's macros (None, Bool, Status, ...) would otherwise clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

namespace
{
    Display* asDisplay (void* d)   { return static_cast<Display*> (d); }

    // Channel value of an XImage pixel under one of its colour masks (Xvfb's 24-bit visuals use 8 bits each).
    juce::uint8 channel (unsigned long pixel, unsigned long mask)
    {
        // A zero mask has no set bit, and the shift search below would never end on it.
        if (mask == 0)
            return 0;

        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;

        const auto value = (pixel & mask) >> shift;
        const auto maximum = mask >> shift;
        return (juce::uint8) ((value * 255u + maximum / 2u) / maximum);
    }

    // Returning 0 swallows the error, so Xlib's default handler does not end the process.
    int ignoreXErrors (Display*, XErrorEvent*)   { return 0; }
}

// Opens the display named by the DISPLAY environment variable; with no X server the pointer stays
// null and isOpen is false.
DisplayProbe::DisplayProbe()
    : display (XOpenDisplay (nullptr))
{
}

DisplayProbe::~DisplayProbe()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void DisplayProbe::sync()
{
    if (display != nullptr)
        XSync (asDisplay (display), False);
}

void DisplayProbe::setMapped (juce::uint64 window, bool mapped)
{
    if (display == nullptr)
        return;

    if (mapped)
        XMapWindow (asDisplay (display), (Window) window);
    else
        XUnmapWindow (asDisplay (display), (Window) window);

    // Waits for the server, so queries that follow see the new map state.
    sync();
}

juce::Image DisplayProbe::grab (juce::uint64 window)
{
    if (display == nullptr)
        return {};

    auto* dpy = asDisplay (display);
    XWindowAttributes attributes;

    // A window under an unmapped ancestor is not IsViewable either, so only windows actually shown
    // are grabbed.
    if (XGetWindowAttributes (dpy, (Window) window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    // A window partly off screen makes XGetImage fail with BadMatch: answer with an empty image instead.
    XSync (dpy, False);
    // The handler is swapped only between two syncs, so errors from earlier requests reach the
    // previous handler and only XGetImage's error is ignored.
    auto* previousHandler = XSetErrorHandler (&ignoreXErrors);
    auto* xImage = XGetImage (dpy, (Window) window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                              AllPlanes, ZPixmap);
    // Makes the server report any error from XGetImage while ignoreXErrors is still installed.
    XSync (dpy, False);
    XSetErrorHandler (previousHandler);

    if (xImage == nullptr)
        return {};

    // An RGB image without alpha, since only the three colour masks are read.
    juce::Image image (juce::Image::RGB, xImage->width, xImage->height, false);

    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < xImage->height; ++y)
            for (int x = 0; x < xImage->width; ++x)
            {
                // XGetPixel reads each pixel independently of the image's depth and byte order.
                const auto p = XGetPixel (xImage, x, y);
                pixels.setPixelColour (x, y, juce::Colour (channel (p, xImage->red_mask),
                                                           channel (p, xImage->green_mask),
                                                           channel (p, xImage->blue_mask)));
            }
    }

    XDestroyImage (xImage);
    return image;
}

std::pair<juce::uint64, juce::Rectangle<int>> DisplayProbe::findInnermost (juce::uint64 window)
{
    if (display == nullptr)
        return {};

    auto* dpy = asDisplay (display);
    auto current = (Window) window;
    juce::Point<int> origin;
    juce::Rectangle<int> bounds;
    Window innermost = 0;

    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        // A failed query ends the walk and keeps the deepest window found so far.
        if (XQueryTree (dpy, current, &root, &parent, &children, &numChildren) == 0)
            break;

        Window largest = 0;
        XWindowAttributes largestAttributes {};

        for (unsigned int i = 0; i < numChildren; ++i)
        {
            XWindowAttributes a;

            // The strict comparison keeps the earlier of two equal-sized children, and XQueryTree
            // lists children bottom of the stacking order first.
            if (XGetWindowAttributes (dpy, children[i], &a) != 0 && a.map_state == IsViewable
                && (largest == 0 || a.width * a.height > largestAttributes.width * largestAttributes.height))
            {
                largest = children[i];
                largestAttributes = a;
            }
        }

        if (children != nullptr)
            XFree (children);

        if (largest == 0)
            break;

        // A child's position is relative to its parent, so offsets add up: a child at (10, 20)
        // holding one at (5, 5) gives bounds at (15, 25) from the starting window.
        origin += { largestAttributes.x, largestAttributes.y };
        bounds = { origin.x, origin.y, largestAttributes.width, largestAttributes.height };
        current = largest;
        innermost = largest;
    }

    // With no viewable child at the first level this is window 0 and an empty rectangle.
    return { (juce::uint64) innermost, bounds };
}

bool DisplayProbe::click (juce::uint64 window, juce::Point<int> at)
{
    if (display == nullptr)
        return false;

    auto* dpy = asDisplay (display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (dpy, &eventBase, &errorBase, &major, &minor))
        return false;

    int rootX = 0, rootY = 0;
    Window child = 0;

    // Converts `at` into root-window coordinates, which the XTest motion event needs; this fails
    // when the window is on another screen.
    if (! XTranslateCoordinates (dpy, (Window) window, DefaultRootWindow (dpy), at.x, at.y, &rootX, &rootY, &child))
        return false;

    // Screen -1 means the current screen; the release is stamped 20 ms after the press.
    XTestFakeMotionEvent (dpy, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent (dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent (dpy, 1, False, 20);
    // Sends the fake events and waits until the server has handled them.
    XSync (dpy, False);
    return true;
}

//==============================================================================
PaintCounter::PaintCounter (juce::uint64 windowToWatch)
    : window (windowToWatch), control (XOpenDisplay (nullptr)), data (XOpenDisplay (nullptr))
{
    // If either connection failed, context stays 0 and isRecording reports false.
    if (control == nullptr || data == nullptr)
        return;

    auto* dpy = asDisplay (control);
    int major = 0, minor = 0, firstEvent = 0, firstError = 0;

    if (! XRecordQueryVersion (dpy, &major, &minor))
        return;

    // Both ranges are allocated and freed in every case, but only the first rangeCount are passed
    // to the context.
    XRecordRange* ranges[2] { XRecordAllocRange(), XRecordAllocRange() };
    ranges[0]->core_requests.first = ranges[0]->core_requests.last = X_PutImage;
    int rangeCount = 1;

    if (XQueryExtension (dpy, "MIT-SHM", &shmOpcode, &firstEvent, &firstError))
    {
        ranges[1]->ext_requests.ext_major.first = ranges[1]->ext_requests.ext_major.last = (unsigned char) shmOpcode;
        ranges[1]->ext_requests.ext_minor.first = ranges[1]->ext_requests.ext_minor.last = 3;   // X_ShmPutImage
        rangeCount = 2;
    }

    XRecordClientSpec clients = XRecordAllClients;
    // Records requests from every client on the server, including the host and the plug-in.
    context = XRecordCreateContext (dpy, 0, &clients, 1, ranges, rangeCount);

    for (auto* range : ranges)
        XFree (range);

    // Makes the server create the context before the data connection tries to enable it.
    XSync (dpy, False);

    // Enabling happens on the second connection, where the recorded data then arrives; if enabling
    // fails the context is freed and reset to 0.
    if (context != 0 && ! XRecordEnableContextAsync (asDisplay (data), context,
                                                     [] (XPointer closure, XRecordInterceptData* recorded)
                                                     { onRecorded (closure, recorded); },
                                                     reinterpret_cast<XPointer> (this)))
    {
        XRecordFreeContext (dpy, context);
        context = 0;
    }
}

PaintCounter::~PaintCounter()
{
    if (context != 0)
    {
        // Disables first, then processes the replies still buffered on data so their callbacks run
        // before the context is freed; onRecorded may still add to paints here.
        XRecordDisableContext (asDisplay (control), context);
        XSync (asDisplay (control), False);
        XRecordProcessReplies (asDisplay (data));
        XRecordFreeContext (asDisplay (control), context);
    }

    // Closes data before control, skipping any connection that failed to open.
    for (auto* connection : { data, control })
        if (connection != nullptr)
            XCloseDisplay (asDisplay (connection));
}

int PaintCounter::count()
{
    if (context != 0)
    {
        XSync (asDisplay (control), False);   // the server has handled, and so recorded, what came before
        XPending (asDisplay (data));          // reads what has arrived, which hands it to onRecorded
        // Runs onRecorded for every recorded request already read from data.
        XRecordProcessReplies (asDisplay (data));
    }

    return paints;
}

void PaintCounter::onRecorded (char* closure, void* recordedData)
{
    // The closure is the this pointer given to XRecordEnableContextAsync.
    auto& self = *reinterpret_cast<PaintCounter*> (closure);
    auto* recorded = static_cast<XRecordInterceptData*> (recordedData);

    // Both requests name their drawable in the second 32-bit word; clients here share the server's byte order.
    if (recorded->category == XRecordFromClient && recorded->data_len >= 2)
    {
        // data_len counts 4-byte units, so at least two guarantees the second word is present.
        juce::uint32 drawable = 0;
        // Skips the 4-byte first word and reads the drawable id.
        std::memcpy (&drawable, recorded->data + 4, sizeof (drawable));

        // X window ids fit in 32 bits, so the watched window is compared after truncation.
        if (drawable == (juce::uint32) self.window)
            ++self.paints;
    }

    // Every intercept is freed, whatever its category, including those not counted.
    XRecordFreeData (recorded);
}
