#include "ProgramTest.h"

#include "drill/Gp.h"

ProgramTest::ProgramTest(Styled styled, DrillWindow drillWindow)
    : styled_(styled)
    , drillWindow_(drillWindow)
{
}

ProgramTest::~ProgramTest() = default;

void ProgramTest::init()
{
    program_ = std::make_unique<ProgramFixture>(styled_ == Styled::Yes);
    if (drillWindow_ == DrillWindow::Shown)
        Form1->show();
}

void ProgramTest::cleanup()
{
    program_.reset();
}
