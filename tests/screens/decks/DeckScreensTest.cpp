// The deck screens on the real toolkit and card set: the registry, choosing decks and backs,
// creating decks (with the list's limit and the names it refuses), the designer's samples, the
// print sheets and their clean-up, publishing to the loopback deck service, and the picture
// editor's start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <zlib.h>

#include "cards/Cards.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngOpenWith_PC.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinScrollbar.h"
#include "records/GameIds.h"
#include "screens/decks/DeckGen.h"
#include "screens/decks/DeckGenPages.h"
#include "screens/decks/Decks.h"
#include "screens/decks/Print.h"
#include "screens/decks/Publish.h"
#include "tests/fixtures/deckstub/DeckServiceStub.h"
#include "tests/screens/decks/DecksWorld.h"

namespace fs = std::filesystem;

namespace
{
// The horizontal and vertical density of a JFIF file (units 1: dots per inch), or -1.
int JpegDensity(const std::string &path)
{
    // Offsets count from the J of the identifier: the unit byte is at 7, then two big-endian
    // 16-bit densities at 8 and 10. The bytes 1 and 44 give 1 * 256 + 44 = 300. Unequal densities
    // also give -1, so one number can stand for both.
    const std::string data = ReadFile(path);
    const size_t at = data.find("JFIF");
    if (at == std::string::npos || at + 11 > data.size() || data[at + 7] != 1)
        return -1;
    const int x = ((unsigned char)data[at + 8] << 8) | (unsigned char)data[at + 9];
    const int y = ((unsigned char)data[at + 10] << 8) | (unsigned char)data[at + 11];
    return x == y ? x : -1;
}

// Returns bare file names in no fixed order. With the error code passed in, a missing folder gives
// an empty list and not an exception, so a caller comparing sizes sees 0.
std::vector<std::string> Tgas(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".tga")
            names.push_back(e.path().filename().string());
    return names;
}
} // namespace

