// The tutorial mode: its states, the first-game offer, the messages and their buttons.

#include "game/Tutorials.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "cards/Card.h"
#include "cards/CardGroup.h"
#include "cards/Cards.h"
#include "game/TutPlay.h"
#include "records/GameIds.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"

namespace
{
// The desktop layout, in 640 x 480 units.
constexpr float kMaxTextWidth = 260;
// ShowMessage adds this margin to the box height and places the buttons 40 units above the box's
// bottom edge, which is kButtonH plus this value. Changing either constant means changing that 40
// too.
constexpr float kMarginUnderButtons = 10;
constexpr float kSideMargin = 10;
constexpr float kTopBottomMargin = 10;
constexpr float kButtonW = 110;
constexpr float kButtonH = 30;

// Falls back to the token itself when the language has no string or an empty one, so callers get
// something to show for a missing translation.
const char *Text(const char *token)
{
    const char *t = EngLanguagesGetString(token, 0);
    return t && t[0] ? t : token;
}

// The name of a place kind in the log.
const char *KindName(int kind)
{
    switch (kind)
    {
        case TUT_KIND_FOUNDATION:
            return "foundation";
        case TUT_KIND_CELL:
            return "cell";
        case TUT_KIND_TABLEAU:
            return "tableau";
        case TUT_KIND_FAN:
            return "fan";
        case TUT_KIND_STOCK:
            return "stock";
        case TUT_KIND_WASTE:
            return "waste";
        case TUT_KIND_RESERVE:
            return "reserve";
        default:
            return "none";
    }
}

// The visible part of a card that has cards lying on it: the middle of the strip between its
// own edge and the edge of the card above it, on the side the pile spreads away from.
float UncoveredMiddle(float own, float next, float size)
{
    // Cards at practically the same coordinate do not spread along this axis, so the card's own
    // centre is kept.
    if (fabsf(next - own) < 0.01f)
        return own;
    // For a card of height 8 centred at 0 with the next one at -2, the strip runs from 2 to 4 and
    // the result is -1 + 4 = 3. With the next one at 2 it is 1 - 4 = -3.
    return (own + next) / 2 + (next < own ? size / 2 : -size / 2);
}
} // namespace

// The host and the engine are required, while tutPlay may be null: the methods that can be reached
// without it test for it and then offer or run no script.
Tutorials::Tutorials(TutorialsHost *host, GenClass *gen, TutPlay *tutPlay) : m_host(host), m_gen(gen), m_tut_play(tutPlay)
{
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game_p.");
    DebugExitIfFalse(gen != nullptr, ENG_FUNC, "No gen_p.");
    Reset();
}

void Tutorials::Reset()
{
    m_shown = false;
    m_num_buttons = 0;
    m_message[0] = 0;
    m_on = false;
    m_request = 0;
    m_state = TUTORIALS_OFF;
    m_state_time = 0;
}

// Entering the current state again is allowed and restarts its clock, which RestartIfOn uses to
// begin the start delay afresh.
void Tutorials::EnterState(int state)
{
    if (state != m_state)
        DebugNote("Tutorial state %d.", state);
    m_state = state;
    m_state_time = eng_main_current_time;
}

char Tutorials::CreateGraphics()
{
    // With the mode off there is nothing to load, and that counts as success.
    if (!m_on)
        return true;
    return m_box.Load();
}

// The cards are locked in the two states where a message waits for the player's choice of button.
char Tutorials::AllowsGameInput()
{
    return !(m_on && (m_state == TUTORIALS_FIRST_GAME || m_state == TUTORIALS_OVER));
}

