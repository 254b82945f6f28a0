// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramTest.h"

#include "drill/Gp.h"

// Gives every test function a fresh program: init() makes the user folders and then starts the
// fixture, while the restarts replace the fixture alone.
ProgramTest::ProgramTest(Styled styled, DrillWindow drillWindow)
    : styled_(styled)
    , drillWindow_(drillWindow)
{
}

ProgramTest::~ProgramTest() = default;

void ProgramTest::init()
{
    userFolders_.emplace();
    Start(ProgramFixture::Time::Manual);
}

void ProgramTest::cleanup()
{
    // The program goes first, so its folders still exist while it shuts down.
    program_.reset();
    userFolders_.reset();
}

void ProgramTest::Restart()
{
    // Without this, the new fixture would be built before the old one was destroyed.
    program_.reset();
    Start(ProgramFixture::Time::Manual);
}

void ProgramTest::RestartOnRealTime()
{
    program_.reset();
    Start(ProgramFixture::Time::Real);
}

void ProgramTest::Start(ProgramFixture::Time time)
{
    program_ = std::make_unique<ProgramFixture>(styled_ == Styled::Yes, time);
    if (drillWindow_ == DrillWindow::Shown)
        Form1->show();
}
