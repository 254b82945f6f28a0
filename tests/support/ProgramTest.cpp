#include "ProgramTest.h"

#include "drill/Gp.h"

void ProgramTest::init()
{
    program_ = std::make_unique<ProgramFixture>();
    Form1->show();
}

void ProgramTest::cleanup()
{
    program_.reset();
}

void ProgramTest::RestartOnRealTime()
{
    program_.reset();
    program_ = std::make_unique<ProgramFixture>(false, ProgramFixture::Time::Real);
    Form1->show();
}