// Drives the mode once per frame: a pending request 2 switches it on, STARTING leads to RUNNING or
// NO_SCRIPT, and RUNNING leads to OVER when no suggestion is left. Request 1 is not handled here
// but in CheckFirstGameOffer.
void Tutorials::Tick()
{
    if (!m_on && !m_request)
        return;
    if (m_request == 2)
    {
        m_on = true;
        m_request = 0;
        EnterState(TUTORIALS_STARTING);
    }
    if (!m_on)
        return;
    const double now = eng_main_current_time;
    // The script starts after more than half a second in this state and with the cards at rest, so
    // the first search works on a settled table. Entered at 10.0, it begins at the first tick past
    // 10.5 without moving cards.
    if (m_state == TUTORIALS_STARTING && now > m_state_time + 0.5 && !m_host->CardsMoving())
    {
        CreateGraphics();
        if (m_tut_play && m_tut_play->HasScriptForCurrentGame())
        {
            EnterState(TUTORIALS_RUNNING);
            m_tut_play->Start();
        }
        else
        {
            DebugNote("No tutorials set for game %d", m_gen->currentGameNum);
            EnterState(TUTORIALS_NO_SCRIPT);
        }
        // Set on both branches, so the game is marked as not counted even if it turned out to have
        // no script.
        m_gen->gen.vars.notCounted = 1;
    }
    else if (m_state == TUTORIALS_RUNNING && m_tut_play)
    {
        // A won game has nothing left to suggest either; its own message follows from the
        // engine's game-over handling, so the play-over message is not shown before it.
        if (m_tut_play->CheckPlayOver(eng_main_current_time, eng_main_frame_period, m_host->CardsMoving()) &&
            !m_gen->IsGameOver())
        {
            // The state must change before ShowMessage, which chooses the buttons by it.
            EnterState(TUTORIALS_OVER);
            ShowMessage(Text("Tutorials_PlayOver"), 0, false);
        }
    }
}

// Returns true when it starts the tutorial or shows the offer, false when the game simply goes on.
// It needs a script for the current game, no popup and, with the toolkit on, the in-game screen.
bool Tutorials::CheckFirstGameOffer()
{
    if ((m_host->ToolkitOn() && m_host->CurrentScreen() != KIV_SCREEN_IN_GAME) || m_host->PopupShown() ||
        !m_tut_play || !m_tut_play->HasScriptForCurrentGame())
        return false;
    _UserSingleGameOptions *options = m_host->CurrentGameOptions();
    // A pending request skips the test for earlier plays, so a player who asked for the tutorial
    // gets it in a game already played.
    if (!m_request && options && options->timesPlayed != 0)
        return false;
    // Marking the game as played here keeps the offer from coming up again for it, whichever
    // button is pressed.
    if (options && options->timesPlayed == 0)
        options->timesPlayed = 1;
    // The player has already chosen the tutorial, so it goes straight to STARTING without the
    // question.
    if (m_request == 1)
    {
        m_request = 0;
        m_on = true;
        EnterState(TUTORIALS_STARTING);
        return true;
    }
    if (!m_request && !m_on)
    {
        m_on = true;
        EnterState(TUTORIALS_FIRST_GAME);
        CreateGraphics();
        char name[192];
        snprintf(name, sizeof(name), "%s", m_gen->GetGameDisplayName(m_gen->currentGameNum, 0));
        char text[192];
        // If the message cannot be built from its token, the game's name alone is shown.
        if (!EngLanguagesSetStringFromTokenWith1Arg("Tutorials_FirstGameMessage", name, text, sizeof(text)))
            snprintf(text, sizeof(text), "%s", name);
        ShowMessage(text, 1, true);
        return true;
    }
    return false;
}

// Returns true when the tutorial shows its own winning message. OVER is accepted as well as
// RUNNING because the play-over message may already be up; the new text and buttons then replace
// it.
char Tutorials::OnGameWon()
{
    if (!m_on || (m_state != TUTORIALS_RUNNING && m_state != TUTORIALS_OVER))
        return false;
    EnterState(TUTORIALS_OVER);
    ShowMessage(Text("Tutorials_GameWon"), 0, false);
    return true;
}

// Going back to STARTING makes Tick wait again, look up the script again and call Start for the
// cards now on the table. A pending request is dropped because the mode is already on.
void Tutorials::RestartIfOn()
{
    if (!m_on)
        return;
    EnterState(TUTORIALS_STARTING);
    m_request = 0;
}

// The state and message fields keep their values; with m_on false, Render draws neither.
void Tutorials::Stop()
{
    m_on = false;
    FreeGraphics();
}

