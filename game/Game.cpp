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
char game_resolution_logged = false;

#define GAME_SCORE_BG_FILE "Data\\Main\\0152.dat"
#define GAME_FONT_FILE "Data\\Main\\0100.dat"
#define GAME_MENU_PICTURE_FOLDER "Data\\Main"
#define GAME_MENU_PICTURE_FILE "0139.dat"

template <class T> void GameDelete(T *&p)
{
    delete p;
    p = nullptr;
}
} // namespace

const char *const Game::component_names[GAME_NUM_COMPONENTS] = {
    "EngFont", "MWin",  "UserClass", "Cards",   "DecksInUse",   "GenClass",   "KivCards", "LoadCards", "Cameras",
    "Sets",    "KivScreens", "GameMenu", "GameTime", "Tutorials", "TutPlay", "Score", "Stats",   "Misc",
    "Effects", "Anim",  "AnimGameOver", "AnimPlayer", "Viewport", "Videos", "Sound"};

// The font of the interface: only font number 0 exists.
static char KivMWinCreateFontApartTemp(int number, const char *file, EngFont *font)
{
    if (number != 0)
    {
        DebugError(ENG_FUNC, "Bad font number %d", number);
        return false;
    }
    if (!file || !file[0] || !font)
        return false;
    _EngFontGlyphEffect effect{};
    effect.border = 2;
    effect.shadow_x = 7;
    effect.shadow_y = 6;
    effect.shadow_factor_0 = 0.0f;
    effect.shadow_factor_1 = 0.76654899f;
    effect.blur_passes_0 = 3;
    effect.blur_passes_1 = 2;
    font->SetGlyphEffectParms(&effect);
    if (!font->CreateFromFontFile(file, 1, 144, 32, 32, 245, nullptr, 0, 0.16040400f, 0.20488900f, 2.0001349f,
                                  6.7470002f, 0, 0, 0, 0, 1))
    {
        DebugError(ENG_FUNC, "EngFont::Create failed <Main>");
        return false;
    }
    return true;
}

const MWinGame &Game::GetHosts() const
{
    return m_host_set->screens;
}

Game::Game(Program *program, const char *name, char flag) : m_program(program), m_flag(flag)
{
    EngSafeStrcpy(m_name, name ? name : "", sizeof(m_name));
    m_state = GAME_STATE_CONSTRUCTED;
    m_services.reset(new (std::nothrow) GameServices(this));
    DebugExitIfFalse(m_services != nullptr, ENG_FUNC, "No services");
    GenServices *services = m_services.get();
    // The hosts the other libraries reach the game through.
    m_host_set = std::make_unique<GameHostSet>(*this);

    // The binding order: later constructors reach earlier components through the getters.
    m_font = new (std::nothrow) EngFont();
    m_mwin = new (std::nothrow) MWin(&m_host_set->screens);
    m_user = new (std::nothrow) UserClass(&m_host_set->user_game);
    m_cards = new (std::nothrow) Cards(services);
    m_decks_in_use = new (std::nothrow) DecksLoadedState();
    m_gen = new (std::nothrow) GenClass(services);
    m_kiv_cards = new (std::nothrow) KivCards(services);
    m_load_cards = new (std::nothrow) LoadCards(services);
    m_cameras = new (std::nothrow) Cameras(services);
    m_sets = new (std::nothrow) Sets(&m_host_set->sets);
    if (m_mwin)
        m_screens = new (std::nothrow) KivScreens(m_host_set->screens, m_mwin);
    m_game_menu = new (std::nothrow) GameMenu(&m_host_set->playing, services);
    m_game_time = new (std::nothrow) GameTime(services);
    // Tutorials: the scripts and arrows, and the tutorial mode that runs them.
    if (m_gen)
    {
        m_tut_play = new (std::nothrow) TutPlay(m_gen, [this] { return m_tutorials && m_tutorials->IsOn(); });
        m_tutorials_host.reset(new (std::nothrow) TutorialsGameHost(this));
        if (m_tutorials_host)
            m_tutorials = new (std::nothrow) Tutorials(m_tutorials_host.get(), m_gen, m_tut_play);
    }
    m_score_rules.reset(new (std::nothrow) ScoreRulesGen(m_gen, [this] {
        return m_cards && m_cards->AnimIsAnyOn();
    }));
    if (m_score_rules)
        m_score = new (std::nothrow) Score(m_score_rules.get(), &m_host_set->scores);
    if (m_score_rules && m_score)
        m_stats = new (std::nothrow) Stats(m_score_rules.get(), &m_host_set->scores, m_score);
    m_misc = new (std::nothrow) Misc(&m_host_set->playing, services);
    m_effects = new (std::nothrow) Effects(services);
    m_anim = new (std::nothrow) Anim(services);
    m_anim_game_over = new (std::nothrow) AnimGameOver(this);
    m_anim_player = new (std::nothrow) AnimPlayer(this);
    m_viewport = new (std::nothrow) Viewport(this);
    m_videos = new (std::nothrow) Videos(m_host_set->screens);
    m_sound = new (std::nothrow) Sound(services);

    m_score_bg = new (std::nothrow) EngTexture();
    m_strips[0] = new (std::nothrow) EngTexture();
    m_strips[1] = new (std::nothrow) EngTexture();

    const void *made[GAME_NUM_COMPONENTS] = {m_font,      m_mwin,      m_user,       m_cards,     m_decks_in_use,
                                             m_gen,       m_kiv_cards, m_load_cards, m_cameras,   m_sets,
                                             m_screens,   m_game_menu, m_game_time,  m_tutorials, m_tut_play,
                                             m_score,     m_stats,     m_misc,       m_effects,   m_anim,
                                             m_anim_game_over, m_anim_player, m_viewport, m_videos, m_sound};
    std::string line;
    for (int i = 0; i < GAME_NUM_COMPONENTS; i++)
    {
        line += made[i] ? " " : " !";
        line += component_names[i];
    }
    DebugNote("Game components created:%s", line.c_str());
    GameSaveFailuresInstall(m_mwin);
}

