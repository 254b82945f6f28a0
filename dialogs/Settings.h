#pragma once

#include "ui_Settings.h"

#include <QDialog>

// The settings dialog: its controls are the program's only store of options.
class TForm3 : public QDialog, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget* owner);

    void CheckBox3Click();
    void RadioGroup1Click();
    void Button1Click();
    void Button2Click();
};

extern TForm3* Form3;
