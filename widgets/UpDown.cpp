// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpDown.h"

#include "widgets/NumericEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

// Arrow clicks and the Up and Down keys all end in Step, which reads the edit's text, moves the
// number and writes it back. Associate looks the edit up by name at polish or at a step, so the
// name must be set by then. position_ serves when the text gives no number.
UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    up_->setObjectName("UpArrow");
    down_->setObjectName("DownArrow");
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Больше"));
    down_->setAccessibleName(QStringLiteral("Меньше"));
    for (auto* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        // A click leaves the focus where it was, so typing in the edit can go on.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::Step(int delta)
{
    QLineEdit* edit = Associate();
    bool isNumber = false;
    const int shown = edit ? edit->text().toInt(&isNumber) : 0;
    // A typed number is pulled into the range before the step: within 0 to 100, "250" gives 99 on
    // -1 and stays at 100 on +1. std::clamp needs minimum_ no greater than maximum_.
    const int from = std::clamp(isNumber ? shown : position_, minimum_, maximum_);
    position_ = std::clamp(from + delta, minimum_, maximum_);
    if (edit)
        edit->setText(QString::number(position_));
}

QLineEdit* UpDown::Associate()
{
    // The QPointer turns null when the edit dies, so the next call searches again. A NumericEdit
    // gets the range only when found; set both bounds earlier.
    if (!associate_ && parentWidget() && !associateName_.isEmpty()) {
        associate_ = parentWidget()->findChild<QLineEdit*>(associateName_);
        if (associate_)
            associate_->installEventFilter(this);
        if (auto* numeric = qobject_cast<NumericEdit*>(associate_))
            numeric->SetRange(minimum_, maximum_);
    }
    return associate_;
}

bool UpDown::event(QEvent* event)
{
    // The edit is found once the design has created it, before the first showing.
    if (event->type() == QEvent::Polish)
        Associate();
    return QWidget::event(event);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The type is checked first: a dying edit still sends events, and it is no
    // longer a line edit by then.
    if (event->type() == QEvent::KeyPress && watched == associate_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: height 21 splits into 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}
