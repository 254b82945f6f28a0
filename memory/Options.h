// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// One of the options the program keeps: its key, and how it is read from and
// written to its control.
struct Option {
    QString key;
    std::function<QVariant()> read;
    std::function<bool(const QVariant&)> write;   // false: the value does not fit the control
};

class ComboBox;
class QCheckBox;
class QLineEdit;
class RadioGroup;
class UpDown;

// Options kept by their controls: a check box ("true" or "false"), a radio
// group's item, an edit's text as the learner left it (empty, or a number its
// arrows can reach) and a combo box's item.
Option CheckOption(const QString& key, QCheckBox* box);
Option GroupOption(const QString& key, RadioGroup* group);
Option NumberOption(const QString& key, QLineEdit* edit, const UpDown* arrows);
Option ItemOption(const QString& key, ComboBox* box);

// A whole number in decimal, or none.
std::optional<int> WholeNumberIn(const QVariant& value);

// The options in force as one line of JSON, by key.
QString OptionsAsJson(const std::vector<Option>& options);