// Null or empty text closes the message. Otherwise the buttons depend on the state first and on
// kind second: OVER has its own set whatever kind says, and elsewhere kind 1 gives OK with an
// optional Cancel, while other kinds give no buttons. Callers must therefore enter the new state
// beforehand.
void Tutorials::ShowMessage(const char *text, int kind, bool cancel)
{
    if (!text || !text[0])
    {
        if (m_shown)
            DebugNote("Tutorial message closed.");
        m_shown = false;
        m_message[0] = 0;
        m_num_buttons = 0;
        return;
    }
    snprintf(m_message, sizeof(m_message), "%s", text);
    m_shown = true;
    const char *buttons[3] = {};
    int n = 0;
    if (m_state == TUTORIALS_OVER)
    {
        // A finished game drops the assisted button and moves the other two down by one index.
        // ButtonPressed repeats this test to work out which index means what, so the two must
        // change together.
        if (!m_gen->IsGameOver())
            buttons[n++] = "Tutorials_ButtonAssistedGame";
        buttons[n++] = "Tutorials_ButtonNormalGame";
        buttons[n++] = "Tutorials_ButtonMenu";
    }
    else if (kind == 1)
    {
        buttons[n++] = "Common_ButtonOk";
        if (cancel)
            buttons[n++] = "Popup_Cancel";
    }
    m_num_buttons = n;
    for (int i = 0; i < n; i++)
        snprintf(m_button_text[i], sizeof(m_button_text[i]), "%s", Text(buttons[i]));

    float tw = 0, th = 0;
    m_host->MeasureText(m_message, kMaxTextWidth, &tw, &th);
    // Both tables are indexed by the button count, in button widths. With two buttons, text
    // narrower than 231 units is widened to 242, which makes the box 272 wide.
    const float mins[4] = {0, 1.1f, 2.1f, 3.1f}, widths[4] = {0, 1.1f, 2.2f, 3.3f};
    if (n > 0 && tw < mins[n] * kButtonW)
        tw = widths[n] * kButtonW;
    _TutorialsRect &b = m_box_rect;
    b.w = tw + 3 * kSideMargin;
    // Two of the three vertical margins lie above and below the contents and the third separates
    // text and buttons. Text 40 high gives 40 + 30 + 30 + 10 = 110, so the box starts at y 185.
    b.h = th + 3 * kTopBottomMargin + kButtonH + kMarginUnderButtons;
    b.x = 320 - b.w / 2;
    b.y = 240 - b.h / 2;
    if (b.x < 0)
        b.x = 0;
    if (b.y < 0)
        b.y = 0;
    if (b.x + b.w > 640)
        b.x = 640 - b.w;
    if (b.y + b.h > 480)
        b.y = 480 - b.h;
    const float c = b.x + b.w / 2;
    // Left edges of the buttons relative to the box's centre, one row per count. Two buttons
    // around 320 start at 200 and 330, leaving a gap of 20; three start at 145, 265 and 385, with
    // gaps of 10. The numbers assume a kButtonW of 110.
    const float offsets[4][3] = {{0, 0, 0}, {-55, 0, 0}, {-120, 10, 0}, {-175, -55, 65}};
    for (int i = 0; i < n; i++)
        m_buttons[i] = {c + offsets[n][i], b.y + b.h - 40, kButtonW, kButtonH};
    DebugNote("Tutorial message shown: [%s].", m_message);
    for (int i = 0; i < n; i++)
        DebugNote("Tutorial button %d [%s] at %.0f,%.0f.", i, m_button_text[i], m_buttons[i].x + kButtonW / 2,
                  m_buttons[i].y + kButtonH / 2);
}

