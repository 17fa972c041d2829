#pragma once
// The toolkit suite with one active screen collection "C" and its active full-screen window
// "W", in which the control tests place their controls.

#include "tests/mwin/MWinTestSupport.h"

namespace mwin_test
{

class ControlSuite : public ToolkitSuite
{
protected:
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        MWinCollection *c = AddCollection("C");
        c->Activate();
        window = AddWindow(c, "W", WindowInfo(0, 0, 640, 480));
        window->Activate();
    }
    MWinWindow *window = nullptr;
};

} // namespace mwin_test