Game::~Game()
{
    GameSaveFailuresInstall(nullptr);
    if (m_menu_bg_picture)
        GameDelete(m_menu_bg_picture);
    GameDelete(m_menu_bg_texture);
    DeleteComponents();
    GameDelete(m_score_bg);
    GameDelete(m_strips[0]);
    GameDelete(m_strips[1]);
}

void Game::DeleteComponents()
{
    // Exactly the reverse of the creation order.
    std::string line;
    auto noted = [&line](int i) {
        line += " ";
        line += component_names[i];
    };
    GameDelete(m_sound), noted(24);
    GameDelete(m_videos), noted(23);
    GameDelete(m_viewport), noted(22);
    GameDelete(m_anim_player), noted(21);
    GameDelete(m_anim_game_over), noted(20);
    GameDelete(m_anim), noted(19);
    GameDelete(m_effects), noted(18);
    GameDelete(m_misc), noted(17);
    GameDelete(m_stats), noted(16);
    GameDelete(m_score), noted(15);
    GameDelete(m_tut_play), noted(14);
    GameDelete(m_tutorials), noted(13);
    GameDelete(m_game_time), noted(12);
    GameDelete(m_game_menu), noted(11);
    GameDelete(m_screens), noted(10);
    GameDelete(m_sets), noted(9);
    GameDelete(m_cameras), noted(8);
    GameDelete(m_load_cards), noted(7);
    GameDelete(m_kiv_cards), noted(6);
    GameDelete(m_gen), noted(5);
    GameDelete(m_decks_in_use), noted(4);
    GameDelete(m_cards), noted(3);
    GameDelete(m_user), noted(2);
    GameDelete(m_mwin), noted(1);
    GameDelete(m_font), noted(0);
    m_score_rules.reset();
    DebugNote("Game components deleted:%s", line.c_str());
}

Game *ProgramCreateGame(Program *program)
{
    return new (std::nothrow) Game(program, "Game", 0);
}

// --- Getters ---

_UserOptions *Game::GetUserOptions()
{
    DebugExitIfFalse(m_user != nullptr, ENG_FUNC, "No user");
    return m_user ? m_user->GetUserOptions() : nullptr;
}

_UserInfo *Game::GetUserInfo()
{
    DebugExitIfFalse(m_user != nullptr, ENG_FUNC, "No user");
    return m_user ? m_user->GetUserInfo() : nullptr;
}

_ResolutionSettings *Game::GetResolutionSettings()
{
    return ResolutionGetSettings();
}

bool Game::IsUserLoaded()
{
    return m_user && m_user->IsLoaded();
}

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
    if (m_gen)
        m_gen->InitOnStartup();
    if (m_effects)
        m_effects->Reset();
    if (m_mwin)
    {
        KivMWinSetupTexturesAndTexButs(m_mwin);
        if (m_mwin->GetFonts() && m_font)
            m_mwin->GetFonts()->AddUserFontPointer("Main", m_font);
        // The toolkit's look.
        KivMWinSetupControlMetrics(m_mwin);
        _MWinSettings settings;
        m_mwin->GetSettings(&settings);
        settings.m_activate_collection_under_pointer = 1;
        settings.m_activate_window_under_pointer = 1;
        settings.m_panel_rows_follow_highlight = 0;
        settings.m_disabled_text_alpha = 0.3f;
        m_mwin->SetSettings(&settings);
        m_mwin->PopupSetStyle(MWIN_TEXBUT_DEFAULT, MWIN_TEXBUT_DEFAULT, "Main", MWIN_TEXBUT_DEFAULT, "Main", 1, 1, 1,
                              0.7f, 1.2f, 1.2f, 1, 1, 1, 0.7f, 1.2f, 1.4f, 1);
    }
    if (m_misc)
        m_misc->Init();
    if (m_tutorials)
        m_tutorials->Reset();
    m_state = GAME_STATE_CHOOSING_PLAYER;
    if (m_screens)
    {
        m_screens->SetupAllScreens();
        m_screens->SetStartScreen();
    }
    return true;
}

