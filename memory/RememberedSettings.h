// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The options as the learner left them, kept while "Запоминать настройки и
// вести дневник занятий" is on: every option of the settings dialog, the tonic
// box's item and the drill window's two radio groups, in an INI file in the
// standard configuration location. The controls stay the only store of the
// options while the program runs; this copies into them at start-up and out of
// them on every change. With the option off nothing is read or written, and
// turning it off deletes the file.
class RememberedSettings : public QObject {
    Q_OBJECT

public:
    explicit RememberedSettings(QObject* parent = nullptr);

    // Where the file lies: ladovik/ladovik.ini in the user's configuration folder.
    static QString FilePath();

    // Copies what the file holds into the controls, each value that is there,
    // readable and in range; a file that cannot be read at all is moved aside.
    // Then follows every change. The windows must exist.
    void RestoreAndFollow();

private:
    void Save();
    void OptionSwitched();

    bool restoring_ = false;
    bool failureShown_ = false;
};
