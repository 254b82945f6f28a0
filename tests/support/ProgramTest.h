// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramFixture.h"
#include "UserFolders.h"

#include <QObject>

#include <memory>
#include <optional>

// A test case whose every test function gets the program's four windows anew,
// on a recording desktop and a manual clock, with the user's configuration and
// data folders empty temporary ones. By default the windows are
// unstyled and the drill window is shown; a test case that needs the style, or
// the drill window not yet shown, says so to the constructor.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    enum class Styled { No, Yes };
    enum class DrillWindow { Shown, Hidden };

    explicit ProgramTest(Styled styled = Styled::No, DrillWindow drillWindow = DrillWindow::Shown);
    ~ProgramTest() override;

    FakeDesktop& desktop() const { return program_->desktop(); }
    ManualClock& clock() const { return program_->clock(); }
    Journal& journal() const { return program_->journal(); }

    // Brings the program up anew on real time, for a test of Qt's own timer delivery.
    void RestartOnRealTime();
    // Ends the program and starts it again, in the same user folders.
    void Restart();
    const UserFolders& userFolders() const { return *userFolders_; }

protected slots:
    void init();
    void cleanup();

private:
    void Start(ProgramFixture::Time time);

    const Styled styled_;
    const DrillWindow drillWindow_;
    std::optional<UserFolders> userFolders_;
    std::unique_ptr<ProgramFixture> program_;
};
