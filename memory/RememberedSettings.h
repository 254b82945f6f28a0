// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "memory/Options.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// The options as the learner left them, kept while "Запоминать настройки и
// вести дневник занятий" is on, in an INI file in the standard configuration
// location. The controls stay the only store of the options while the program
// runs; this copies into them at start-up and out of them on every change
// (Save, called by whoever hears of one). With the option off nothing is read
// or written, and turning it off deletes the file.
class RememberedSettings : public QObject {
    Q_OBJECT

public:
    // `options` in the order they are restored; `keeping` tells whether the
    // learner keeps them, `keep` turns that on when a file is found.
    RememberedSettings(std::vector<Option> options, std::function<bool()> keeping, std::function<void()> keep,
                       QObject* parent = nullptr);

    // Where the file lies: ladovik/ladovik.ini in the user's configuration folder.
    static QString FilePath();

    // Copies what the file holds into the controls, each value that is there,
    // readable and in range; a file that cannot be read at all is moved aside.
    void Restore();

    void Save();
    // The learner started or stopped keeping the options.
    void KeepingSwitched();

private:
    const std::vector<Option> options_;
    const std::function<bool()> keeping_;
    const std::function<void()> keep_;
    bool restoring_ = false;
    bool failureShown_ = false;
};
