// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeDesktop.h"
#include "ManualClock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;

// The four windows created as start-up creates them, on a recording desktop,
// without a message loop of their own. Destroyed again with the fixture.
// Their timers run on a manual clock that the test advances, or on real time
// for a test of Qt's own timer delivery.
class Journal;

class ProgramFixture {
public:
    enum class Time { Manual, Real };

    explicit ProgramFixture(bool withStyle = false, Time time = Time::Manual);
    ~ProgramFixture();

    FakeDesktop& desktop() const { return InstalledFakeDesktop(); }
    ManualClock& clock() const;
    Journal& journal() const { return *journal_; }

private:
    FakeDesktopScope desktop_;
    std::optional<ManualClockScope> manualClock_;
    Journal* journal_ = nullptr;
};

// Answers every modal dialog of the program as a user would: notes which one
// opened (and what the statistics dialog showed), then closes it, so that a
// test never waits on a modal loop. `whileOpen` runs inside the modal loop.
class ModalCloser : public QObject {
public:
    ModalCloser();
    ~ModalCloser() override;

    QStringList shown;   // window titles, in order
    QList<QStringList> statistics;   // the statistics dialog's four values, each time it opened
    std::function<void(QDialog&)> whileOpen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

QStringList StatisticsValues();

// The program's four windows under their object names, "Form1" to "Form4".
QList<QPair<QString, QWidget*>> ProgramWindows();
QWidget* ProgramWindow(const QString& name);

// What a control shows as its text: a label's or a button's text, a group's
// title, what an edit or a combo box holds; nothing for any other control.
QString ShownText(const QWidget* control);
