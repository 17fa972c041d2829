// Game: creating and deleting the components in their binding order, the start-up steps, and the
// device objects of the game (textures, the font, the menu background) with the projection and
// the clear colour.

#include "game/Game.h"
#include "game/GameHosts.h"
#include "game/GameSaveFailures.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngPicture.h"
#include "engine/graphics/EngTexture.h"
#include "game/Anim.h"
#include "game/Cameras.h"
#include "game/Effects.h"
#include "game/GameMenu.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/Battery.h"
#include "game/celebration/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "game/TutorialsGameHost.h"
#include "screens/extras/VideosList.h"
#include "game/Viewport.h"
#include "game/Sound.h"
#include "game/Splash.h"
#include "game/GameServices.h"
#include "game/Program.h"
#include "game/ResolutionSettings.h"
#include "platform/win32/Win32Process.h"
#include "mwin/MWin.h"
#include "mwin/MWinFonts.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"
#include "screens/main/Help.h"
#include "screens/main/KivMWin.h"
#include "screens/main/KivScreens.h"
#include "screens/options/Modules.h"
#include "screens/options/Sets.h"
#include "screens/players/Score.h"
#include "screens/players/ScoreRulesGen.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"

namespace
{
// The near and far planes of the last SetNearFarPlanes call: 0 the table's, 1 the wide range.
signed char game_near_far_flag = 0;
// Set by the first Post3dInit that gets past its component check, so later calls in the same
// process do not log the resolution again.
char game_resolution_logged = false;

#define GAME_SCORE_BG_FILE "Data\\Main\\0152.dat"
#define GAME_FONT_FILE "Data\\Main\\0100.dat"
// Folder and file are separate here because EngPicture::LoadFromFile takes them as two arguments,
// unlike the texture and font paths above.
#define GAME_MENU_PICTURE_FOLDER "Data\\Main"
#define GAME_MENU_PICTURE_FILE "0139.dat"

// Takes the pointer by reference so the caller's own variable becomes null. A null pointer is
// fine, since delete ignores it.
template <class T> void GameDelete(T *&p)
{
    delete p;
    p = nullptr;
}
} // namespace

// The order is shared with the made array in the constructor and with the numbers passed to noted
// in DeleteComponents. Index 18, for example, must be "Effects" in all three, or the log names the
// wrong component.
const char *const Game::component_names[GAME_NUM_COMPONENTS] = {
    "EngFont", "MWin",  "UserClass", "Cards",   "DecksInUse",   "GenClass",   "KivCards", "LoadCards", "Cameras",
    "Sets",    "KivScreens", "GameMenu", "GameTime", "Tutorials", "TutPlay", "Score", "Stats",   "Misc",
    "Effects", "Anim",  "AnimGameOver", "AnimPlayer", "Viewport", "Videos", "Sound"};

// The font of the interface: only font number 0 exists.
static char KivMWinCreateFontApartTemp(int number, const char *file, EngFont *font)
{
    // A wrong number is logged, while a missing file name or font below fails quietly and leaves
    // the report to CreateFontA.
    if (number != 0)
    {
        DebugError(ENG_FUNC, "Bad font number %d", number);
        return false;
    }
    if (!file || !file[0] || !font)
        return false;
    // The braces zero any field not set below. The effect is handed to the font before the
    // creation call, which has no argument for it.
    _EngFontGlyphEffect effect{};
    effect.border = 2;
    effect.shadow_x = 7;
    effect.shadow_y = 6;
    effect.shadow_factor_0 = 0.0f;
    effect.shadow_factor_1 = 0.76654899f;
    effect.blur_passes_0 = 3;
    effect.blur_passes_1 = 2;
    font->SetGlyphEffectParms(&effect);
    // Every letter of ISO 8859-1 up to 255 (ÿ): a name typed with ö, ø, ü or þ is drawn whole.
    if (!font->CreateFromFontFile(file, 1, 144, 32, 32, 255, nullptr, 0, 0.16040400f, 0.20488900f, 2.0001349f,
                                  6.7470002f, 0, 0, 0, 0, 1))
    {
        DebugError(ENG_FUNC, "EngFont::Create failed <Main>");
        return false;
    }
    return true;
}