// Writes each new set of arrows to the log once, with screen points for pressing and releasing, by
// comparing the search count with the last one logged. While cards move, are held or hints are
// hidden it returns without storing the count, so that set is logged later.
void Tutorials::LogArrows()
{
    if (!m_tut_play || m_tut_play->GetUpdateCount() == m_logged_arrows || m_host->CardsMoving() ||
        m_gen->gen.selection.group.num_cards > 0 || m_host->HintsHidden())
        return;
    m_logged_arrows = m_tut_play->GetUpdateCount();
    const int n = m_tut_play->GetNumArrows();
    const char *hint = n > 0 ? m_tut_play->GetCurrentHint() : Text("Tutorials_NoMorePlaysAvailable");
    DebugNote("Tutorial arrows: %d, hint [%s].", n, hint ? hint : "");
    const float cw = m_gen->cards ? m_gen->cards->GetCardWidth() : 0;
    const float ch = m_gen->cards ? m_gen->cards->GetCardHeight() : 0;
    // A point that cannot be projected is logged as -1, -1.
    auto screen = [this](const _Vector3d &p, float *x, float *y) {
        if (!m_host->TableToScreen(p, x, y))
            *x = *y = -1;
    };
    for (int i = 0; i < n; i++)
    {
        const _TutPlayArrow *a = m_tut_play->GetArrow(i);
        if (!a || !a->sourcePile)
            continue;
        // The arrow's middle: the middle ribbon section of an arc, the matrix's centre otherwise.
        _Vector3d mid = {a->matrix[12], a->matrix[13], a->matrix[14]};
        // Each arc entry holds the two edge points of the ribbon at one step, so their average
        // lies on its centre line. With 30 entries, entry 15 is used, at the same height
        // RenderArrow draws it.
        if (a->arcCount > 0)
        {
            const int k = a->arcCount / 2;
            mid.x = (a->arc[k][0] + a->arc[k][2]) / 2;
            mid.y = (a->arc[k][1] + a->arc[k][3]) / 2;
            mid.z = a->card ? a->card->position.z + 1 : 1;
        }
        float mx, my, px, py;
        screen(mid, &mx, &my);
        // An arrow without a card stands for a click on the pile, so it has a press point but no
        // release point.
        if (!a->card)
        {
            screen(a->sourcePile->position, &px, &py);
            DebugNote("Tutorial arrow %d: click %.0f,%.0f over %.0f,%.0f (%s %d).", i, px, py, mx, my,
                      KindName(a->fromKind), a->sourceIndex);
            continue;
        }
        _Vector3d press = *a->card->GetAbsolutePosition();
        // A card with others on it has to be pressed on its visible strip, since its centre may
        // lie under the next card.
        if (a->cardIndex + 1 < a->sourcePile->GetNumCards())
        {
            const _Vector3d next = *a->sourcePile->GetCard((short)(a->cardIndex + 1))->GetAbsolutePosition();
            press.x = UncoveredMiddle(press.x, next.x, cw);
            press.y = UncoveredMiddle(press.y, next.y, ch);
        }
        // The drop point is the target's top card, or the pile's own position when it is empty;
        // without a target it stays at the press point.
        const _Vector3d release =
            a->targetTop ? *a->targetTop->GetAbsolutePosition() : (a->targetPile ? a->targetPile->position : press);
        float rx, ry;
        screen(press, &px, &py);
        screen(release, &rx, &ry);
        DebugNote("Tutorial arrow %d: drag %.0f,%.0f to %.0f,%.0f over %.0f,%.0f (%s %d card %d face %s to %s %d%s).",
                  i, px, py, rx, ry, mx, my, KindName(a->fromKind), a->sourceIndex, a->cardIndex,
                  a->card->face_up ? "up" : "down", KindName(a->toKind), a->targetIndex,
                  a->targetTop && !a->targetTop->face_up ? " face down" : "");
    }
}

// Returns true when the event is used up and must not reach the table.
char Tutorials::HitTestButtons(int button, char pressed, float x, float y)
{
    if (!BlocksPointerMoves())
        return false;
    if (m_shown)
        for (int i = 0; i < m_num_buttons; i++)
        {
            const _TutorialsRect &r = m_buttons[i];
            // Left and top edges belong to the button, right and bottom edges do not, so a point
            // cannot hit two adjoining buttons.
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            {
                // A button acts on the release of mouse button 0; the press is merely consumed.
                // ButtonPressed may close the message or show another, so the loop must end right
                // after it.
                if (button == 0 && !pressed)
                    ButtonPressed(i);
                return true;
            }
        }
    // Every other press or release is consumed too while a message or the start is pending.
    return true;
}

void Tutorials::ButtonPressed(int index)
{
    DebugNote("Tutorial button %d pressed.", index);
    if (m_state == TUTORIALS_OVER)
    {
        const bool won = m_gen->IsGameOver();
        // On a won game the assisted index is -1, which no button has, and the others become 0 and
        // 1, matching the order ShowMessage gave them.
        const int assisted = won ? -1 : 0, normal = won ? 0 : 1, menu = won ? 1 : 2;
        if (index == assisted || index == normal)
        {
            // The old game is ended and the mode switched off before the new deal, so a
            // RestartIfOn during NewGame would have no effect.
            m_host->EndCurrentGame();
            EnterState(TUTORIALS_ENDED);
            m_on = false;
            ShowMessage(nullptr, 0, false);
            FreeGraphics();
            m_host->NewGame();
            if (index == assisted)
            {
                // The mode is switched on again after the deal. Request 1 lets CheckFirstGameOffer
                // accept the game without asking, although it has been played before.
                m_on = true;
                EnterState(TUTORIALS_STARTING);
                m_request = 1;
            }
        }
        else if (index == menu)
        {
            ShowMessage(nullptr, 0, false);
            m_host->ReturnToMainMenu();
            m_on = false;
            FreeGraphics();
            m_host->ShowPopup(Text("Tutorials_ReturnMenu"));
        }
        return;
    }
    // Accepting the offer keeps the mode on and lets Tick start the script after its usual delay.
    if (m_state == TUTORIALS_FIRST_GAME && index == 0)
    {
        ShowMessage(nullptr, 0, false);
        EnterState(TUTORIALS_STARTING);
        return;
    }
    // Outside OVER the second button is Cancel: the tutorial is switched off and the current game
    // is left untouched.
    if (index == 1)
    {
        m_on = false;
        ShowMessage(nullptr, 0, false);
        FreeGraphics();
    }
}

