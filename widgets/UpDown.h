// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// Two arrows beside an edit that step the edit's number by one within
// [Minimum, Maximum] and stop at the ends. The Up and Down keys in the edit do
// the same. Text that is not a number steps from the last position.
class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ Minimum WRITE SetMinimum)
    Q_PROPERTY(int maximum READ Maximum WRITE SetMaximum)
    Q_PROPERTY(int position READ Position WRITE SetPosition)
    Q_PROPERTY(QString associate READ AssociateName WRITE SetAssociateName)

public:
    explicit UpDown(QWidget* parent = nullptr);

    int Minimum() const { return minimum_; }
    void SetMinimum(int value) { minimum_ = value; }
    int Maximum() const { return maximum_; }
    void SetMaximum(int value) { maximum_ = value; }
    int Position() const { return position_; }
    void SetPosition(int value) { position_ = value; }
    QString AssociateName() const { return associateName_; }
    void SetAssociateName(const QString& name) { associateName_ = name; }

    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* Associate();

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    QString associateName_;
    QPointer<QLineEdit> associate_;
    QToolButton* up_;
    QToolButton* down_;
};