// The reference points into m_host_set, so it is valid only once the constructor has made the set
// and for as long as the Game lives.
const MWinGame &Game::GetHosts() const
{
    return m_host_set->screens;
}

// Builds the services, then the hosts, then the components. Component allocations do not throw: a
// failed one leaves a null pointer and is marked in the log, which is why the methods below test
// m_parts members before using them. A component that depends on a missing one is not made either,
// as with KivScreens without MWin.
Game::Game(Program *program, const char *name, char flag) : m_program(program), m_flag(flag)
{
    // A null name becomes an empty string, and the copy is limited to the size of m_name.
    EngSafeStrcpy(m_name, name ? name : "", sizeof(m_name));
    m_state = GAME_STATE_CONSTRUCTED;
    m_services.reset(new (std::nothrow) GameServices(this));
    DebugExitIfFalse(m_services != nullptr, ENG_FUNC, "No services");
    // A borrowed pointer: m_services keeps ownership, so it must outlive the components that
    // receive it.
    GenServices *services = m_services.get();
    // The hosts the other libraries reach the game through.
    m_host_set = std::make_unique<GameHostSet>(*this);

    // The binding order: later constructors reach earlier components through the getters.
    m_parts.font = new (std::nothrow) EngFont();
    // Receives the address of a member of the host set, as several components below do. The set
    // must therefore exist before them and stay at the same place until they are deleted.
    m_parts.mwin = new (std::nothrow) MWin(&m_host_set->screens);
    m_parts.user = new (std::nothrow) UserClass(&m_host_set->user_game);
    m_parts.cards = new (std::nothrow) Cards(services);
    m_parts.decks_in_use = new (std::nothrow) DecksLoadedState();
    m_parts.gen = new (std::nothrow) GenClass(services);
    m_parts.kiv_cards = new (std::nothrow) KivCards(services);
    m_parts.load_cards = new (std::nothrow) LoadCards(services);
    m_parts.cameras = new (std::nothrow) Cameras(services);
    m_parts.sets = new (std::nothrow) Sets(&m_host_set->sets);
    // A returning player's table is read back from the picture kept at the last start.
    if (m_parts.sets)
        m_parts.sets->SetTablePictureFile(PrefFolderGetMainFolderWithFileAppended("TablePicture.dat"),
                                          Win32ProgramFilesStamp() ^ (unsigned long long)(MainGetGameVersion() * 1000));
    // KivScreens needs the window toolkit, so without MWin the screens pointer stays null and
    // Post3dInit later fails.
    if (m_parts.mwin)
        m_parts.screens = new (std::nothrow) KivScreens(m_host_set->screens, m_parts.mwin);
    m_parts.game_menu = new (std::nothrow) GameMenu(&m_host_set->playing, services);
    m_parts.game_time = new (std::nothrow) GameTime(services);
    // Tutorials: the scripts and arrows, and the tutorial mode that runs them.
    if (m_parts.gen)
    {
        // Tutorials does not exist yet at this point, so the function looks at m_parts.tutorials
        // when it is called, not now. Until Tutorials is made it answers false.
        m_parts.tut_play = new (std::nothrow)
            TutPlay(m_parts.gen, [this] { return m_parts.tutorials && m_parts.tutorials->IsOn(); });
        // The host is made first because Tutorials takes its raw pointer. If the host cannot be
        // allocated, there is no Tutorials, and the code elsewhere treats that as no tutorial
        // running.
        m_parts.tutorials_host.reset(new (std::nothrow) TutorialsGameHost(this));
        if (m_parts.tutorials_host)
            m_parts.tutorials =
                new (std::nothrow) Tutorials(m_parts.tutorials_host.get(), m_parts.gen, m_parts.tut_play);
    }
    // The function reads m_parts.cards each time it is called, so it answers false once the Cards
    // component has been deleted and its pointer nulled.
    m_score_rules.reset(new (std::nothrow) ScoreRulesGen(
        m_parts.gen, [this] { return m_parts.cards && m_parts.cards->AnimIsAnyOn(); }));
    if (m_score_rules)
        m_parts.score = new (std::nothrow) Score(m_score_rules.get(), &m_host_set->scores);
    // Stats works on both the rules and the Score object, so it is made last of the three and only
    // when both exist.
    if (m_score_rules && m_parts.score)
        m_parts.stats = new (std::nothrow) Stats(m_score_rules.get(), &m_host_set->scores, m_parts.score);
    m_parts.misc = new (std::nothrow) Misc(&m_host_set->playing, services);
    m_parts.effects = new (std::nothrow) Effects(services);
    m_parts.anim = new (std::nothrow) Anim(services);
    m_parts.anim_game_over = new (std::nothrow) AnimGameOver(this);
    m_parts.anim_player = new (std::nothrow) AnimPlayer(this);
    m_parts.viewport = new (std::nothrow) Viewport(this);
    m_parts.videos = new (std::nothrow) Videos(m_host_set->screens);
    m_parts.sound = new (std::nothrow) Sound(services);

    // These three textures are not components: they are missing from the name table, and the
    // destructor deletes them itself. They start without a picture, and the score background is
    // loaded in CreateGraphics.
    m_score_bg = new (std::nothrow) EngTexture();
    m_strips[0] = new (std::nothrow) EngTexture();
    m_strips[1] = new (std::nothrow) EngTexture();

    // Must list the pointers in the order of component_names. TutPlay is created before Tutorials
    // but stands after it here, at 14 and 13, so this is not simply the creation order.
    const void *made[GAME_NUM_COMPONENTS] = {
        m_parts.font,           m_parts.mwin,        m_parts.user,      m_parts.cards,
        m_parts.decks_in_use,   m_parts.gen,         m_parts.kiv_cards, m_parts.load_cards,
        m_parts.cameras,        m_parts.sets,        m_parts.screens,   m_parts.game_menu,
        m_parts.game_time,      m_parts.tutorials,   m_parts.tut_play,  m_parts.score,
        m_parts.stats,          m_parts.misc,        m_parts.effects,   m_parts.anim,
        m_parts.anim_game_over, m_parts.anim_player, m_parts.viewport,  m_parts.videos,
        m_parts.sound};
    std::string line;
    for (int i = 0; i < GAME_NUM_COMPONENTS; i++)
    {
        // A missing component gets an exclamation mark before its name: " EngFont !MWin" means the
        // font was made and the toolkit was not.
        line += made[i] ? " " : " !";
        line += component_names[i];
    }
    DebugNote("Game components created:%s", line.c_str());
    GameSaveFailuresInstall(m_parts.mwin);
}

