/*
 * Checks a button's life inside a window: its area, texts and colours, then how presses and keys
 * reach its callback, and last what happens when that callback destroys the button. The helpers
 * place controls in one window, feed mouse and key input through the toolkit, and the callbacks
 * append to the shared events list, which the tests compare and clear between steps. The deletion
 * tests depend on the return value of CallCallback, where false tells the caller that no callback
 * ran or that the control is gone.
 */
#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
class MWinButtonTest : public ToolkitSuite
{
protected:
    MWinCollection *collection = nullptr;
    MWinWindow *window = nullptr;
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        collection = AddCollection("C");
        // The window starts at 100, 50, which is added to a control's position. A 60 x 20 button
        // at 10, 10 covers 110 to 170 across and 60 to 80 down, so the tests' Move(120, 65) lands
        // on it.
        window = AddWindow(collection, "W", WindowInfo(100, 50, 300, 200));
    }
};

// Destroys the pressed control while its own callback is still running. Neither info->button nor
// the caller's pointer may be used after RemoveButton.
void DeleteMyselfCB(MWin *mwin, _MWinButtonCallbackInfo *info, int, int)
{
    events.push_back("delete self");
    MWinWindow *w = mwin->GetWindowFromIDs("C", "W", 1);
    w->RemoveButton(info->button);
}

// Goes further than DeleteMyselfCB: the collection takes its window and the control with it, so
// the dispatcher returns to a screen that no longer exists.
void DeleteMyWindowCB(MWin *mwin, _MWinButtonCallbackInfo *, int, int)
{
    events.push_back("delete window");
    mwin->GetDesktop()->RemoveCollection("C");
}
} // namespace

TEST_F(MWinButtonTest, AreasTakeTheLayoutDefaultsAndCentre)
{
    // A size of -1 asks for the default, 60 x 20 here. On the screen the button is at 100 + 10 and
    // 50 + 20.
    MWinButton *b = window->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "x", 10, 20, -1, -1);
    EXPECT_FLOAT_EQ(b->GetAreaP()->width, 60);
    EXPECT_FLOAT_EQ(b->GetAreaP()->height, 20);
    EXPECT_FLOAT_EQ(b->GetScreenAreaP()->x, 110);
    EXPECT_FLOAT_EQ(b->GetScreenAreaP()->y, 70);
    // Sizes below 2 are raised to 2.
    b->SetArea(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(b->GetAreaP()->width, 2);
    EXPECT_FLOAT_EQ(b->GetAreaP()->height, 2);

    // A position of -1 centres the control: (300 - 100) / 2 = 100 across and (200 - 40) / 2 = 80
    // down.
    MWinButton *c = window->AddButton("C", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "x", -1, -1, 100, 40);
    EXPECT_FLOAT_EQ(c->GetAreaP()->x, 100) << "centred in the window's width";
    EXPECT_FLOAT_EQ(c->GetAreaP()->y, 80);

    // Outside the screen: not drawn.
    b->SetArea(900, 0, 20, 20);
    EXPECT_FALSE(b->IsOnScreen());
}

