// SPDX-License-Identifier: GPL-3.0-or-later
#include "XTestKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Sends key and pointer events over an X connection of its own. The connection is null without a
// display or the XTest extension, so Available() must be true before anything is sent.
XTestKeys::XTestKeys()
    : display_(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XTestKeys::~XTestKeys()
{
    if (display_)
        XCloseDisplay(display_);
}

void XTestKeys::MovePointerTo(int x, int y)
{
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
}

void XTestKeys::PressAndRelease(char latinLetter)
{
    // Letters have consecutive keysyms: 'C' gives XK_a + 2, which is XK_c.
    const KeyCode key = XKeysymToKeycode(display_, XK_a + (latinLetter - 'A'));
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XFlush(display_);
}