// The components go first, while the hosts and services they were given still exist. Those are
// members, so they are destroyed only after this body has finished.
Game::~Game()
{
    // Withdraws the MWin pointer installed at the end of the constructor, before DeleteComponents
    // deletes that object.
    GameSaveFailuresInstall(nullptr);
    if (m_menu_bg_picture)
        GameDelete(m_menu_bg_picture);
    GameDelete(m_menu_bg_texture);
    DeleteComponents();
    GameDelete(m_score_bg);
    GameDelete(m_strips[0]);
    GameDelete(m_strips[1]);
}

// GameDelete accepts null, so this also works after a constructor that could not make everything.
// The pointers are null afterwards, and the guarded methods then see the component as missing.
void Game::DeleteComponents()
{
    // Exactly the reverse of the creation order.
    std::string line;
    // Adds a name to the log line whether or not the component existed. The numbers below are
    // written by hand and must follow component_names, from 24 for "Sound" to 0 for "EngFont".
    auto noted = [&line](int i) {
        line += " ";
        line += component_names[i];
    };
    GameDelete(m_parts.sound), noted(24);
    GameDelete(m_parts.videos), noted(23);
    GameDelete(m_parts.viewport), noted(22);
    GameDelete(m_parts.anim_player), noted(21);
    GameDelete(m_parts.anim_game_over), noted(20);
    GameDelete(m_parts.anim), noted(19);
    GameDelete(m_parts.effects), noted(18);
    GameDelete(m_parts.misc), noted(17);
    GameDelete(m_parts.stats), noted(16);
    GameDelete(m_parts.score), noted(15);
    GameDelete(m_parts.tut_play), noted(14);
    GameDelete(m_parts.tutorials), noted(13);
    GameDelete(m_parts.game_time), noted(12);
    GameDelete(m_parts.game_menu), noted(11);
    GameDelete(m_parts.screens), noted(10);
    GameDelete(m_parts.sets), noted(9);
    GameDelete(m_parts.cameras), noted(8);
    GameDelete(m_parts.load_cards), noted(7);
    GameDelete(m_parts.kiv_cards), noted(6);
    GameDelete(m_parts.gen), noted(5);
    GameDelete(m_parts.decks_in_use), noted(4);
    GameDelete(m_parts.cards), noted(3);
    GameDelete(m_parts.user), noted(2);
    GameDelete(m_parts.mwin), noted(1);
    GameDelete(m_parts.font), noted(0);
    // Score and Stats hold the raw pointer to these rules, so the rules are released only after
    // both have been deleted.
    m_score_rules.reset();
    DebugNote("Game components deleted:%s", line.c_str());
}