TEST_F(MWinButtonTest, IdsTextsAndColours)
{
    const std::string long_id(32, 'x');
    MWinButton *b = window->AddButton(long_id.c_str(), MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "t", 0, 0, 20, 20);
    EXPECT_STREQ(b->GetID(), "") << "an id of 32 characters is refused";
    EXPECT_TRUE(LogHas("Source string Too Long"));

    const std::string text(600, 'a');
    // SetText logs the excess but keeps all 600 characters, while SetTextF formats into a limited
    // space and cuts at 510.
    b->SetText(text.c_str());
    EXPECT_TRUE(LogLastHas("String too long"));
    EXPECT_EQ(strlen(b->GetTextP()), 600u) << "kept whole";
    b->SetTextF("%s", text.c_str());
    EXPECT_EQ(strlen(b->GetTextP()), 510u);
    EXPECT_TRUE(LogHas("cut to 510 of 600 characters")) << "a cut text is reported";
    b->SetText(nullptr);
    EXPECT_FALSE(b->HasText());
    EXPECT_EQ(b->GetTextAllocCount(), 0);
    EXPECT_FALSE(b->HasText(2));
    EXPECT_TRUE(LogLastHas("Invalid text number 2"));

    b->SetTextColour(0.2f, 0.3f, 0.4f, 1);
    // Negative parts leave the stored colour as it is, so only the alpha changes.
    b->SetTextColour(-1, -1, -1, 0.5f);
    EXPECT_FLOAT_EQ(b->GetTextColourP()->r, 0.2f);
    EXPECT_FLOAT_EQ(b->GetTextColourP()->a, 0.5f);

    // A multiplier set before the text colour tints the text too (mode 1); after it, only the
    // background (mode 2), until the multiplier is set again.
    b->SetColourMultiplier(1, 0, 0, 1);
    EXPECT_EQ(b->GetMultiplierMode(), 1);
    b->SetTextColour(0, 0, 0, 1);
    EXPECT_EQ(b->GetMultiplierMode(), 2);
    // Setting the alpha counts as setting the multiplier, so the mode returns to 1.
    b->SetAlpha(0.5f);
    EXPECT_EQ(b->GetMultiplierMode(), 1);
    EXPECT_FLOAT_EQ(b->GetAlpha(), 0.5f);

    EXPECT_FALSE(b->RegisterIntVariable(nullptr, 0));
    EXPECT_TRUE(LogLastHas("0 val passed as mult"));
    EXPECT_EQ(window->AddButton("T", static_cast<_MWinButtonType>(15), MWIN_TEXBUT_NONE, "", 0, 0, 20, 20), nullptr)
        << "kinds that do not exist are refused, not faked";
    EXPECT_TRUE(LogLastHas("Control type 15 is not available"));
    EXPECT_EQ(window->AddButton("S", MWIN_BUTTON_HORZ_SCROLLBAR, MWIN_TEXBUT_NONE, "", 0, 0, 20, 20), nullptr);
    EXPECT_TRUE(LogLastHas("Use individual class buttons instead"));
}

TEST_F(MWinButtonTest, PressAndReleaseCallBack)
{
    MWinButton *b = AddPush(window, "B", 10, 10, 60, 20, 7);
    Move(120, 65);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->GetTextureState(), MWIN_TEXSTATE_PRESSED);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Release());
    EXPECT_EQ(events, std::vector<std::string>{"cb B 7"});

    events.clear();
    b->SetCallOnPress(1);
    Press();
    Release();
    EXPECT_EQ(events.size(), 2u) << "called on the press and again on the release";

    events.clear();
    Press(1);
    Release(1);
    EXPECT_TRUE(events.empty()) << "the other button does not press";
    EXPECT_FALSE(b->HandleKeyUp(13));

    // Keys the kind does not use go to the key callback.
    static int keys = 0;
    // Static, so that the lambda can use it without a capture and still serve as a plain function
    // pointer. It is set to 0 here because it outlives a single run of the test.
    keys = 0;
    b->SetKeyCallback([](int key, MWinButton *) -> char { return key == 'Q' ? (keys++, 1) : 0; });
    EXPECT_TRUE(Key('Q'));
    EXPECT_FALSE(Key('R'));
    EXPECT_EQ(keys, 1);
}

