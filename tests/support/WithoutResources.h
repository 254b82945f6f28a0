// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Takes the program's carried resources (its style, icons and pictures) away
// for the lifetime of the object, as in a build that lost them.
class WithoutResources {
public:
    WithoutResources();
    ~WithoutResources();
    WithoutResources(const WithoutResources&) = delete;
    WithoutResources& operator=(const WithoutResources&) = delete;
};