// The caller owns the returned Game. The result is null when memory for the object itself cannot
// be had.
Game *ProgramCreateGame(Program *program)
{
    return new (std::nothrow) Game(program, "Game", 0);
}

// --- Getters ---

_UserOptions *Game::GetUserOptions()
{
    // The check reports a missing user component, and the test below still returns null should
    // execution go on after it.
    DebugExitIfFalse(m_parts.user != nullptr, ENG_FUNC, "No user");
    return m_parts.user ? m_parts.user->GetUserOptions() : nullptr;
}

_UserInfo *Game::GetUserInfo()
{
    DebugExitIfFalse(m_parts.user != nullptr, ENG_FUNC, "No user");
    return m_parts.user ? m_parts.user->GetUserInfo() : nullptr;
}

_ResolutionSettings *Game::GetResolutionSettings()
{
    return ResolutionGetSettings();
}

// Guards the code here that reads a player's options. It is false both without a UserClass
// component and with one that has no player loaded.
bool Game::IsUserLoaded()
{
    return m_parts.user && m_parts.user->IsLoaded();
}

// Gives the rotated pair, while GetVirtualPointer gives the other stored pair. Both write through
// x and y without a test, so neither may be null.
void Game::GetPointer(float *x, float *y) const
{
    *x = m_pointer_rotated[0];
    *y = m_pointer_rotated[1];
}

void Game::GetVirtualPointer(float *x, float *y) const
{
    *x = m_pointer[0];
    *y = m_pointer[1];
}

// --- Start-up ---

char Game::Init()
{
    // The steps of Init skip components that were not made, and the method returns true in any
    // case. A missing part shows up later, in Post3dInit or CreateGraphics.
    if (m_parts.gen)
        m_parts.gen->InitOnStartup();
    if (m_parts.effects)
        m_parts.effects->Reset();
    if (m_parts.mwin)
    {
        KivMWinSetupTexturesAndTexButs(m_parts.mwin);
        // Registers the font object under the name "Main", which the popup style below refers to.
        // Only the pointer is stored here: the glyphs are made in the same object by CreateFontA,
        // so the object must not be replaced.
        if (m_parts.mwin->GetFonts() && m_parts.font)
            m_parts.mwin->GetFonts()->AddUserFontPointer("Main", m_parts.font);
        // The toolkit's look.
        KivMWinSetupControlMetrics(m_parts.mwin);
        _MWinSettings settings;
        // The present settings are read first and written back whole, so the fields not named here
        // keep their values.
        m_parts.mwin->GetSettings(&settings);
        settings.m_activate_collection_under_pointer = 1;
        settings.m_activate_window_under_pointer = 1;
        settings.m_panel_rows_follow_highlight = 0;
        settings.m_disabled_text_alpha = 0.3f;
        m_parts.mwin->SetSettings(&settings);
        m_parts.mwin->PopupSetStyle(MWIN_TEXBUT_DEFAULT, MWIN_TEXBUT_DEFAULT, "Main", MWIN_TEXBUT_DEFAULT,
                                    "Main", 1, 1, 1, 0.7f, 1.2f, 1.2f, 1, 1, 1, 0.7f, 1.2f, 1.4f, 1);
    }
    if (m_parts.misc)
        m_parts.misc->Init();
    if (m_parts.tutorials)
        m_parts.tutorials->Reset();
    // The state is set before the screens are set up, so anything that asks for it during
    // SetupAllScreens or SetStartScreen already finds the player choice.
    m_state = GAME_STATE_CHOOSING_PLAYER;
    if (m_parts.screens)
    {
        m_parts.screens->SetupAllScreens();
        m_parts.screens->SetStartScreen();
    }
    return true;
}