// --- Drawing ---

void Tutorials::FitText(EngFont *font, const char *text, float width)
{
    font->SetScale(1.1f, 1.2f);
    if (!text || width <= 0)
        return;
    const float w = font->GetStringWidth(text);
    if (w > width)
        font->SetScale(1.1f * width / w, 1.2f);
}

void Tutorials::Render()
{
    if (!m_on || !eng_current_device)
        return;
    // During play the arrows and the hint bar take the place of the message box.
    if (m_state == TUTORIALS_RUNNING)
    {
        RenderPlay();
        return;
    }
    if (!m_shown)
        return;
    EngDevice *device = eng_current_device;
    // The result says whether this call switched to 2D, and the view is restored at the end just
    // in that case, so a caller already drawing in 2D keeps its setup.
    const bool prepared = device->PrepareFor2DIfNeededVariant(true);
    device->EnableBlendingType(0);
    const _TutorialsRect &b = m_box_rect;
    m_box.Draw(b.x, b.y, b.w, b.h, 1);
    for (int i = 0; i < m_num_buttons; i++)
        m_box.Draw(m_buttons[i].x, m_buttons[i].y, m_buttons[i].w, m_buttons[i].h, 1);
    EngFont *font = m_host->Font();
    if (font && font->IsCreated())
    {
        // The font belongs to the host and is used elsewhere, so its scale and colour are put back
        // after drawing.
        _Vector2d old_scale;
        _ColourRGBA old_colour;
        font->GetScale(&old_scale);
        font->GetColour(&old_colour);
        EngFontPrepareForDrawingWithScreenOrientation(1);
        font->SetScale(1.1f, 1.2f);
        font->SetColour(1, 1, 1, 1);
        float w = 0, h = 0;
        int lines = 0;
        char all = 0;
        font->DrawMultilineText(b.x + kSideMargin, b.y + kTopBottomMargin, b.w - 2 * kSideMargin,
                                b.h - 2 * kTopBottomMargin, 0, 0, m_message, 1, 0, &w, &h, &lines, &all);
        for (int i = 0; i < m_num_buttons; i++)
        {
            const _TutorialsRect &r = m_buttons[i];
            FitText(font, m_button_text[i], r.w - 6);
            font->DrawString(r.x + r.w / 2, r.y + r.h / 2, 1, 1, m_button_text[i], 0);
        }
        EngFontRestoreAfterDrawing();
        font->SetScaleFromVector(&old_scale);
        font->SetColourFromRGBA(&old_colour);
    }
    device->DisableBlending();
    if (prepared)
        device->RestoreAfter2D();
}

