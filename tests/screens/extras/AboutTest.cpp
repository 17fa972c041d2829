// The About screen: the pass through the main menu, the filled texts, the credits box, Back in
// and out of play; the What's New popup's sections, its closing note and its text's lifetime;
// the friends and developer layout screens.

#include <gtest/gtest.h>

#include <string>

#include "mwin/MWinScriptButton.h"
#include "records/GameIds.h"
#include "tests/screens/extras/ExtrasTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// These tests drive the About, friends and developer layout screens through ExtrasSuite and judge
// them by what they leave behind: the current screen, the start count of the tests' main menu, the
// texts and areas of buttons, and the log of the fake game. A test either begins with StartOnMain,
// so that there is a main menu to pass through and return to, or puts the game into play and
// starts the screens directly on About. Button presses are simulated by calling ButtonsCallback
// with the button. The What's New tests also run frames, because the popup's text is released
// while the toolkit runs.
class AboutTest : public ExtrasSuite
{
protected:
    AboutCC *About() { return screens->about; }
    std::string Text(MWinButton *b) { return b && b->GetTextP() ? b->GetTextP() : ""; }
};
} // namespace

TEST_F(AboutTest, OpenedFromTheMainMenuItPassesThroughItOnceAndShowsTheVersion)
{
    StartOnMain();
    // The count is read after StartOnMain, which has already started the main menu, so the checks
    // below measure only the starts caused by the visits to About.
    const int main_starts = screens->main->starts;
    screens->GotoScreen(KIV_SCREEN_ABOUT, nullptr);
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_ABOUT);
    EXPECT_EQ(screens->main->starts, main_starts + 1);
    EXPECT_EQ(About()->GetFillCount(), 1);
    EXPECT_EQ(Text(About()->m_Version), "Version 6.72");
    EXPECT_EQ(Text(About()->m_Title), "Corvella Solitaire");
    EXPECT_NE(Text(About()->m_Copyright).find("Quillfen"), std::string::npos);
    for (MWinButton *hidden : {About()->m_SendUser, About()->m_GetUser, About()->m_PlayPhone, About()->m_BoxExtra,
                               About()->m_Extra1, About()->m_Extra2, About()->m_ExtraAction})
        EXPECT_FALSE(hidden->IsShown()) << hidden->GetID();
    // The credits box reaches down to the bottom of the hidden extra box; the text sits inside it.
    const _Dimension *back = About()->m_DetailsBack->GetAreaP();
    const _Dimension *details = About()->m_Details->GetAreaP();
    // The expected height is 360 - 75.97 = 284.03. The text area is then inset by 2 on the left
    // and right and 4 at the top and bottom, which makes it 276.03 high.
    EXPECT_NEAR(back->height, 360 - 75.97f, 0.01f);
    EXPECT_NEAR(details->x, back->x + 2, 0.01f);
    EXPECT_NEAR(details->y, back->y + 4, 0.01f);
    EXPECT_NEAR(details->width, back->width - 4, 0.01f);
    EXPECT_NEAR(details->height, back->height - 8, 0.01f);
    const std::string credits = About()->GetCreditsText();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(credits.rfind("<1>created by\n", 0), 0u);
    EXPECT_EQ(credits.back(), '\n');
    // Three line breaks in a row would show as two empty lines; at most one empty line may
    // separate the credits' entries.
    EXPECT_EQ(credits.find("\n\n\n"), std::string::npos);
    // Again: the same sequence.
    screens->GotoScreen(KIV_SCREEN_MAIN, nullptr);
    screens->GotoScreen(KIV_SCREEN_ABOUT, nullptr);
    // Three starts since the count was taken: the pass on the first visit, the return to the main
    // menu, and the pass on the second visit.
    EXPECT_EQ(screens->main->starts, main_starts + 3);
    EXPECT_EQ(About()->GetFillCount(), 2);
    // Back goes to the main menu.
    About()->ButtonsCallback(About()->m_MainWin->GetHideButton(), nullptr);
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_MAIN);
    EXPECT_TRUE(game->log.empty());
}

TEST_F(AboutTest, DuringPlayItIsCentredAndBackResumesTheGame)
{
    // The state must be set before Start, because the fake game reports the main menu by default.
    game->state = GAME_STATE_PLAYING;
    ASSERT_TRUE(screens->SetCurrentScreen(KIV_SCREEN_ABOUT));
    screens->Start(1);
    // StartOnMain was not called, so a zero here proves that About opened during play without
    // passing through the main menu.
    EXPECT_EQ(screens->main->starts, 0);
    EXPECT_EQ(About()->GetFillCount(), 1);
    EXPECT_EQ(Text(About()->m_Version), "Version 6.72");
    // The group (the frame and the two small buttons on the right) moved left as one.
    const _Dimension *frame = About()->m_Frame1->GetAreaP();
    const _Dimension *send = About()->m_SendUser->GetAreaP();
    EXPECT_LT(frame->x, 160.0f);
    // The distance of 420 between the frame and the small button has to survive the move; a shift
    // of only one of them would change it.
    EXPECT_NEAR(send->x - frame->x, 420.0f, 0.01f);
    About()->ButtonsCallback(About()->m_MainWin->GetHideButton(), nullptr);
    // In play, Back asks the host to leave the screen, which the fake game records; from the main
    // menu the same button leaves this log empty.
    ASSERT_EQ(game->log.size(), 1u);
    EXPECT_EQ(game->log[0], "leave screen");
}