char Game::Post3dInit()
{
    // The screens are used directly below, so without them, or without a user component, the
    // method stops before any layout work is done.
    if (!m_parts.screens || !m_parts.user)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // Screen number 0 is not started.
    if (m_parts.screens->GetCurrentScreen() != 0)
        m_parts.screens->Start(1);
    if (!game_resolution_logged)
    {
        game_resolution_logged = true;
        LogResolution();
    }
    m_option_mark = 1;
    m_option_mark_value = 0.0f;
    // Brings cards, table, cameras and window placement into line with the device, by the same
    // path that serves a later device change.
    ResetAfterDeviceChange();
    return true;
}

void Game::LogResolution()
{
    const _ResolutionSettings *s = ResolutionGetSettings();
    // The first fields come from the engine's globals, and those from MST2 on come from the
    // settings record, which holds separate values for windowed and full-screen mode.
    DebugNote("Resolution: [Windowed: %d  W:%d  H:%d  B:%d  MST: %d  MSQ: %d  MST2: [W:%d,FS:%d]  MSQ2: [W:%d,FS:%d] "
              "SM: %d  CT: %d]",
              (int)eng_main_windowed, eng_main_screen_width, eng_main_screen_height, eng_main_screen_bpp,
              eng_main_anti_alias, 0, s->window_multisample_type, s->fullscreen_multisample_type,
              s->window_multisample_quality, s->fullscreen_multisample_quality, s->sync_method, s->cursor_type);
}

// --- Device objects ---

char Game::CreateGraphics()
{
    // A failure of the toolkit, the font, the score background or the user graphics ends the
    // method with false. The menu picture, effects, tutorials and game-over graphics are optional,
    // and their results are not tested. What was made before a failure is not undone here.
    if (!m_parts.mwin || !m_parts.mwin->CreateGraphicsObjects())
        return false;
    CreateMenuGraphics();
    if (!CreateFontA())
    {
        DebugError(ENG_FUNC, "Could not create font");
        return false;
    }
    if (m_parts.effects)
        m_parts.effects->CreateGraphics();
    if (m_parts.tutorials)
        m_parts.tutorials->CreateGraphics();
    if (!m_score_bg || !m_score_bg->LoadFromFile(GAME_SCORE_BG_FILE, 0, 2, 0))
    {
        DebugError(ENG_FUNC, "Could not load score bg texture");
        return false;
    }
    if (m_parts.anim_game_over)
        m_parts.anim_game_over->CreateGraphics();
    if (m_parts.screens)
        m_parts.screens->RecreateGraphics();
    if (!CreateUserGraphics())
        return false;
    DebugNote("Game graphics created.");
    // Reached only when every required step has succeeded, so a failed creation leaves the flag as
    // it was.
    m_first_frame_pending = true;
    return true;
}

