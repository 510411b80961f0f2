/*
 * Stands in for a display on Windows so host tests can inspect and drive real windows, which
 * travel between functions as 64-bit handles. The desktop window acts as the display handle, and
 * every method except sync does nothing when it is null. grab copies a visible window's client
 * area through GDI into a JUCE RGB image, provided the area lies wholly on the virtual screen.
 * findInnermost walks down the child windows, setMapped shows or hides a window without activating
 * it, and click moves the real cursor and injects a left press and release.
 */
#include "DisplayProbe.h"

#include <windows.h>

namespace
{
    // Goes through a pointer-sized integer; findInnermost converts its result back to a 64-bit
    // handle the same way.
    HWND asWindow (juce::uint64 window)   { return reinterpret_cast<HWND> ((juce::pointer_sized_uint) window); }

    /** `window`'s client area in screen coordinates. */
    juce::Rectangle<int> clientAreaOnScreen (HWND window)
    {
        RECT client {};
        POINT origin {};

        // The client rectangle always starts at (0, 0), so mapping a zero point gives the client's
        // top-left on screen. On failure the area is empty, which grab refuses and which click and
        // findInnermost treat as origin (0, 0).
        if (! GetClientRect (window, &client) || ! ClientToScreen (window, &origin))
            return {};

        // For example, origin (100, 200) and client right/bottom (640, 480) give a 640 by 480 area
        // at (100, 200).
        return { (int) origin.x, (int) origin.y, (int) (client.right - client.left), (int) (client.bottom - client.top) };
    }
}

// The desktop window stands for the display: there is no connection to open.
DisplayProbe::DisplayProbe()
    : display (GetDesktopWindow())
{
}

DisplayProbe::~DisplayProbe() = default;

void DisplayProbe::sync()
{
    GdiFlush();
}

// Copied from the window's own device context, whose pixels hold its child windows' too: the plug-in's window (another
// copy of JUCE draws it) over the host's, as a person sees them.
juce::Image DisplayProbe::grab (juce::uint64 window)
{
    const auto hwnd = asWindow (window);

    if (display == nullptr || ! IsWindowVisible (hwnd))
        return {};

    const auto area = clientAreaOnScreen (hwnd);
    // The virtual screen spans every monitor, so its left or top can be negative.
    const juce::Rectangle<int> screen (GetSystemMetrics (SM_XVIRTUALSCREEN), GetSystemMetrics (SM_YVIRTUALSCREEN),
                                       GetSystemMetrics (SM_CXVIRTUALSCREEN), GetSystemMetrics (SM_CYVIRTUALSCREEN));

    // As a grab of a window partly off screen fails on X, so it does here, rather than show what lies outside.
    if (area.isEmpty() || ! screen.contains (area))
        return {};

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = area.getWidth();
    // A negative height makes the DIB top-down, so row y starts at byte 4 * width * y.
    info.bmiHeader.biHeight = -area.getHeight();   // top row first
    info.bmiHeader.biPlanes = 1;
    // With 32 bits and BI_RGB each pixel is four bytes (blue, green, red, unused), and rows need
    // no padding.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // A window's DC has its origin at the client area's top-left, which is why the copy below
    // starts at (0, 0).
    auto* windowContext = GetDC (hwnd);
    auto* memoryContext = CreateCompatibleDC (windowContext);
    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (windowContext, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image image;

    if (bitmap != nullptr && bits != nullptr)
    {
        // The previous bitmap is put back before DeleteObject, because GDI will not delete a
        // bitmap that is still selected into a DC.
        auto* previous = SelectObject (memoryContext, bitmap);

        if (BitBlt (memoryContext, 0, 0, area.getWidth(), area.getHeight(), windowContext, 0, 0, SRCCOPY))
        {
            // GDI may batch drawing, so the flush comes before `bits` is read.
            GdiFlush();
            // Not cleared, because the loop writes every pixel.
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (bits);

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    // For example, at width 10 the pixel (2, 1) starts at byte 4 * (10 + 2) = 48.
                    const auto* bgrx = source + 4 * ((size_t) y * (size_t) area.getWidth() + (size_t) x);
                    pixels.setPixelColour (x, y, juce::Colour (bgrx[2], bgrx[1], bgrx[0]));
                }
        }

        // Cleanup runs even when BitBlt fails, in which case the returned image is null.
        SelectObject (memoryContext, previous);
    }

    if (bitmap != nullptr)
        DeleteObject (bitmap);

    DeleteDC (memoryContext);
    ReleaseDC (hwnd, windowContext);
    return image;
}

std::pair<juce::uint64, juce::Rectangle<int>> DisplayProbe::findInnermost (juce::uint64 window)
{
    if (display == nullptr)
        return {};

    const auto top = asWindow (window);
    const auto origin = clientAreaOnScreen (top).getPosition();
    HWND innermost = nullptr;
    juce::Rectangle<int> bounds;

    // At each level the largest visible child wins, and a tie keeps the one earlier in GW_HWNDNEXT
    // order. The walk ends at a window with no visible children. If `top` has none at all, the
    // result is a null handle with empty bounds.
    for (auto current = top;;)
    {
        HWND largest = nullptr;
        juce::Rectangle<int> largestArea;

        for (auto child = GetWindow (current, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
        {
            RECT r {};

            if (! IsWindowVisible (child) || ! GetWindowRect (child, &r))
                continue;

            const juce::Rectangle<int> area ((int) r.left, (int) r.top, (int) (r.right - r.left), (int) (r.bottom - r.top));

            if (largest == nullptr || area.getWidth() * area.getHeight() > largestArea.getWidth() * largestArea.getHeight())
            {
                largest = child;
                largestArea = area;
            }
        }

        if (largest == nullptr)
            break;

        innermost = largest;
        // The bounds are relative to top's client origin: a child at screen (110, 220) under
        // origin (100, 200) gives (10, 20).
        bounds = largestArea - origin;
        current = largest;
    }

    return { (juce::uint64) (juce::pointer_sized_uint) innermost, bounds };
}

void DisplayProbe::setMapped (juce::uint64 window, bool mapped)
{
    if (display == nullptr)
        return;

    // SW_SHOWNA shows the window without activating it, so focus stays where it was.
    ShowWindow (asWindow (window), mapped ? SW_SHOWNA : SW_HIDE);
    sync();
}

bool DisplayProbe::click (juce::uint64 window, juce::Point<int> at)
{
    if (display == nullptr)
        return false;

    // `at` is relative to the client area.
    const auto onScreen = clientAreaOnScreen (asWindow (window)).getPosition() + at;

    if (! SetCursorPos (onScreen.x, onScreen.y))
        return false;

    // Zero-initialised, so there is no move flag and both events act where SetCursorPos just put
    // the cursor.
    INPUT inputs[2] {};

    for (auto& input : inputs)
        input.type = INPUT_MOUSE;

    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // SendInput returns how many events it inserted, and the click counts only if both went in.
    return SendInput (2, inputs, sizeof (INPUT)) == 2;
}

//==============================================================================
PaintCounter::PaintCounter (juce::uint64 windowToWatch)
    : window (windowToWatch)
{
}

PaintCounter::~PaintCounter() = default;

int PaintCounter::count()   { return paints; }