class DeckScreens : public DecksSuite
{
protected:
    DecksCC *Chooser() { return screens->cards->GetDecksCC(); }
    DeckGenCC *Designer() { return screens->cards->GetDeckGenCC(); }
    // Returns void because the ASSERT macros need that; a failed one leaves this helper only.
    void OpenChooser()
    {
        screens->GotoScreen(DecksCC::SCREEN_ID, nullptr);
        ASSERT_EQ(screens->GetCurrentScreen(), DecksCC::SCREEN_ID);
        ASSERT_NE(Chooser()->m_Deck, nullptr);
    }
    // The path depends on the deck that is current at the time of the call, so a test that changes
    // decks must call it again, and one that needs the old folder must keep the string.
    // Backslashes become slashes so that the file calls here can open the result.
    std::string GenFolder()
    {
        std::string path = std::string(GetCards()->DecksGetDeckGenPath()) + "/" +
                           DecksGetCurrentDeckName(GetCards(), DeckOptions());
        for (char &c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
    // A use of a control, as the toolkit reports it.
    bool Use(MWinCollectionController *cc, MWinButton *b, char dragging = 0)
    {
        _MWinButtonCallbackInfo info;
        // Fields that are not set below reach the callback as zero and not as leftovers of the
        // stack.
        memset(&info, 0, sizeof(info));
        info.button = b;
        info.scroll_dragging = dragging;
        return cc->ButtonsCallback(b, &info);
    }
};

// One suite a group, so that each runs in a program (and within a time limit) of its own.
class DeckChooser : public DeckScreens
{
};
class DeckDesigner : public DeckScreens
{
};
class DeckPrint : public DeckScreens
{
};
class DeckPublish : public DeckScreens
{
};

TEST_F(DeckChooser, TheRegistryHoldsFourScreensAndTheirGraphics)
{
    EXPECT_FALSE(screens->cards->RegisterScreens()) << "the ids are taken already";
    screens->GotoScreen(PrintCC::SCREEN_ID, nullptr);
    EXPECT_EQ(screens->GetCurrentScreen(), PrintCC::SCREEN_ID);
    EXPECT_TRUE(screens->cards->CreateGraphics());
    screens->GotoScreen(PublishCC::SCREEN_ID, nullptr);
    EXPECT_EQ(screens->GetCurrentScreen(), PublishCC::SCREEN_ID);
    EXPECT_TRUE(screens->cards->CreateGraphics());
    screens->cards->ReleaseGraphics();
}

TEST_F(DeckChooser, TheChooserShowsTheDeckAndTheBacksAndTakesAnotherOfEach)
{
    OpenChooser();
    DecksCC *c = Chooser();
    for (int i = 0; i < DECKS_NUM_PREVIEWS; i++)
        EXPECT_TRUE(c->GetPreviewTexture(i)->IsOk()) << i;
    EXPECT_FALSE(c->m_Edit->IsEnabled()) << "a standard deck is not edited";
    EXPECT_TRUE(c->m_New->IsEnabled());
    // Page 1: the 20 standard backs and 12 empty slots with their "+".
    game->host.options.decksSet = 1;
    c->UpdateButtons();
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
        EXPECT_EQ(c->m_Card[n]->IsShown(), n < 20) << n;
    // The page shows the backs small: each is held at 256 pixels at most, not as its picture
    // (1024 pixels square) is.
    for (int n = 0; n < 20; n++)
    {
        ASSERT_TRUE(c->GetBackTexture(n)->IsOk()) << n;
        EXPECT_LE(c->GetBackTexture(n)->GetWidth(), 256) << n;
        EXPECT_LE(c->GetBackTexture(n)->GetHeight(), 256) << n;
        // The lower bound catches a back that was shrunk too far to look right on the page.
        EXPECT_GE(c->GetBackTexture(n)->GetWidth(), 128) << n;
    }
    EXPECT_STREQ(c->m_CardEdit[0]->GetTextP(), "+");
    // The "+" of an empty slot stands in the middle of the slot, not in the corner of a back
    // that is not there.
    for (int k = 0; k < DECKS_NUM_BACKS - DECKS_FIRST_CUSTOM_BACK; k++)
    {
        // Centres are compared, not corners, since the plus and its slot differ in size.
        const _Dimension *cell = c->m_Card[DECKS_FIRST_CUSTOM_BACK + k]->GetAreaP();
        const _Dimension *plus = c->m_CardEdit[k]->GetAreaP();
        EXPECT_FLOAT_EQ(plus->x + plus->width / 2, cell->x + cell->width / 2) << k;
        EXPECT_FLOAT_EQ(plus->y + plus->height / 2, cell->y + cell->height / 2) << k;
    }
    EXPECT_FLOAT_EQ(c->m_Card[0]->GetAreaP()->x, 110.5f);
    EXPECT_FLOAT_EQ(c->m_Card[0]->GetAreaP()->y, 69.5f);
    ASSERT_TRUE(Use(c, c->m_Card[5]));
    EXPECT_EQ(DeckOptions()->cur_back_desktop, 5);
    // Another deck from the list.
    DeckOptions()->cur_deck_desktop = 2;
    // The option is written first, as the list would have done, and the use then makes the screen
    // act on it.
    ASSERT_TRUE(Use(c, c->m_Deck));
    EXPECT_EQ(DeckOptions()->cur_deck_desktop, 2);
    EXPECT_TRUE(c->GetPreviewTexture(0)->IsOk());
    // GenFolder is asked after the change, so this looks for the ace in the new deck's folder.
    EXPECT_TRUE(fs::exists(GenFolder() + "/as.tga"));
    c->GoBack(true);
    // The host's loaded state is compared only after the screen is left with GoBack.
    EXPECT_EQ(game->host.GetDecksLoadedState()->deck, 2);
}

TEST_F(DeckChooser, NoDeckIsMadePastFiftyOrUnderARefusedName)
{
    OpenChooser();
    DecksCC *c = Chooser();
    struct Case
    {
        const char *name;
        const char *message;
    };
    // An empty name, a leading blank, a step to the parent folder and a plain separator: each
    // could make a folder that is unnamed, hard to tell apart or outside the decks folder.
    const Case refused[] = {{"", "Decks_InvalidNewDeckName"},
                            {" Lead", "Decks_InvalidNewDeckName"},
                            {"../Out", "Decks_InvalidNewDeckName"},
                            {"a/b", "Decks_InvalidNewDeckName"}};
    for (const Case &r : refused)
    {
        // The name goes straight into the popup's buffer, and AfterNewPopup(1) stands for the
        // player's confirmation.
        strcpy(c->GetNewDeckNameBuffer(), r.name);
        c->AfterNewPopup(1);
        EXPECT_EQ(PopupText(), EngLanguagesGetText(r.message)) << r.name;
        // Closed so that the next round reads the message of its own popup.
        mwin->ClosePopupIfOn();
    }
    // This is where "../Out" would have ended up, one level above the decks.
    EXPECT_FALSE(fs::exists(dir + "/data/Quillfen/Common/Out"));
    // 4 standard decks and 46 of the player's fill the list.
    for (int i = 0; i < 46; i++)
        fs::create_directories(CommonDecks() + "/Deck " + std::to_string(i));
    // The folders were made behind the list's back, so it has to be read again before the button
    // can reflect the 50 decks.
    DecksRefreshDeckList(GetCards());
    c->UpdateButtons();
    EXPECT_FALSE(c->m_New->IsEnabled());
    strcpy(c->GetNewDeckNameBuffer(), "Fresh");
    // Called directly although the button is off, to show that the limit is also checked behind
    // the button.
    c->AfterNewPopup(1);
    EXPECT_EQ(PopupText(), EngLanguagesGetText("Decks_TooManyDecks"));
    EXPECT_FALSE(fs::exists(CommonDecks() + "/Fresh")) << "nothing is written past the limit";
    EXPECT_EQ(screens->GetCurrentScreen(), DecksCC::SCREEN_ID);
}

TEST_F(DeckDesigner, ANewDeckOpensTheDesignerWhoseSamplesFollowTheSettings)
{
    OpenChooser();
    DecksCC *c = Chooser();
    strcpy(c->GetNewDeckNameBuffer(), "Mine");
    c->AfterNewPopup(1);
    ASSERT_TRUE(fs::is_directory(CommonDecks() + "/Mine"));
    ASSERT_EQ(screens->GetCurrentScreen(), DeckGenCC::SCREEN_ID);
    DeckGenCC *d = Designer();
    EXPECT_EQ(game->state, 5);
    EXPECT_STREQ(d->m_Name->GetTextP(), "Mine");
    // Pips page: a held scrollbar regenerates nothing, its release does.
    game->host.options.deckGenEdit = 0;
    const std::string four = GenFolder() + "/4s.tga";
    ASSERT_TRUE(fs::exists(four));
    const std::string before = ReadFile(four);
    MWinButton *pip_w = d->FindPageControl("MainPipW");
    ASSERT_NE(pip_w, nullptr);
    ASSERT_TRUE(pip_w->IsShown());
    // The setting is changed directly in place of the scrollbar; the two uses below only report
    // that it is being dragged and then released.
    GetCards()->DecksGetMcgSettings()->main_pip_w = 1.9f;
    const int generated = d->GetSamplesGenerated();
    EXPECT_TRUE(Use(d, pip_w, 1));
    EXPECT_EQ(d->GetSamplesGenerated(), generated);
    EXPECT_TRUE(Use(d, pip_w, 0));
    // The pips page has four samples, and one release makes each of them once.
    EXPECT_EQ(d->GetSamplesGenerated(), generated + 4);
    EXPECT_NE(ReadFile(four), before) << "the four of spades shows the bigger pips";
    EXPECT_TRUE(d->IsDeckChanged());
    // Ranks page: its thirteen samples, then a new rank size.
    game->host.options.deckGenEdit = 4;
    EXPECT_TRUE(Use(d, d->m_EditSet));
    // The counter runs on over the pages: the four from before plus one for each of the thirteen
    // ranks.
    EXPECT_EQ(d->GetSamplesGenerated(), generated + 4 + 13);
    EXPECT_TRUE(d->FindPageControl("RankW")->IsShown());
    EXPECT_FALSE(pip_w->IsShown());
    const std::string ace = GenFolder() + "/as.tga";
    // Read after the page was switched, so the difference found below comes from the new rank size
    // alone.
    const std::string ace_before = ReadFile(ace);
    GetCards()->DecksGetMcgSettings()->rank_w = 3.5f;
    EXPECT_TRUE(Use(d, d->FindPageControl("RankW")));
    EXPECT_NE(ReadFile(ace), ace_before);
    EXPECT_TRUE(d->GetSampleTexture(4, 0)->IsOk());
    // The kings, queens and jacks share one picture type.
    game->host.options.deckGenEdit = 6;
    EXPECT_TRUE(Use(d, d->m_EditSet));
    // Only the control for the kings is touched; the queens and jacks must follow it.
    MWinChoice::From(d->FindPageControl("Kings"))->ChoiceSetSel(1, 1);
    const _CardsDgSettings *dg = GetCards()->DecksGetDgSettings();
    EXPECT_EQ(dg->kings_type, 1);
    EXPECT_EQ(dg->queens_type, 1);
    EXPECT_EQ(dg->jacks_type, 1);
    MWinChoice::From(d->FindPageControl("Kings"))->ChoiceSetSel(0, 1);
    // Leaving saves the settings and makes the whole deck again.
    d->Done();
    EXPECT_FALSE(d->IsDeckChanged());
    EXPECT_NE(game->state, 5);
    // The 3.5 set for rank_w above has to reach the saved text with its five decimals.
    EXPECT_NE(ReadFile(CommonDecks() + "/Mine/Settings.dat").find("MCG_RANK_W: 3.50000"), std::string::npos);
    EXPECT_EQ(Tgas(GenFolder()).size(), 54u);
}

TEST_F(DeckDesigner, TheDesignerRefusesAStandardDeck)
{
    // An empty log makes sure that the message found below comes from this visit to the screen.
    DebugClearLogs(0);
    screens->GotoScreen(DeckGenCC::SCREEN_ID, nullptr);
    EXPECT_TRUE(LogHas("Invalid deck num 1"));
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_MAIN);
    EXPECT_EQ(game->state, 2);
}

TEST_F(DeckPrint, PrintWritesSevenSheetsAndRemovesOnlyItsScratchFolder)
{
    ASSERT_GE(MakeDeck("Printed"), 0);
    // The deck's pictures must exist before the print, or there would be nothing to show that the
    // clean-up spares them.
    ASSERT_GE(game->host.loadCards->GenerateDeckIfNeeded(0, 0, 1), 0);
    // Kept as a string now, because the generator's path is free to change while printing and the
    // comparison must stay on the deck's own folder.
    const std::string own = GenFolder();
    const size_t own_count = Tgas(own).size();
    ASSERT_EQ(own_count, 54u);
    screens->GotoScreen(PrintCC::SCREEN_ID, nullptr);
    ASSERT_EQ(screens->GetCurrentScreen(), PrintCC::SCREEN_ID);
    PrintCC *p = screens->cards->GetPrintCC();
    // Without a print the clean-up touches nothing, even with the generator on the deck's folder.
    p->DeletePrintDeckFiles();
    EXPECT_EQ(Tgas(own).size(), own_count);
    ASSERT_TRUE(p->DoCreateFiles()) << LogLastLine();
    const std::string out = dir + "/home/Desktop/Corvella Printing";
    EXPECT_EQ(p->GetOutputFolder(), out);
    // One sheet for the back and six for the fronts make the seven.
    std::vector<std::string> sheets = {PrintBackSheetPath(out)};
    for (int s = 1; s <= 6; s++)
        sheets.push_back(PrintFrontSheetPath(out, s));
    for (const std::string &sheet : sheets)
    {
        int w = 0, h = 0;
        ASSERT_TRUE(EngTexture::GetImageFileSize(sheet.c_str(), &w, &h)) << sheet;
        // A4 at 300 dots per inch: 210 mm / 25.4 * 300 is about 2480, and 297 mm gives about 3508.
        EXPECT_EQ(w, 2480) << sheet;
        EXPECT_EQ(h, 3508) << sheet;
        EXPECT_EQ(JpegDensity(sheet), 300) << sheet;
    }
    // The scratch folder is gone once the sheets are written, while the deck's own folder keeps
    // its 54 pictures.
    EXPECT_FALSE(fs::exists(dir + "/data/Quillfen/Corvella/PrintDeckGen/PrintDeck"));
    EXPECT_EQ(Tgas(own).size(), own_count) << "the deck's own pictures stay";
    EXPECT_EQ(GetCards()->GenerateGetCardTextureSize(), 128) << "the normal size is back";
    EXPECT_EQ(PopupText().find("Corvella Printing") != std::string::npos, true);
}

TEST_F(DeckPublish, PublishingSendsTheDeckWithItsOwnBaseToTheService)
{
    ASSERT_TRUE(CurlInterface_InitCurl());
    DeckServiceStub stub;
    TempFolder settings("decks-publish-settings");
    // The publishing address is read from the settings, so this file points it at the stub. It
    // must be loaded before the first Send.
    std::ofstream(settings.File("Security.ini")) << PUBLISH_SETTING_ADDRESS << "=" << stub.BaseAddress() << "\n";
    EngSecuritySettingsLoad(settings.File("Security.ini").c_str());
    ASSERT_GE(MakeDeck("Sent"), 0);
    // The deck's own base picture.
    fs::copy_file(std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png", CommonDecks() + "/Sent/Base.png",
                  fs::copy_options::overwrite_existing);
    // Of the empty deck's own pictures only the base is kept.
    ASSERT_TRUE(DeckGenLoadSettings(GetCards(), DeckOptions()));
    _CardsDgSettings *dg = GetCards()->DecksGetDgSettings();
    dg->suits_type = dg->ranks_type = dg->aces_type = dg->kings_type = dg->queens_type = dg->jacks_type = 0;
    dg->base_type = 1;
    // Saved to the deck's settings before the publish screen is opened, so that the choice of
    // pictures does not live in memory alone.
    ASSERT_TRUE(DeckGenSaveSettings(GetCards(), DeckOptions()));
    screens->GotoScreen(PublishCC::SCREEN_ID, nullptr);
    ASSERT_EQ(screens->GetCurrentScreen(), PublishCC::SCREEN_ID);
    PublishCC *p = screens->cards->GetPublishCC();
    // Without the two agreements nothing is sent.
    p->Send();
    EXPECT_EQ(PopupText(), EngLanguagesGetText("Publish_MustAcceptCopyright"));
    mwin->ClosePopupIfOn();
    // Ticked without running the control's callback; Send looks at the state itself.
    MWinChoice::From(p->m_Copy)->ChoiceSetSelNoCB(1);
    MWinChoice::From(p->m_Allow)->ChoiceSetSelNoCB(1);
    p->Send();
    EXPECT_EQ(PopupText(), EngLanguagesGetText("Publish_DeckSentOk"));
    const std::vector<DeckStubRequest> requests = stub.Requests();
    // One sending is three requests in a fixed order: a check, the upload by POST, and a closing
    // call to the check script. The first and the last differ only in "&check=1".
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, std::string(PUBLISH_CHECK_SCRIPT) +
                                      "?game=FreeCorvella&v=430&p=W&un=065108&uid=42&check=1");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[2].target, std::string(PUBLISH_CHECK_SCRIPT) + "?game=FreeCorvella&v=430&p=W&un=065108&uid=42");
    // The body is the payload with the base picture in slot 1.
    const std::string png = ReadFile(CommonDecks() + "/Sent/Base.png");
    std::vector<unsigned char> payload(1 << 20);
    // Goes in as the room in the buffer and comes back as the unpacked length.
    uLongf n = payload.size();
    ASSERT_EQ(uncompress(payload.data(), &n, reinterpret_cast<const Bytef *>(requests[1].body.data()),
                         requests[1].body.size()),
              Z_OK);
    // The extension takes three bytes at 584 and the picture starts at 587, so 36 bytes of the
    // payload lie behind the picture: 587 + 36 = 623 = 620 + 3.
    ASSERT_EQ(n, 620 + 3 + png.size());
    // The texts sit at fixed offsets and end with a null, which the string comparisons rely on.
    EXPECT_STREQ(reinterpret_cast<const char *>(&payload[0]), "Al");
    EXPECT_STREQ(reinterpret_cast<const char *>(&payload[144]), "France");
    EXPECT_STREQ(reinterpret_cast<const char *>(&payload[272]), "Sent");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&payload[584]), 3), "png");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&payload[587]), png.size()), png);
    mwin->ClosePopupIfOn();
    // A refused check and a short upload end the sequence with their messages.
    screens->GotoScreen(PublishCC::SCREEN_ID, nullptr);
    p = screens->cards->GetPublishCC();
    MWinChoice::From(p->m_Copy)->ChoiceSetSelNoCB(1);
    MWinChoice::From(p->m_Allow)->ChoiceSetSelNoCB(1);
    // The number of the refusal is shown with 10000 added, so 5 becomes 10005.
    stub.SetCheckReply("?X 5");
    p->Send();
    EXPECT_EQ(PopupText(), "Problem sending [10005]");
    mwin->ClosePopupIfOn();
    // The body would allow the upload, but the status 500 counts as a failed connection whatever
    // the body says.
    stub.SetCheckReply("?Y", 500);
    p->Send();
    EXPECT_EQ(PopupText(), EngLanguagesGetText("Misc_CouldNotConnectToQuillfen"));
    mwin->ClosePopupIfOn();
    stub.SetCheckReply("?Y");
    // The check passes again, and the stub now reports only 10 bytes received, fewer than were
    // sent.
    stub.SetUploadCount(10);
    p->Send();
    EXPECT_EQ(PopupText(), EngLanguagesGetText("Publish_NotAllDataSent"));
    mwin->ClosePopupIfOn();
    // The settings outlast this test, and the stub's address is of no use once the stub is gone.
    EngSecuritySettingsClear();
}

