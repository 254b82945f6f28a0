// SPDX-License-Identifier: GPL-3.0-or-later
#include "RememberedSettings.h"

#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/SetAside.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// One remembered option: its key, and how it is read from and written to its control.
struct Option {
    QString key;
    std::function<QVariant()> read;
    std::function<bool(const QVariant&)> write;   // false: the value does not fit the control
};

std::optional<int> WholeNumber(const QVariant& value)
{
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

Option Check(const QString& key, QCheckBox* box)
{
    return {key, [box] { return QVariant(box->isChecked()); },
            [box](const QVariant& value) {
                const QString text = value.toString();
                if (text != u"true" && text != u"false")
                    return false;
                box->setChecked(text == u"true");
                return true;
            }};
}

Option Group(const QString& key, RadioGroup* group)
{
    return {key, [group] { return QVariant(group->ItemIndex()); },
            [group](const QVariant& value) {
                const std::optional<int> index = WholeNumber(value);
                if (!index || *index < 0 || *index >= group->Items().size())
                    return false;
                group->SetItemIndex(*index);
                return true;
            }};
}

// An edit's text as the learner left it: empty, or a number its arrows can reach.
Option Number(const QString& key, QLineEdit* edit, const UpDown* arrows)
{
    return {key, [edit] { return QVariant(edit->text()); },
            [edit, arrows](const QVariant& value) {
                const QString text = value.toString();
                const bool digitsOnly
                    = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
                const std::optional<int> number = WholeNumber(text);
                if (!text.isEmpty()
                    && (!digitsOnly || !number || *number < arrows->Minimum() || *number > arrows->Maximum()))
                    return false;
                edit->setText(text);
                return true;
            }};
}

Option TonicItem(const QString& key, ComboBox* box)
{
    return {key, [box] { return QVariant(box->currentIndex()); },
            [box](const QVariant& value) {
                const std::optional<int> index = WholeNumber(value);
                if (!index || *index < 0 || *index >= box->count())
                    return false;
                box->SetItemIndex(*index);
                return true;
            }};
}

// The notation of the tonic names, restored without the stop routine that a
// change of it runs while the program is in use: at start-up no session runs.
Option TonicNames(const QString& key)
{
    Option option = Group(key, Form3->RadioGroup1);
    option.write = [group = Form3->RadioGroup1](const QVariant& value) {
        const std::optional<int> index = WholeNumber(value);
        if (!index || *index < 0 || *index >= group->Items().size())
            return false;
        const QSignalBlocker quiet(group);
        group->SetItemIndex(*index);
        Form3->FillTonicBox();
        return true;
    };
    return option;
}

// In the order they are restored: the notation of the tonic names refills the
// tonic box, so it comes before the tonic; a switch that enables another comes
// before the one it enables.
std::vector<Option> Options()
{
    return {
        TonicNames("settings/tonicNames"),
        Group("settings/degreeNames", Form3->RadioGroup2),
        Group("settings/noteNames", Form3->RadioGroup3),
        Check("settings/statistics", Form3->CheckBox1),
        Check("settings/timeLimit", Form3->CheckBox2),
        Number("settings/timeLimitMinutes", Form3->Edit1, Form3->UpDown1),
        Check("settings/reminder", Form3->CheckBox3),
        Check("settings/reminderSignal", Form3->CheckBox4),
        Number("settings/reminderSeconds", Form3->Edit2, Form3->UpDown2),
        Check("settings/hideToTray", Form3->CheckBox5),
        Check("settings/keySounds", Form3->CheckBox6),
        Check("settings/playQuestion", Form3->CheckBox7),
        Check("settings/byEarOnly", Form3->CheckBox8),
        Group("drill/tonicKind", Form1->RadioGroup1),
        Group("drill/mode", Form1->RadioGroup2),
        TonicItem("drill/tonic", Form1->ComboBox1),
    };
}

QString FailureText(const QString& path)
{
    return QStringLiteral("Не удалось сохранить настройки в файл\n%1\n\nПрограмма работает дальше, "
                          "но при следующем запуске настройки будут прежними.")
        .arg(QDir::toNativeSeparators(path));
}

}   // namespace

RememberedSettings::RememberedSettings(QObject* parent)
    : QObject(parent)
{
}

QString RememberedSettings::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ladovik/ladovik.ini");
}

void RememberedSettings::RestoreAndFollow()
{
    const QString path = FilePath();
    if (QFileInfo::exists(path)) {
        QSettings file(path, QSettings::IniFormat);
        if (file.status() == QSettings::FormatError) {
            SetAside(path);
        } else {
            restoring_ = true;
            Form3->CheckBox9->setChecked(true);
            for (const Option& option : Options())
                if (file.contains(option.key))
                    option.write(file.value(option.key));
            restoring_ = false;
        }
    }

    connect(Form3->CheckBox9, &QCheckBox::toggled, this, &RememberedSettings::OptionSwitched);
    for (QCheckBox* box : Form3->findChildren<QCheckBox*>())
        if (box != Form3->CheckBox9)
            connect(box, &QCheckBox::toggled, this, &RememberedSettings::Save);
    for (RadioGroup* group :
         {Form3->RadioGroup1, Form3->RadioGroup2, Form3->RadioGroup3, Form1->RadioGroup1, Form1->RadioGroup2})
        connect(group, &RadioGroup::ItemClick, this, &RememberedSettings::Save);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(Form3->Edit1), static_cast<QLineEdit*>(Form3->Edit2)})
        connect(edit, &QLineEdit::textChanged, this, &RememberedSettings::Save);
    connect(Form1->ComboBox1, &QComboBox::currentIndexChanged, this, &RememberedSettings::Save);
}

void RememberedSettings::OptionSwitched()
{
    if (Form3->CheckBox9->isChecked()) {
        Save();
        return;
    }
    QFile::remove(FilePath());
}

void RememberedSettings::Save()
{
    if (restoring_ || !Form3->CheckBox9->isChecked())
        return;
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).path());
    QSettings file(path, QSettings::IniFormat);
    for (const Option& option : Options())
        file.setValue(option.key, option.read());
    file.sync();
    if (file.status() != QSettings::NoError && !failureShown_) {
        failureShown_ = true;
        CurrentDesktop().ShowMessage(QStringLiteral("Настройки"), FailureText(path));
    }
}