TEST_F(MWinButtonTest, TheControllerTakesPrecedenceOverTheControlsOwnCallback)
{
    MWinButton *b = AddPush(window, "B", 10, 10);
    RecordingController controller;
    window->SetController(&controller);
    // Refused while the window has a controller. The callback given by AddPush stays stored and
    // works again once the controller is turned off.
    EXPECT_FALSE(b->SetCallback(RecordingCallback, 0, 0, 1));
    EXPECT_TRUE(LogLastHas("Use controller"));
    EXPECT_TRUE(b->IsClickable()) << "a push button reports to the controller";
    EXPECT_TRUE(b->CallCallback(nullptr));
    EXPECT_EQ(events, std::vector<std::string>{"ctl B"}) << "the control's own callback is not called";

    window->TurnOffController();
    events.clear();
    EXPECT_TRUE(b->CallCallback(nullptr));
    EXPECT_EQ(events, std::vector<std::string>{"cb B 0"});

    b->ClearCallbacks();
    EXPECT_FALSE(b->CallCallback(nullptr)) << "no callback at all";
    EXPECT_FALSE(b->IsClickable());
}

TEST_F(MWinButtonTest, ACallbackThatDeletesItsOwnControlIsSafe)
{
    MWinButton *b = window->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "x", 10, 10, 60, 20, DeleteMyselfCB, 0, 0);
    MWinButton *other = AddPush(window, "O", 100, 10);
    // Counted with both buttons alive, so a drop of exactly one proves that the neighbour
    // survived. From the release on, b must not be used.
    const int live = MWin::GetLiveButtonCount();
    Move(120, 65);
    Press();
    EXPECT_TRUE(Release()) << "the release was used";
    EXPECT_EQ(events, std::vector<std::string>{"delete self"});
    EXPECT_EQ(MWin::GetLiveButtonCount(), live - 1);
    EXPECT_EQ(window->GetFirstButton(), other);
    EXPECT_EQ(window->GetButtonFromID("B", 0), nullptr);
    (void)b;
}

TEST_F(MWinButtonTest, ACallbackThatDeletesItsWholeWindowIsSafe)
{
    MWinButton *b = window->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "x", 10, 10, 60, 20, DeleteMyWindowCB, 0, 0);
    EXPECT_FALSE(b->CallCallback(nullptr)) << "the control is gone: the dispatch reports false";
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 0);

    // Through the keys too: Enter presses the control, which removes its screen.
    collection = AddCollection("C");
    window = AddWindow(collection, "W", WindowInfo(100, 50, 300, 200));
    window->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "x", 10, 10, 60, 20, DeleteMyWindowCB, 0, 0);
    Move(120, 65);
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 0);
}

TEST_F(MWinButtonTest, AControllerRemovingTheWindowOfAnInternalPartStopsTheDispatch)
{
    // An internal part (as a colour picker's bar) is in no group; its owner is.
    MWinButton *owner = AddPush(window, "Picker", 10, 10);
    static int forwarded = 0;
    forwarded = 0;
    // Created directly and not through AddButton, so the window does not list it and it is deleted
    // by hand below.
    MWinButton *part = new MWinButton(mwin, "Bar", window->GetGroup(), MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 0, 0,
                                      20, 20);
    part->SetOwnerControl(owner);
    part->SetCallback([](MWin *, _MWinButtonCallbackInfo *, int, int, void *) { forwarded++; }, 0, 0, nullptr, 0);
    RecordingController controller;
    window->SetController(&controller);

    // For a part with an owner both run, the controller first and then its own callback, unlike an
    // ordinary control, where the controller replaces the callback.
    EXPECT_TRUE(part->CallCallback(nullptr));
    EXPECT_EQ(forwarded, 1) << "the part's own forwarder runs after the controller";

    // The controller removes the picker's screen; the picker deletes its parts first, so nothing
    // of the part may be touched after the controller returns.
    static MWinButton *doomed = nullptr;
    doomed = part;
    controller.action = [](MWinButton *) {
        // The toolkit pointer is fetched first, because the part cannot be asked for it after the
        // delete.
        MWin *m = doomed->GetMWin();
        delete doomed;
        m->GetDesktop()->RemoveCollection("C");
    };
    EXPECT_FALSE(part->CallCallback(nullptr));
    // Still 1: the dispatch noticed that the part was gone and did not go on to its forwarder.
    EXPECT_EQ(forwarded, 1);
}
