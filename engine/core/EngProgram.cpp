#include "engine/core/EngProgram.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"

EngProgram::EngProgram()
{
    EngMainSetMainThread();
    eng_main_program = this;
}

EngProgram::~EngProgram()
{
    if (eng_main_program == this)
        eng_main_program = nullptr;
}

void EngProgram::RequestQuit()
{
    m_quit = true;
}

void EngProgram::ForceExitNow(const char *title, const char *text, char quick)
{
    m_quit = true;
}