void Game::DestroyGraphics()
{
    // A device loss, a mode change, a full-screen toggle or closing never loses a game in play.
    // The game is its player's: closing has saved it already when it unloaded the player.
    if (m_state == GAME_STATE_PLAYING && m_parts.gen && !m_parts.gen->IsGameOver() && IsUserLoaded() &&
        !m_parts.gen->SaveCurrentGame())
        EngFileReportFailedSave("the game in progress");
    // The save above comes before any release, so the game is written while everything it may use
    // is still there.
    if (m_parts.screens)
        m_parts.screens->ReleaseGraphics();
    // The player screen's splash picture, made with the player screens' graphics, goes with them:
    // a close or a device change while it shows leaves none of its picture on the device.
    SplashDestroyGraphics();
    if (m_parts.tutorials)
        m_parts.tutorials->ReleaseGraphics();
    // Only the pictures are unloaded. The texture objects live until the destructor, so
    // CreateGraphics can load into the score background again.
    for (EngTexture *t : {m_score_bg, m_strips[0], m_strips[1]})
    {
        if (t)
            t->Unload();
    }
    DestroyFont();
    if (m_parts.mwin)
        m_parts.mwin->DestroyGraphicsObjects();
    DestroyMenuGraphics();
    ReleaseUserGraphics();
    if (m_parts.anim_game_over)
        m_parts.anim_game_over->ReleaseGraphics();
    // Running bursts are not stopped: they lose their texture and buffer here and get them back
    // when CreateGraphics calls Effects::CreateGraphics.
    if (m_parts.effects)
        m_parts.effects->ReleaseGraphics();
    DebugNote("Game graphics released.");
}

// Empties components that still exist, and does not delete them. The objects themselves go in
// DeleteComponents, so the calls here need them alive.
void Game::PreDestroy()
{
    EngLanguagesFreeAll();
    if (m_parts.mwin)
        m_parts.mwin->DeleteObjects();
    if (m_parts.font)
        m_parts.font->Destroy();
    if (m_parts.sound)
        m_parts.sound->UnloadSounds();
}

// Can be called again at any time: the picture object, its sets and its device graphics are each
// made only if they are not there yet. It returns false only when the object cannot be allocated,
// and a missing picture file still gives true.
char Game::CreateMenuGraphics()
{
    if (!m_menu_bg_picture)
    {
        m_menu_bg_picture = new (std::nothrow) EngPicture();
        if (!m_menu_bg_picture)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            // The rate of 50 is set on this early return too, so it does not depend on the picture
            // being there.
            if (eng_main_program)
                eng_main_program->ConstantFrameRateLoopSetConstantFrameRate(50);
            return false;
        }
    }
    ModulesEngSetPictureTextureFileOverwriteCB(nullptr);
    if (m_menu_bg_picture->GetNumSets() == 0)
        m_menu_bg_picture->LoadFromFile(GAME_MENU_PICTURE_FOLDER, GAME_MENU_PICTURE_FILE, 0);
    // When the file gave no sets or no textures, the object is deleted in the else branch. A
    // picture that remains after this call therefore has content, and the next call tries the file
    // again.
    if (m_menu_bg_picture->GetNumSets() > 0 && m_menu_bg_picture->GetNumTextures() > 0)
    {
        m_menu_bg_picture->SetDrawAreaValues(0, 0, 640, 480);
        // Without a device the picture stays loaded but has no device graphics, and a later call
        // with a device adds them.
        if (eng_current_device && !m_menu_bg_picture->AreGraphicsCreated())
            m_menu_bg_picture->CreateGraphics();
    }
    else
        GameDelete(m_menu_bg_picture);
    if (eng_main_program)
        eng_main_program->ConstantFrameRateLoopSetConstantFrameRate(50);
    return true;
}

// The counterpart of CreateMenuGraphics: it sets the constant frame rate to 70 where that one sets
// 50, even when there was no picture to destroy.
void Game::DestroyMenuGraphics()
{
    if (m_menu_bg_picture)
    {
        // The picture's contents are destroyed before the object is deleted. GameDelete then nulls
        // the pointer, which makes the next CreateMenuGraphics build a new one.
        m_menu_bg_picture->Destroy();
        GameDelete(m_menu_bg_picture);
    }
    if (m_menu_bg_texture)
        GameDelete(m_menu_bg_texture);
    if (eng_main_program)
        eng_main_program->ConstantFrameRateLoopSetConstantFrameRate(70);
}

char Game::CreateFontA()
{
    if (!m_parts.font)
        return false;
    // An already created font counts as success, so repeated calls do not build the glyphs again.
    // DestroyFont must run first to get a new one.
    if (m_parts.font->IsCreated())
        return true;
    EngFontSetWarnAboutMissingChars(0);
    if (!KivMWinCreateFontApartTemp(0, GAME_FONT_FILE, m_parts.font))
    {
        DebugError(ENG_FUNC, "KivMWinCreateFontApartTemp() failed");
        return false;
    }
    return true;
}

