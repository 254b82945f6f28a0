#pragma once

#include "ProgramFixture.h"

#include <QObject>

#include <memory>

// A test case whose every test function gets the program's four windows anew,
// the drill window shown, on a recording desktop and a manual clock.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    FakeDesktop& desktop() const { return program_->desktop(); }
    ManualClock& clock() const { return program_->clock(); }

    // Brings the program up anew on real time, for a test of Qt's own timer delivery.
    void RestartOnRealTime();

protected slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<ProgramFixture> program_;
};
