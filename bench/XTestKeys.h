// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Key presses through the X server itself, as a keyboard makes them (XTest).
// Kept apart from Qt code: X11's headers define macros such as Button1.
class XTestKeys {
public:
    XTestKeys();
    ~XTestKeys();
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    bool Available() const { return display_ != nullptr; }
    void PressAndRelease(char latinLetter);   // 'A' to 'Z'
    // With no window manager the keyboard follows the pointer.
    void MovePointerTo(int x, int y);

private:
    struct _XDisplay* display_ = nullptr;
};