void Game::DestroyFont()
{
    if (m_parts.font)
        m_parts.font->Destroy();
}

// --- Projection, lights and clear colour ---

void Game::SetNearFarPlanes(signed char flag)
{
    // Without a device nothing is done and the flag is not remembered either.
    if (!eng_current_device)
        return;
    // A negative flag repeats the last choice: after a call with 1, a call with -1 sets 0.001 to
    // 1000 again. Before any other call it gives the table's range, as the stored flag starts at
    // 0.
    if (flag < 0)
        flag = game_near_far_flag;
    // Depth precision depends on the ratio of far to near: 30 for the table's range against
    // 1,000,000 for the wide one. The wide range therefore separates close surfaces far less well.
    if (flag == 0)
        eng_current_device->SetPerspectiveNearAndFarPlanes(10, 300, true);
    else
        eng_current_device->SetPerspectiveNearAndFarPlanes(0.001f, 1000, true);
    game_near_far_flag = flag;
    // The view is set again after the planes have changed, but only with a player loaded.
    if (IsUserLoaded() && m_parts.cameras)
        m_parts.cameras->SetView(-1);
}

void Game::SetupClearColour(char flag)
{
    if (!eng_current_device)
        return;
    // The board's colour is used only in play, with flag 0 and no background texture. In every
    // other case, including any non-zero flag, the screen is cleared to black.
    if (m_state == GAME_STATE_PLAYING && !flag && m_parts.sets && !m_parts.sets->GetBackgroundTexture())
    {
        const _SetsBoard *board = m_parts.sets->GetCurrentBoard();
        eng_current_device->SetClearColour(board->bgColour1[0], board->bgColour1[1], board->bgColour1[2]);
    }
    else
        eng_current_device->SetClearColour(0, 0, 0);
}

void Game::UpdateLightsAndBoard()
{
    // The lights are set up only in play, while the table position and the clear colour are
    // brought up to date in every state.
    if (m_state == GAME_STATE_PLAYING && m_parts.gen)
        m_parts.gen->SetupLights();
    if (m_parts.sets)
        m_parts.sets->BoardUpdateTablePosition();
    SetupClearColour(0);
}

void Game::UpdateCameraLightsAndBoard()
{
    // The camera's view is applied before the lights and the table are updated. Call this one
    // after a view change and UpdateLightsAndBoard when the camera has not moved.
    if (m_parts.cameras)
        m_parts.cameras->ApplyView();
    UpdateLightsAndBoard();
}

// Repeats the set-up that depends on the device or the screen size: device states, card sizes,
// table, layout, projection, camera and lights, then the screen or game on show. Post3dInit calls
// it as its last step.
void Game::ResetAfterDeviceChange()
{
    CamerasSetTableDeviceStates();
    // The animation player is needed only to say whether a playback is running, but without it the
    // card dimensions are not set up at all.
    if (m_parts.kiv_cards && m_parts.anim_player)
        m_parts.kiv_cards->SetupDimensions(1, 1, m_parts.anim_player->IsPlaying(), -1);
    if (m_parts.sets)
        m_parts.sets->BoardUpdateTablePosition();
    if (m_parts.misc)
        m_parts.misc->SetupLayout();
    // Goes back to the table's planes and stores 0, so a wide range chosen earlier is not restored
    // by a later call with -1.
    SetNearFarPlanes(0);
    UpdateCameraLightsAndBoard();
    if (m_parts.mwin && m_parts.mwin->IsOn() && m_parts.screens && m_parts.screens->IsOn())
    {
        m_parts.mwin->ClosePopupIfOn();
        // A screen that was already started after the reset is not loaded a second time. The popup
        // above is closed in either case.
        if (!m_screen_started_after_reset)
            m_parts.screens->ReloadCurrentScreen();
    }
    if (m_state == GAME_STATE_MAIN_MENU)
    {
        // The main menu uses view 10. Choosing it comes after the first camera and light update,
        // so that update is repeated below for the new view.
        if (m_parts.cameras)
            m_parts.cameras->SetView(10);
        UpdateCameraLightsAndBoard();
    }
    else if (m_state == GAME_STATE_PLAYING && m_parts.gen)
        m_parts.gen->Relayout(0);
    // The settings record is brought up to date with the present display before the window
    // placement is applied.
    ResolutionUpdateSettingsFromCurrent();
    ResolutionApplyWindowPlacement();
}

