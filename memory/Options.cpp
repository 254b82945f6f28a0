// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include "widgets/ComboBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <algorithm>

// Ties controls to keys: each factory returns a key with two lambdas, one reading the control and
// one that checks a value before setting it. A refused value returns false and leaves the control
// untouched. The lambdas hold plain pointers, so the controls must outlive the options. Values are
// checked through their text, so "3" and the number 3 are treated alike.
std::optional<int> WholeNumberIn(const QVariant& value)
{
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

Option CheckOption(const QString& key, QCheckBox* box)
{
    return {key, [box] { return QVariant(box->isChecked()); },
            [box](const QVariant& value) {
                const QString text = value.toString();
                // The match is exact: "True", "1" or an empty value is refused, not taken as
                // unchecked.
                if (text != u"true" && text != u"false")
                    return false;
                box->setChecked(text == u"true");
                return true;
            }};
}

Option GroupOption(const QString& key, RadioGroup* group)
{
    return {key, [group] { return QVariant(group->ItemIndex()); },
            [group](const QVariant& value) {
                const std::optional<int> index = WholeNumberIn(value);
                // With three items, 0 to 2 pass, while "3", "-1" and "abc" are refused.
                if (!index || *index < 0 || *index >= group->Items().size())
                    return false;
                group->SetItemIndex(*index);
                return true;
            }};
}

Option NumberOption(const QString& key, QLineEdit* edit, const UpDown* arrows)
{
    return {key, [edit] { return QVariant(edit->text()); },
            [edit, arrows](const QVariant& value) {
                const QString text = value.toString();
                // toInt alone would take "+5", so signs and spaces are ruled out here. Empty text
                // passes this test but gives no number, which is why emptiness is let through
                // separately below.
                const bool digitsOnly
                    = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
                const std::optional<int> number = WholeNumberIn(text);
                if (!text.isEmpty()
                    && (!digitsOnly || !number || *number < arrows->Minimum() || *number > arrows->Maximum()))
                    return false;
                edit->setText(text);
                return true;
            }};
}

Option ItemOption(const QString& key, ComboBox* box)
{
    return {key, [box] { return QVariant(box->currentIndex()); },
            [box](const QVariant& value) {
                const std::optional<int> index = WholeNumberIn(value);
                if (!index || *index < 0 || *index >= box->count())
                    return false;
                box->SetItemIndex(*index);
                return true;
            }};
}

QString OptionsAsJson(const std::vector<Option>& options)
{
    QJsonObject json;
    // A check box gives a JSON boolean, a group or combo box a number, and an edit a string. A
    // repeated key keeps only its last value.
    for (const Option& option : options)
        json.insert(option.key, QJsonValue::fromVariant(option.read()));
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}