TEST_F(DeckDesigner, ThePictureEditorGetsThePictureAsOneArgument)
{
    // A real start: a script records its arguments; the path holds blanks and shell signs.
    const std::string script = dir + "/editor.sh", record = dir + "/args.txt";
    // Each argument is written on a line of its own in brackets, so a path split at its blank
    // would show as two lines.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << record << "'\n";
    chmod(script.c_str(), 0755);
    const std::string picture = dir + "/Al's deck/$(touch x) Base.png";
    // The path goes in with a backslash after the folder, yet the record is expected with a slash:
    // the start converts it on the way.
    ASSERT_TRUE(EngStartProgramWithFile(script.c_str(), (dir + "\\Al's deck/$(touch x) Base.png").c_str(), dir.c_str()));
    // The program runs beside the test, so its record is awaited for up to 500 * 10 ms, five
    // seconds.
    for (int i = 0; i < 500 && ReadFile(record).empty(); i++)
        usleep(10000);
    EXPECT_EQ(ReadFile(record), "[" + picture + "]\n");
    // A shell that expanded the path would have run the touch inside it and left this file.
    EXPECT_FALSE(fs::exists(dir + "/x"));
    EXPECT_FALSE(EngStartProgramWithFile((dir + "/missing").c_str(), picture.c_str(), nullptr));
    EXPECT_FALSE(EngStartProgramWithFile("editor.sh", picture.c_str(), nullptr)) << "only an absolute path runs";

    // From the designer: a deck's own base picture goes to the chosen editor.
    ASSERT_GE(MakeDeck("Edited"), 0);
    fs::copy_file(std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png", CommonDecks() + "/Edited/Base.png",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(DeckGenLoadSettings(GetCards(), DeckOptions()));
    GetCards()->DecksGetDgSettings()->base_type = 1;
    ASSERT_TRUE(DeckGenSaveSettings(GetCards(), DeckOptions()));
    // Set before the screen is entered, so that it opens on the page with the base picture.
    game->host.options.deckGenEdit = 2;
    screens->GotoScreen(DeckGenCC::SCREEN_ID, nullptr);
    ASSERT_EQ(screens->GetCurrentScreen(), DeckGenCC::SCREEN_ID);
    DeckGenCC *d = Designer();
    EXPECT_TRUE(d->m_EditElem->IsShown());
    // The host keeps the designer's options as raw storage; the view as _DeckGenOptions gives
    // access to text1, from which the editor's path is taken.
    _DeckGenOptions *gen = reinterpret_cast<_DeckGenOptions *>(game->host.options.deckGenOptions);
    strcpy(gen->text1, script.c_str());
    // Static, so that the lambda can fill it without a capture; cleared because it would keep its
    // content if the test ran again.
    static std::vector<std::string> started;
    started.clear();
    d->SetStartEditorFn([](const char *program, const char *file, const char *) -> char {
        started = {program, file};
        // Zero reports a failed start, which leads to the message checked below, and no program
        // runs.
        return 0;
    });
    d->EditElemAfterPopupCB();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], script);
    // The next line counts back eight characters, the length of "Base.png"; on a shorter string
    // the start would wrap round.
    ASSERT_GT(started[1].size(), 9u);
    EXPECT_EQ(started[1].substr(started[1].size() - 8), "Base.png") << started[1];
    EXPECT_EQ(PopupText(), EngLanguagesGetText("DeckGen_EditorNotStarted")) << "a failed start is reported";
    mwin->ClosePopupIfOn();
    d->Done();
}