void GameOptionsHost::SetCardSoundsFromOptions()
{
    if (!m_game.GetCards())
        return;
    // The callback is set only when a player is loaded, the option is on and Anim exists.
    // Otherwise both the function and its object are cleared. The option is read just here, so a
    // change of option or player needs another call.
    if (m_game.IsUserLoaded() && m_game.GetUserClass()->GetUserOptions()->cardSounds && m_game.GetAnim())
        m_game.GetCards()->SetCardSoundCB(&Anim::SoundPlayCB, m_game.GetAnim());
    else
        m_game.GetCards()->SetCardSoundCB(nullptr, nullptr);
}

char Game::IsHideMenuOn()
{
    // The options belong to the player, so without one the menu is shown.
    if (!IsUserLoaded())
        return false;
    EngUInt8 hide = m_parts.user->GetUserOptions()->hideMenu;
    // Value 1 hides the menu only when the screen is not portrait, 2 hides it in both
    // orientations, and any other value shows it. With 1, turning the screen to portrait therefore
    // brings the menu back.
    if (hide == 1)
        return !EngMainIsPortrait();
    return hide == 2;
}

void Game::HelpDone()
{
    // The help screen's done callback: a page opened from the main menu goes back to the screen
    // before it; otherwise the screens end and play resumes.
    HelpDoneCB(m_host_set->screens);
}

// --- Option pages ---

void GameOptionsHost::SaveDisplaySettings()
{
    // Takes the present display state into the record and then writes it. WriteDisplaySettingsFile
    // below writes the record as it stands, so use that one when the record holds values the
    // display does not have yet.
    ResolutionUpdateSettingsFromCurrent();
    ResolutionSaveToFile();
}

void GameOptionsHost::WriteDisplaySettingsFile()
{
    ResolutionSaveToFile();
}

void GameOptionsHost::UpdateCardSpeedFromOptions()
{
    if (m_game.GetAnim())
        m_game.GetAnim()->UpdateSpeedFromOptions();
}

bool GameOptionsHost::IsCountedGameInProgress()
{
    // A tutorial is never a counted game, whatever Stats says, so it is ruled out first.
    if (m_game.GetHostSet().in_game.AreTutorialsOn())
        return false;
    // Missing components give false. A finished game gives false too, even if Stats still calls it
    // countable.
    return m_game.GetStats() && m_game.GetGenClass() && m_game.GetStats()->IsCurrentGameCountable() &&
           !m_game.GetGenClass()->IsGameOver();
}

void GameOptionsHost::SetSoundVolumes()
{
    // Without a Sound component this and PlaySoundSlot do nothing, so the option pages need no
    // test of their own.
    if (m_game.GetSound())
        m_game.GetSound()->SetVolumes();
}

void GameOptionsHost::PlaySoundSlot(int slot)
{
    if (m_game.GetSound())
        m_game.GetSound()->Play(slot);
}

double GameOptionsHost::GetTimeNow()
{
    return EngMainGetTimeNow();
}

void GameOptionsHost::SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha)
{
    // Position and size go into the shared battery_placement record, while the alpha is passed on
    // through its own call.
    battery_placement.horizontal = horizontal ? 1 : 0;
    battery_placement.x = x;
    battery_placement.y = y;
    battery_placement.w = w;
    battery_placement.h = h;
    BatterySetGaugeAlpha(alpha);
}

void GameOptionsHost::PollBatteryNow()
{
    // The gauge's options changed: the battery is read at once rather than at the next refresh.
    BatteryUpdateStatus(0);
}

float GameOptionsHost::GetGameVersion()
{
    return MainGetGameVersion();
}
