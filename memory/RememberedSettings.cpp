// SPDX-License-Identifier: GPL-3.0-or-later
#include "RememberedSettings.h"

#include "dialogs/Settings.h"
#include "drill/Gp.h"
#include "memory/Options.h"
#include "memory/SetAside.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>


namespace {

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
