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
