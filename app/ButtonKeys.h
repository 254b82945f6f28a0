// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Return and Enter click the focused push button, as Space does. Qt leaves them
// to a dialog's default button, and outside dialogs to nothing at all.
void LetEnterClickButtons();