char Game::Post3dInit()
{
    if (!m_screens || !m_user)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (m_screens->GetCurrentScreen() != 0)
        m_screens->Start(1);
    if (!game_resolution_logged)
    {
        game_resolution_logged = true;
        LogResolution();
    }
    m_option_mark = 1;
    m_option_mark_value = 0.0f;
    ResetAfterDeviceChange();
    return true;
}

void Game::LogResolution()
{
    const _ResolutionSettings *s = ResolutionGetSettings();
    DebugNote("Resolution: [Windowed: %d  W:%d  H:%d  B:%d  MST: %d  MSQ: %d  MST2: [W:%d,FS:%d]  MSQ2: [W:%d,FS:%d] "
              "SM: %d  CT: %d]",
              (int)eng_main_windowed, eng_main_screen_width, eng_main_screen_height, eng_main_screen_bpp,
              eng_main_anti_alias, 0, s->window_multisample_type, s->fullscreen_multisample_type,
              s->window_multisample_quality, s->fullscreen_multisample_quality, s->sync_method, s->cursor_type);
}

// --- Device objects ---

char Game::CreateGraphics()
{
    if (!m_mwin || !m_mwin->CreateGraphicsObjects())
        return false;
    CreateMenuGraphics();
    if (!CreateFontA())
    {
        DebugError(ENG_FUNC, "Could not create font");
        return false;
    }
    if (m_effects)
        m_effects->CreateGraphics();
    if (m_tutorials)
        m_tutorials->CreateGraphics();
    if (!m_score_bg || !m_score_bg->LoadFromFile(GAME_SCORE_BG_FILE, 0, 2, 0))
    {
        DebugError(ENG_FUNC, "Could not load score bg texture");
        return false;
    }
    if (m_anim_game_over)
        m_anim_game_over->CreateGraphics();
    if (m_screens)
        m_screens->RecreateGraphics();
    if (!CreateUserGraphics())
        return false;
    DebugNote("Game graphics created.");
    m_first_frame_pending = true;
    return true;
}

void Game::DestroyGraphics()
{
    // A device loss, a mode change, a full-screen toggle or closing never loses a game in play.
    // The game is its player's: closing has saved it already when it unloaded the player.
    if (m_state == GAME_STATE_PLAYING && m_gen && !m_gen->IsGameOver() && IsUserLoaded() &&
        !m_gen->SaveCurrentGame())
        EngFileReportFailedSave("the game in progress");
    if (m_screens)
        m_screens->ReleaseGraphics();
    // The player screen's splash picture, made with the player screens' graphics, goes with them:
    // a close or a device change while it shows leaves none of its picture on the device.
    SplashDestroyGraphics();
    if (m_tutorials)
        m_tutorials->ReleaseGraphics();
    for (EngTexture *t : {m_score_bg, m_strips[0], m_strips[1]})
    {
        if (t)
            t->Unload();
    }
    DestroyFont();
    if (m_mwin)
        m_mwin->DestroyGraphicsObjects();
    DestroyMenuGraphics();
    ReleaseUserGraphics();
    if (m_anim_game_over)
        m_anim_game_over->ReleaseGraphics();
    if (m_effects)
        m_effects->ReleaseGraphics();
    DebugNote("Game graphics released.");
}

void Game::PreDestroy()
{
    EngLanguagesFreeAll();
    if (m_mwin)
        m_mwin->DeleteObjects();
    if (m_font)
        m_font->Destroy();
    if (m_sound)
        m_sound->UnloadSounds();
}