// Draws one arrow from pieces of the text-box picture: a straight one as tail, shaft and head, a
// curved one as a ribbon of quads. It leaves its own world matrix set, which RenderPlay resets
// after the last arrow.
void Tutorials::RenderArrow(int index)
{
    const _TutPlayArrow *a = m_tut_play->GetArrow(index);
    if (!a || a->length <= 0)
        return;
    float rgba[4];
    m_tut_play->GetArrowColour(index, rgba);
    EngDevice *device = eng_current_device;
    const float tail[4] = {0, 0.5f, 0.125f, 0.75f}, shaft[4] = {0.125f, 0.5f, 0.25f, 0.75f};
    if (a->arcCount == 0)
    {
        // Three quads in the arrow's frame, where the arrow runs from x -0.5 to 0.5.
        device->SetWorldMatrix(a->matrix);
        // The matrix stretches the unit frame to the arrow's length, so dividing by the length
        // keeps tail and head 3 world units long. For length 12 the piece is 0.25 and the cuts are
        // -0.5, -0.25, 0.25 and 0.5. The length test above also rules out a division by zero.
        const float l = a->length, piece = 3.0f / l;
        const float x[4] = {-0.5f, -0.5f + piece, 0.5f - piece, 0.5f};
        const float head[4] = {0.25f, 0.5f, 0.499f, 0.75f};
        const float *regions[3] = {tail, shaft, head};
        for (int p = 0; p < 3; p++)
        {
            // Up to length 6 the tail and head fill the whole arrow, leaving a shaft of zero or
            // negative width.
            if (p == 1 && l <= 6)
                continue;
            const float c[4][3] = {{x[p], 0.5f, 0}, {x[p + 1], 0.5f, 0}, {x[p], -0.5f, 0}, {x[p + 1], -0.5f, 0}};
            m_box.DrawArrowQuad(c, regions[p][0], regions[p][1], regions[p][2], regions[p][3], rgba);
        }
        return;
    }
    // The arc points are already world coordinates, so no arrow matrix may apply.
    device->SetWorldMatrixToIdentity();
    const float z = a->card ? a->card->position.z + 1 : 1;
    const float head[4] = {0.25f, 0.5f, 0.5f, 0.75f};
    // Neighbouring entries bound one quad, giving one quad fewer than entries: 4 entries make a
    // tail, one shaft piece and a head. With just 2 entries the single quad is the tail.
    for (int i = 0; i + 1 < a->arcCount; i++)
    {
        const float *r = i == 0 ? tail : (i + 2 == a->arcCount ? head : shaft);
        const float c[4][3] = {{a->arc[i][0], a->arc[i][1], z},
                               {a->arc[i + 1][0], a->arc[i + 1][1], z},
                               {a->arc[i][2], a->arc[i][3], z},
                               {a->arc[i + 1][2], a->arc[i + 1][3], z}};
        m_box.DrawArrowQuad(c, r[0], r[1], r[2], r[3], rgba);
    }
}

void Tutorials::RenderPlay()
{
    // Suggestions disappear while the player holds cards or cards are moving, since the arrows
    // would point from places the cards have left.
    if (!m_tut_play || m_gen->gen.selection.group.num_cards > 0 || m_host->CardsMoving() || m_host->HintsHidden())
        return;
    // Logged here, where the table's view is the device's.
    LogArrows();
    EngDevice *device = eng_current_device;
    const int n = m_tut_play->GetNumArrows();
    const char *hint = nullptr;
    if (n > 0)
    {
        device->EnableBlendingType(0);
        // Each switch reports the earlier setting, and just what was changed is put back, so the
        // drawing that follows finds the device as it was.
        const bool lighting = device->TurnOffLightingIfOn();
        // The arrows lie over the cards whichever way they point: their ribbons face the camera
        // from either side, and nothing drawn before them hides them.
        const bool twoSided = device->SetTwoSidedPolygons(true);
        const bool depth = device->TurnOffZBufferIfOn();
        // When holding, the arrows are shown together; otherwise just the current one of the cycle
        // is drawn.
        if (m_tut_play->IsHolding())
            for (int i = 0; i < n; i++)
                RenderArrow(i);
        else
            RenderArrow(m_tut_play->GetCurrentArrow());
        if (depth)
            device->TurnOnZBuffer();
        device->SetTwoSidedPolygons(twoSided);
        if (lighting)
            device->TurnOnLighting();
        // A straight arrow leaves its own matrix on the device, which would displace whatever is
        // drawn next in the world.
        device->SetWorldMatrixToIdentity();
        device->DisableBlending();
        hint = m_tut_play->GetCurrentHint();
    }
    else
        hint = Text("Tutorials_NoMorePlaysAvailable");
    const bool prepared = device->PrepareFor2DIfNeededVariant(true);
    device->EnableBlendingType(0);
    // The bar is drawn even when the hint is null; then just the text is left out.
    m_box.Draw(100, 450, 440, 30, 1);
    EngFont *font = m_host->Font();
    if (hint && font && font->IsCreated())
    {
        _Vector2d old_scale;
        _ColourRGBA old_colour;
        font->GetScale(&old_scale);
        font->GetColour(&old_colour);
        EngFontPrepareForDrawingWithScreenOrientation(1);
        // The width of 430 leaves 5 units free on each side of the 440-wide bar, and (320, 465)
        // below is the bar's centre.
        FitText(font, hint, 430);
        font->SetColour(1, 1, 1, 0.8f);
        font->DrawString(320, 465, 1, 1, hint, 0);
        EngFontRestoreAfterDrawing();
        font->SetScaleFromVector(&old_scale);
        font->SetColourFromRGBA(&old_colour);
    }
    device->DisableBlending();
    if (prepared)
        device->RestoreAfter2D();
}
