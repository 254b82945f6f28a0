// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows are laid out for Tahoma. Wine's metric-compatible Tahoma is used
// where it is installed, its bold drawn by emboldening the regular face;
// elsewhere Qt falls back to the system's sans font.
void RegisterTahoma();   // and makes Tahoma 8 pt the application's font