TEST_F(AboutTest, WhatsNewListsTheSectionsAndFreesItsTextWhenClosed)
{
    StartOnMain();
    screens->GotoScreen(KIV_SCREEN_ABOUT, nullptr);
    ASSERT_TRUE(About()->ShowWhatsNew());
    ASSERT_NE(About()->GetWhatsNewText(), nullptr);
    const std::string text = About()->GetWhatsNewText();
    size_t at = 0;
    for (const char *version : {"6.70", "6.40", "6.36", "6.00"})
    {
        const size_t found = text.find(std::string("<1<New in version ") + version + "\n\n");
        ASSERT_NE(found, std::string::npos) << version;
        // The + 1 lets the first section stand at position 0, where found > at would fail with 0 >
        // 0. Later headings differ from the one before, so they cannot share its position and must
        // come further on.
        EXPECT_GT(found + 1, at) << "newest first";
        at = found;
    }
    EXPECT_NE(text.find("<3<"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
    // Only the last 20 characters are searched. The note's ending "About screen." with three line
    // breaks takes 16, so it would be found there, while a mention in an earlier section does not
    // count.
    EXPECT_EQ(text.find("About screen.\n", text.size() - 20), std::string::npos) << "no note from the About screen";
    EXPECT_NE(mwin->GetPopupScript(), nullptr);
    // While it is up no second popup opens, and the refused text is not kept.
    EXPECT_FALSE(About()->ShowWhatsNew());
    // After a refused call the getter gives null even though the first popup is still up, so code
    // that needs the text must copy it before calling ShowWhatsNew again.
    EXPECT_EQ(About()->GetWhatsNewText(), nullptr);
    mwin->PopupButtonPressed(1);
    // The popup may need some frames to go away after the press; the limit of five keeps a popup
    // that never closes from hanging the test.
    for (int i = 0; i < 5 && mwin->GetPopupScript(); i++)
        Frame();
    EXPECT_EQ(About()->GetWhatsNewText(), nullptr);
    // Shown again after it closed: a new text, freed when it closes.
    ASSERT_TRUE(About()->ShowWhatsNew());
    EXPECT_NE(About()->GetWhatsNewText(), nullptr);
    mwin->PopupButtonPressed(1);
    for (int i = 0; i < 5 && About()->GetWhatsNewText(); i++)
        Frame();
    EXPECT_EQ(About()->GetWhatsNewText(), nullptr);
}

TEST_F(AboutTest, WhatsNewShownByTheGameEndsWithTheNote)
{
    StartOnMain();
    // Called while the main menu is the current screen, unlike the test above, and that is the
    // case in which the note is added.
    ASSERT_TRUE(About()->ShowWhatsNew());
    // The text is copied into a string because the buffer behind the pointer is gone after
    // FreeWhatsNewText.
    const std::string text = About()->GetWhatsNewText();
    EXPECT_NE(text.find("<4>This message can also be viewed from the About screen.\n"), std::string::npos);
    About()->FreeWhatsNewText();
    EXPECT_EQ(About()->GetWhatsNewText(), nullptr);
}

TEST_F(AboutTest, TheFriendsScreensReportAndGoBack)
{
    StartOnMain();
    for (unsigned id : {14u, 15u})
    {
        // A fresh capture for each screen keeps the count at exactly one message per id.
        LogCapture log;
        screens->GotoScreen(id, nullptr);
        // The screen sends the player back while it is being opened, so the main menu is already
        // current when GotoScreen returns.
        EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_MAIN) << id;
        EXPECT_EQ(log.Count("Not implemented."), 1) << log.All();
        EXPECT_TRUE(log.Has(id == 14 ? "StartingCB@FriendsCC" : "StartingCB@FriendsListCC")) << log.All();
    }
    EXPECT_FALSE(screens->friends->ButtonsCallback(screens->friends->m_FbConnect, nullptr));
}

TEST_F(AboutTest, TheDeveloperLayoutsShowTheirControlsAndDoNothingElse)
{
    StartOnMain();
    screens->GotoScreen(KIV_SCREEN_LAYOUTS, nullptr);
    LayoutsCC *layouts = screens->layouts;
    ASSERT_NE(layouts->m_MainWin, nullptr);
    int n = 0;
    for (MWinButton *b = layouts->m_MainWin->GetFirstButton(); b; b = b->GetNext())
        n++;
    // A lower bound, so further controls can be added to the layout without touching this test.
    EXPECT_GE(n, 23);
    EXPECT_FLOAT_EQ(layouts->m_XP2->GetAreaP()->x, 210.11f);
    EXPECT_FLOAT_EQ(layouts->m_XNext->GetAreaP()->width, 39.71f);
    // False means the press was not handled; the screen must also stay where it is.
    EXPECT_FALSE(layouts->ButtonsCallback(layouts->m_Save, nullptr));
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_LAYOUTS);
    screens->GotoScreen(KIV_SCREEN_DESIGNER, nullptr);
    DesignerCC *designer = screens->designer;
    ASSERT_NE(designer->m_MainWin, nullptr);
    EXPECT_NE(designer->m_ScalePlus3, nullptr);
    EXPECT_NE(designer->m_RatioOne, nullptr);
    EXPECT_FALSE(designer->ButtonsCallback(designer->m_Done, nullptr));
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_DESIGNER);
    EXPECT_TRUE(game->log.empty());
}
