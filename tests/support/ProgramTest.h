#pragma once

#include "ProgramFixture.h"

#include <QObject>

#include <memory>

// A test case whose every test function gets the program's four windows anew,
// the drill window shown, on a recording desktop.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    FakeDesktop& desktop() const { return program_->desktop(); }

protected slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<ProgramFixture> program_;
};