char Game::CreateMenuGraphics()
{
    if (!m_menu_bg_picture)
    {
        m_menu_bg_picture = new (std::nothrow) EngPicture();
        if (!m_menu_bg_picture)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            if (eng_main_program)
                eng_main_program->ConstantFrameRateLoopSetConstantFrameRate(50);
            return false;
        }
    }
    ModulesEngSetPictureTextureFileOverwriteCB(nullptr);
    if (m_menu_bg_picture->GetNumSets() == 0)
        m_menu_bg_picture->LoadFromFile(GAME_MENU_PICTURE_FOLDER, GAME_MENU_PICTURE_FILE, 0);
    if (m_menu_bg_picture->GetNumSets() > 0 && m_menu_bg_picture->GetNumTextures() > 0)
    {
        m_menu_bg_picture->SetDrawAreaValues(0, 0, 640, 480);
        if (eng_current_device && !m_menu_bg_picture->AreGraphicsCreated())
            m_menu_bg_picture->CreateGraphics();
    }
    else
        GameDelete(m_menu_bg_picture);
    if (eng_main_program)
        eng_main_program->ConstantFrameRateLoopSetConstantFrameRate(50);
    return true;
}

void Game::DestroyMenuGraphics()
{
    if (m_menu_bg_picture)
    {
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
    if (!m_font)
        return false;
    if (m_font->IsCreated())
        return true;
    EngFontSetWarnAboutMissingChars(0);
    if (!KivMWinCreateFontApartTemp(0, GAME_FONT_FILE, m_font))
    {
        DebugError(ENG_FUNC, "KivMWinCreateFontApartTemp() failed");
        return false;
    }
    return true;
}

void Game::DestroyFont()
{
    if (m_font)
        m_font->Destroy();
}

// --- Projection, lights and clear colour ---

void Game::SetNearFarPlanes(signed char flag)
{
    if (!eng_current_device)
        return;
    if (flag < 0)
        flag = game_near_far_flag;
    if (flag == 0)
        eng_current_device->SetPerspectiveNearAndFarPlanes(10, 300, true);
    else
        eng_current_device->SetPerspectiveNearAndFarPlanes(0.001f, 1000, true);
    game_near_far_flag = flag;
    if (IsUserLoaded() && m_cameras)
        m_cameras->SetView(-1);
}

void Game::SetupClearColour(char flag)
{
    if (!eng_current_device)
        return;
    if (m_state == GAME_STATE_PLAYING && !flag && m_sets && !m_sets->GetBackgroundTexture())
    {
        const _SetsBoard *board = m_sets->GetCurrentBoard();
        eng_current_device->SetClearColour(board->bgColour1[0], board->bgColour1[1], board->bgColour1[2]);
    }
    else
        eng_current_device->SetClearColour(0, 0, 0);
}

void Game::UpdateLightsAndBoard()
{
    if (m_state == GAME_STATE_PLAYING && m_gen)
        m_gen->SetupLights();
    if (m_sets)
        m_sets->BoardUpdateTablePosition();
    SetupClearColour(0);
}

void Game::UpdateCameraLightsAndBoard()
{
    if (m_cameras)
        m_cameras->ApplyView();
    UpdateLightsAndBoard();
}

void Game::ResetAfterDeviceChange()
{
    CamerasSetTableDeviceStates();
    if (m_kiv_cards && m_anim_player)
        m_kiv_cards->SetupDimensions(1, 1, m_anim_player->IsPlaying(), -1);
    if (m_sets)
        m_sets->BoardUpdateTablePosition();
    if (m_misc)
        m_misc->SetupLayout();
    SetNearFarPlanes(0);
    UpdateCameraLightsAndBoard();
    if (m_mwin && m_mwin->IsOn() && m_screens && m_screens->IsOn())
    {
        m_mwin->ClosePopupIfOn();
        m_screens->ReloadCurrentScreen();
    }
    if (m_state == GAME_STATE_MAIN_MENU)
    {
        if (m_cameras)
            m_cameras->SetView(10);
        UpdateCameraLightsAndBoard();
    }
    else if (m_state == GAME_STATE_PLAYING && m_gen)
        m_gen->Relayout(0);
    ResolutionUpdateSettingsFromCurrent();
    ResolutionApplyWindowPlacement();
}

void GameOptionsHost::SetCardSoundsFromOptions()
{
    if (!m_game.GetCards())
        return;
    if (m_game.IsUserLoaded() && m_game.GetUserClass()->GetUserOptions()->cardSounds && m_game.GetAnim())
        m_game.GetCards()->SetCardSoundCB(&Anim::SoundPlayCB, m_game.GetAnim());
    else
        m_game.GetCards()->SetCardSoundCB(nullptr, nullptr);
}

char Game::IsHideMenuOn()
{
    if (!IsUserLoaded())
        return false;
    EngUInt8 hide = m_user->GetUserOptions()->hideMenu;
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
    if (m_game.GetHostSet().in_game.AreTutorialsOn())
        return false;
    return m_game.GetStats() && m_game.GetGenClass() && m_game.GetStats()->IsCurrentGameCountable() &&
           !m_game.GetGenClass()->IsGameOver();
}

void GameOptionsHost::SetSoundVolumes()
{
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