TEST_F(DeckDesigner, AChangedElementPictureIsSeenAtTheNextSecondsCheck)
{
    ASSERT_GE(MakeDeck("Watched"), 0);
    const std::string picture = CommonDecks() + "/Watched/Base.png";
    fs::copy_file(std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png", picture, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(DeckGenLoadSettings(GetCards(), DeckOptions()));
    GetCards()->DecksGetDgSettings()->base_type = 1;
    ASSERT_TRUE(DeckGenSaveSettings(GetCards(), DeckOptions()));
    game->host.options.deckGenEdit = 2;
    screens->GotoScreen(DeckGenCC::SCREEN_ID, nullptr);
    ASSERT_EQ(screens->GetCurrentScreen(), DeckGenCC::SCREEN_ID);
    DeckGenCC *d = Designer();
    EXPECT_TRUE(Use(d, d->m_EditSet));
    // The clock is a global that other tests share, so it is kept here and put back at the end.
    const double kept_time = eng_main_current_time;
    eng_main_current_time = 1000.0;
    d->TickCB(); // the first check starts the one-second rhythm
    const int generated = d->GetSamplesGenerated();
    // 1.5 seconds after the first tick, so a check is due and finds the file as it was. The next
    // one is due a second after this.
    eng_main_current_time = 1001.5;
    d->TickCB();
    EXPECT_EQ(d->GetSamplesGenerated(), generated) << "an untouched picture makes nothing again";

    // The editor saves the picture: not seen within the second, seen at the next check.
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::seconds(30));
    // Only half a second after the check at 1001.5, so the new file time is not looked at yet.
    eng_main_current_time = 1002.0;
    d->TickCB();
    EXPECT_EQ(d->GetSamplesGenerated(), generated);
    // 1.1 seconds after that check, so this tick looks at the file again.
    eng_main_current_time = 1002.6;
    d->TickCB();
    EXPECT_GT(d->GetSamplesGenerated(), generated) << "the samples show the saved picture";
    const int after = d->GetSamplesGenerated();
    // Another check is due by now, and the file time has not moved since the last one.
    eng_main_current_time = 1004.0;
    d->TickCB();
    EXPECT_EQ(d->GetSamplesGenerated(), after) << "one change is taken once";
    eng_main_current_time = kept_time;
    d->Done();
}
