/*
 * Runs the editing of a one-line text field: keys, typed characters and clicks change a private
 * buffer, and each change is copied into the button's own label text, which is what gets drawn.
 * TextEditSetLength must have run before a click or Enter can start an edit, because it sets both
 * the limit and m_ready. Editing keys arrive through HandleKeyDown and characters through
 * HandleKeyChar, and pasted text takes the same path as typed characters. TextEditTurnOffEditing
 * is the one way out of an edit; it stores the result in the bound variable before it calls the
 * callback. Tick and Render share the caret state, and one blink clock serves all fields.
 */
#include "mwin/MWinTextEdit.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngClipboard_PC.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Shared by all fields, so a field that starts editing joins the running blink rhythm rather than
// starting its own.
double MWinTextEdit::s_last_blink_time = 0;

namespace
{
const int KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18;

bool KeyHeld(int key)
{
    return EngKeyStates[key] != 0;
}
} // namespace

MWinTextEdit::MWinTextEdit(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                           float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_TEXT_EDIT, texbut_id, text, x, y, w, h)
{
    // Clicks and Enter are ignored until TextEditSetLength sets this to 1.
    m_ready = 0;
}

MWinTextEdit::~MWinTextEdit()
{
    // The buffer comes from calloc, so it has to go back through free, not delete. It outlives the
    // end of an edit and is released here or by the next TextEditAllocText.
    free(m_edit_buffer);
    m_edit_buffer = nullptr;
}

MWinTextEdit *MWinTextEdit::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_TEXT_EDIT ? static_cast<MWinTextEdit *>(button) : nullptr;
}

// --- Text and binding ---

void MWinTextEdit::TextEditSetLength(int n)
{
    // Only the upper bound is enforced here. A length of zero or less is stored as given, and
    // TextEditAllocText then refuses to start an edit.
    if (n > MWIN_TEXT_EDIT_MAX_LEN)
    {
        DebugError(ENG_FUNC, "Length too long: %d", n);
        n = MWIN_TEXT_EDIT_MAX_LEN;
    }
    m_edit_max_len = n;
    m_ready = 1;
}

bool MWinTextEdit::TextEditRegisterTextVariable(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    // The caller's buffer is kept by address and written when an edit ends, so it must live as
    // long as the binding.
    m_var_type = MWIN_VAR_TEXT;
    m_var_text = buffer;
    m_var_text_size = size;
    // One byte is reserved for the terminator: a 32-byte buffer takes 31 characters. The length
    // has to be set before the text, since TextEditSetText cuts to the current limit.
    TextEditSetLength(size - 1);
    TextEditSetText(buffer);
    return true;
}

bool MWinTextEdit::TextEditRegisterIntVariable(int *var)
{
    return RegisterIntVariable(var, 1);
}

void MWinTextEdit::TextEditSetText(const char *text)
{
    if (!text)
        SetText(nullptr);
    else
    {
        // Text beyond the limit is cut, so with a limit of 4 "abcdef" is shown as "abcd". The cut
        // is made in a copy because the caller's string is const.
        const size_t len = std::min(strlen(text), static_cast<size_t>(std::max(m_edit_max_len, 0)));
        std::vector<char> copy(text, text + len);
        copy.push_back(0);
        SetText(copy.data());
    }
    m_edit_cursor = std::clamp(m_edit_cursor, 0, std::max(m_edit_max_len - 1, 0));
}

bool MWinTextEdit::TextEditHasText()
{
    // During an edit this tells whether the buffer exists, so a field the user has emptied still
    // counts as having text. Outside an edit an empty string counts as none.
    if (m_text_editing)
        return m_edit_buffer != nullptr;
    return HasText() && GetTextP()[0];
}

const char *MWinTextEdit::TextEditGetTextP()
{
    // During an edit the caller gets the live buffer, whose content changes with the next key and
    // which the next TextEditAllocText frees. The pointer should not be kept.
    if (m_text_editing)
    {
        if (!m_edit_buffer)
            DebugError(ENG_FUNC, "No text");
        return m_edit_buffer;
    }
    return GetTextP();
}

const char *MWinTextEdit::TextEditGetText()
{
    // Callers can use the result as a string without a null test, because a field without text
    // yields an empty string.
    return TextEditHasText() ? TextEditGetTextP() : "";
}

int MWinTextEdit::TextEditGetNumber()
{
    const char *text = nullptr;
    if (m_text_editing)
    {
        if (!m_edit_buffer)
        {
            DebugError(ENG_FUNC, "No text");
            return 0;
        }
        text = m_edit_buffer;
    }
    else
        text = HasText() ? GetTextP() : nullptr;
    int value = 0;
    // Reads a leading integer and ignores what follows: "12abc" gives 12 and "3.7" gives 3. Text
    // without a leading number gives 0, the same as a typed 0.
    if (!text || sscanf(text, "%d", &value) != 1)
        return 0;
    return value;
}

bool MWinTextEdit::TextEditAllocText()
{
    free(m_edit_buffer);
    m_edit_buffer = nullptr;
    if (m_edit_max_len <= 0)
    {
        DebugError(ENG_FUNC, "Length not set");
        return false;
    }
    // Zeroed memory makes the new buffer a valid empty string at once. The extra bytes hold the
    // terminator, so m_edit_max_len characters always fit.
    m_edit_buffer = static_cast<char *>(calloc(m_edit_max_len + 3, 1));
    if (!m_edit_buffer)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    return true;
}

void MWinTextEdit::TextEditUpdateCursor()
{
    if (!m_text_editing)
        return;
    if (!m_edit_buffer)
    {
        DebugError(ENG_FUNC, "No text");
        return;
    }
    // Copies the buffer into the label text, which Render draws. Code that changes the buffer or
    // the cursor calls this afterwards, or the screen would keep the old state.
    SetText(m_edit_buffer);
    if (m_mwin)
        m_mwin->RequestRender();
}

// --- Editing ---

void MWinTextEdit::TextEditStartEditing(char mode)
{
    if (m_text_editing)
        return;
    m_edit_mode = mode;
    if (!TextEditAllocText())
        return;
    if (HasText() && static_cast<int>(strlen(GetTextP())) <= m_edit_max_len)
        snprintf(m_edit_buffer, m_edit_max_len + 1, "%s", GetTextP());
    // The caret starts behind the last character, so typing appends.
    m_edit_cursor = static_cast<int>(strlen(m_edit_buffer));
    m_text_editing = 1;
    if (m_window)
    {
        if (m_window->GetCollection())
            m_window->GetCollection()->Activate();
        m_window->Activate();
    }
    SetHighlight();
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinTextEdit::TextEditTurnOffEditing(char accept)
{
    if (!m_text_editing)
        return;
    if (!m_edit_buffer)
    {
        DebugError(ENG_FUNC, "No text");
        return;
    }
    // The index m_edit_max_len lies inside the buffer because TextEditAllocText allocates three
    // bytes more than the limit.
    m_edit_buffer[std::max(m_edit_max_len, 0)] = 0;
    SetText(m_edit_buffer);
    m_edit_mode = 0;
    m_edit_cursor = 0;
    m_pressed = 0;
    // Cleared after SetText and before the variables are written, because TextEditGetNumber now
    // reads the label text instead of the buffer. Clearing it before the callback also makes a
    // nested call to this method return at once.
    m_text_editing = 0;
    if (m_var_type == MWIN_VAR_TEXT && m_var_text && m_var_text_size > 0)
        snprintf(m_var_text, m_var_text_size, "%s", m_edit_buffer);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = TextEditGetNumber();
    else if (m_var_type == MWIN_VAR_INT16 && m_var_int16)
        *m_var_int16 = static_cast<short>(TextEditGetNumber());
    // Copied to a local because the callback may delete this control, after which no member may be
    // read.
    MWin *mwin = m_mwin;
    if (HasCallback() && m_shown)
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        info.text_event = accept;
        CallCallback(&info); // may delete this control
    }
    if (mwin)
    {
        mwin->RequestRender();
        mwin->ButtonsChanged();
    }
}

void MWinTextEdit::TextEditMoveCursorToButtonAndTurnOnEditing()
{
    if (!eng_main_window || !m_mwin)
    {
        DebugError(ENG_FUNC, "No window.");
        return;
    }
    // The centre of the field in whole pixels: x 100 with width 50 gives 125.
    const int cx = static_cast<int>(m_screen_area.x + m_screen_area.width / 2);
    const int cy = static_cast<int>(m_screen_area.y + m_screen_area.height / 2);
    m_mwin->MouseMove(cx, cy);
    eng_main_window->SetCursorPosition(static_cast<float>(cx), static_cast<float>(cy + (eng_main_windowed ? 10 : 0)));
    m_mwin->MouseMove(-1, -1);
    TextEditStartEditing(1);
}

// Decides whether a character suits the input type. It looks at the buffer as it is before the
// insertion, so the caller must ask first and insert afterwards.
bool MWinTextEdit::Accepts(unsigned char ch)
{
    const char *text = m_edit_buffer;
    const int len = static_cast<int>(strlen(text));
    const bool digit = ch >= '0' && ch <= '9';
    switch (m_edit_input_type)
    {
    case MWIN_TEXT_INPUT_NUMBER:
        // A minus sign is taken only as the first character typed into an empty field.
        if (ch == '-')
            return len == 0;
        if (!digit && ch != '.')
            return false;
        return !(ch == '.' && strchr(text, '.'));
    case MWIN_TEXT_INPUT_DOTTED:
        if (ch == '.')
            return len > 0 && text[len - 1] != '.';
        if (!digit)
            return false;
        // A fourth digit in a row is refused: after "192" none of the last three characters is a
        // point, so only a point may follow. In "1.23" the third character from the end is the
        // point, so one more digit fits. The test for fewer than three characters also keeps the
        // index from going below zero.
        return len < 3 || text[len - 1] == '.' || text[len - 2] == '.' || text[len - 3] == '.';
    case MWIN_TEXT_INPUT_NO_SPACE:
        return ch != ' ' && ch != '\t';
    default:
        return true;
    }
}

void MWinTextEdit::Paste()
{
    // Asks the clipboard for no more than fits behind the cursor: with a limit of 10 and the
    // cursor at 4, six characters. Text after the cursor can use up the space sooner, and the
    // length test for each character covers that.
    const int room = m_edit_max_len - m_edit_cursor;
    if (room <= 0)
        return;
    std::vector<char> pasted(room + 1, 0);
    if (!EngClipboardGetText_PC(pasted.data(), room + 1))
        return;
    // Each character passes the same filters as a typed one, and a refused one is skipped without
    // ending the paste. In a number field "12 34" therefore becomes "1234".
    for (int i = 0; pasted[i]; i++)
        TextEditHandleKeyDownUChar(static_cast<unsigned char>(pasted[i]));
}

bool MWinTextEdit::TextEditHandleKeyDownUChar(unsigned char ch)
{
    if (!m_text_editing)
        return false;
    if (!m_edit_buffer)
    {
        DebugError(ENG_FUNC, "No text");
        return false;
    }
    if (m_edit_max_len < 1)
    {
        DebugError(ENG_FUNC, "No text length");
        return false;
    }
    // Backspace, Tab, Enter and Escape also arrive as characters. They must not enter the text;
    // TextEditHandleKeyDown deals with Backspace, Enter and Escape as keys.
    if (ch == 8 || ch == 9 || ch == 13 || ch == 27 || ch == '#' || ch == '$')
        return false;
    const bool ctrl = KeyHeld(KEY_CONTROL), other = KeyHeld(KEY_SHIFT) || KeyHeld(KEY_ALT);
    // Ctrl+V can arrive as the letter with Ctrl held or as control character 22, and Ctrl+C
    // likewise as 3. Shift or Alt held at the same time switches both shortcuts off.
    if (((ch == 'v' && ctrl) || ch == 22) && !other)
    {
        // The held state is cleared before pasting because the pasted letters come back through
        // this method. With Ctrl still marked as held, a "v" or "c" in the pasted text would be
        // taken for a shortcut.
        EngKeyStates[KEY_CONTROL] = 0;
        Paste();
        return true;
    }
    if (((ch == 'c' && ctrl) || ch == 3) && !other)
    {
        EngClipboardSetText_PC(m_edit_buffer);
        return true;
    }
    const int len = static_cast<int>(strlen(m_edit_buffer));
    // A full field swallows the character and reports it as handled, whereas one that Accepts
    // refuses is reported as not handled.
    if (len >= m_edit_max_len)
        return true;
    if (!Accepts(ch))
        return false;
    const int at = std::clamp(m_edit_cursor, 0, len);
    // The added byte moves the terminator along. Inserting "b" at 1 in "acd" shifts three bytes
    // and leaves "abcd" with the cursor at 2.
    memmove(m_edit_buffer + at + 1, m_edit_buffer + at, len - at + 1);
    m_edit_buffer[at] = static_cast<char>(ch);
    m_edit_cursor = std::min(at + 1, len + 1);
    TextEditUpdateCursor();
    return true;
}

// Takes virtual key codes, while printable characters go to TextEditHandleKeyDownUChar. Keys that
// leave the switch by break have changed the cursor or the buffer and share the refresh at the
// end; the others return directly.
bool MWinTextEdit::TextEditHandleKeyDown(int key)
{
    if (!m_text_editing)
    {
        if (key != 13 || !m_ready)
            return false;
        TextEditStartEditing(1);
        return true;
    }
    if (!m_edit_buffer)
        return false;
    const int len = static_cast<int>(strlen(m_edit_buffer));
    switch (key)
    {
    case 27:
        TextEditTurnOffEditing(0);
        return true;
    case 13:
        TextEditTurnOffEditing(1);
        return true;
    case 37:
        m_edit_cursor = std::max(m_edit_cursor - 1, 0);
        break;
    case 39:
        m_edit_cursor = std::min(m_edit_cursor + 1, len);
        break;
    case 36:
        m_edit_cursor = 0;
        break;
    case 35:
        m_edit_cursor = len;
        break;
    case 8:
        if (m_edit_cursor > 0 && m_edit_cursor <= len)
        {
            // Moves the tail and its terminator one place left: "abcd" with the cursor at 2
            // becomes "acd" with the cursor at 1.
            memmove(m_edit_buffer + m_edit_cursor - 1, m_edit_buffer + m_edit_cursor, len - m_edit_cursor + 1);
            m_edit_cursor--;
        }
        break;
    case 46:
        // Delete takes out the character at the cursor and leaves the cursor where it is. The
        // count of len - m_edit_cursor bytes already includes the terminator.
        if (m_edit_cursor < len)
            memmove(m_edit_buffer + m_edit_cursor, m_edit_buffer + m_edit_cursor + 1, len - m_edit_cursor);
        break;
    case 38:
    // Up and Down do nothing in a single line, but are reported as handled so that they do not
    // reach the key callback during an edit.
    case 40:
        return true;
    case 86:
        // With Ctrl held the V key is only consumed here. The paste itself happens when the
        // matching character reaches TextEditHandleKeyDownUChar.
        if (!KeyHeld(KEY_CONTROL))
            return false;
        DebugNote("PASTE");
        return true;
    default:
        return false;
    }
    TextEditUpdateCursor();
    return true;
}

// --- Slots ---

bool MWinTextEdit::Tick()
{
    // Outside an edit a caret that is still showing is switched off once, with one redraw. Later
    // ticks find nothing to do and return false.
    if (m_edit_mode == 0)
    {
        if (m_edit_cursor_on)
        {
            m_edit_cursor_on = 0;
            if (m_mwin)
                m_mwin->RequestRender();
        }
        return false;
    }
    // Sets the pressed state again if something has cleared it, so the field keeps it for the
    // whole edit.
    if (!m_pressed)
    {
        m_pressed = 1;
        if (m_mwin)
            m_mwin->RequestRender();
    }
    const double now = EngMainGetTimeNow();
    if (eng_current_device && eng_current_device->IsCreated() && now - s_last_blink_time >= 0.3)
    {
        m_edit_cursor_on = !m_edit_cursor_on;
        TextEditUpdateCursor();
        s_last_blink_time = now;
    }
    // The caret's next blink ends a rest and is drawn.
    EngFrameChangesMarkAt(s_last_blink_time + 0.3);
    return true;
}

void MWinTextEdit::Render()
{
    if (!m_on_screen || !IsRenderable())
        return;
    const _MWinTextureState state = GetTextureState();
    RenderBack(state);
    SetFontScaleForText();
    EngFont *font = GetFont();
    _MWinLayoutSettings *layout = GetLayoutSettings();
    // After a refused letter the caret is drawn without regard to the blink phase, so the red
    // colour cannot fall into a dark half.
    const bool refused = EngMainGetTimeNow() < m_refused_until;
    if (!m_text_editing || (!m_edit_cursor_on && !refused) || !font || !layout)
    {
        RenderText();
        TurnOffCrop();
        return;
    }
    // The font is told which character to watch before the text is drawn, and the call with -1
    // afterwards reads back where it landed. An empty field draws a single space so that there is
    // a position to read.
    font->TrackCharPosition(m_edit_cursor);
    if (HasText() && GetTextP()[0])
        RenderText();
    else
        m_mwin->DrawTextInArea(m_font_num, m_text_align, layout->text_margin, &m_screen_area, " ", 1, 0);
    const float caret_x = font->TrackCharPosition(-1);
    float sx = m_text_scale[0], sy = m_text_scale[1];
    if (layout->font_scale_x > 0 && layout->font_scale_y > 0)
    {
        sx *= layout->font_scale_x;
        sy *= layout->font_scale_y * 1.5f;
    }
    font->SetScale(sx, sy);
    if (refused)
        font->SetColour(1.0f, 0.15f, 0.1f, m_text_colour.a);
    else
        font->SetColour(m_text_colour.r, m_text_colour.g, m_text_colour.b, m_text_colour.a * 0.6f);
    // The caret is a letter "I" centred in a strip two letter widths wide. With caret_x at 100 and
    // a width of 4 the strip runs from 96 to 104, which puts the letter on the insertion point.
    const float w = font->GetStringWidth("I");
    m_mwin->DrawTextInArea(m_font_num, MWIN_ALIGN_CENTRE, 0, caret_x - w, m_screen_area.y, 2 * w,
                           m_screen_area.height, "I", 1, 0);
    // The caret used its own font scale, so the scale of the text is put back.
    SetFontScaleForText();
    if (eng_main_program)
        eng_main_program->EventDrivenLoopRequestFrames();
    TurnOffCrop();
}

char MWinTextEdit::HandleMouseButton(char other_button, char down, int)
{
    if (other_button || !m_ready)
        return false;
    if (!m_text_editing && !CanPress(other_button))
        return false;
    // The press only marks the field; starting, ending and placing the cursor all happen on
    // release.
    if (down)
    {
        m_pressed = 1;
        return true;
    }
    if (!m_text_editing)
    {
        TextEditStartEditing(1);
        return true;
    }
    if (!m_mwin->IsMouseInArea(&m_screen_area, nullptr))
    {
        TextEditTurnOffEditing(0);
        return true;
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    EngFont *font = GetFont();
    const int len = static_cast<int>(strlen(m_edit_buffer));
    int pos = len;
    if (font && layout)
    {
        SetFontScaleForText();
        std::vector<char> part(m_edit_buffer, m_edit_buffer + len + 1);
        // Measures ever longer beginnings of the text and stops at the first that reaches the
        // mouse. With text starting at 102, letters 10 wide and the mouse at 115, the edges are
        // 102, 112 and 122, so the cursor goes to 2. A click beyond the text leaves it at the end.
        for (int p = 0; p <= len; p++)
        {
            const char saved = part[p];
            part[p] = 0;
            const float x = font->GetStringWidth(part.data()) + m_screen_area.x + layout->text_margin;
            part[p] = saved;
            if (x >= m_mwin->GetScreenMouseX())
            {
                pos = p;
                break;
            }
        }
    }
    m_edit_cursor = std::clamp(pos, 0, std::max(m_edit_max_len - 1, 0));
    TextEditUpdateCursor();
    return true;
}

char MWinTextEdit::HandleKeyDown(int key)
{
    // An edit in progress receives keys even without the highlight. Keys that the editor does not
    // use are passed to the key callback.
    if (!m_ready || !m_shown || (!m_highlighted && !m_text_editing))
        return false;
    if (TextEditHandleKeyDown(key))
        return true;
    return CallKeyCallback(key, 0);
}

char MWinTextEdit::HandleKeyChar(int character)
{
    if (!m_text_editing)
        return false;
    // The program's texts hold ISO 8859-1 letters, and only those the font draws: any other
    // letter is refused where the player sees it (the caret turns red for a moment), never
    // dropped in silence or kept as a letter the field cannot show.
    EngFont *font = GetFont();
    // The width test starts at 0xA0, so control characters still get through to be handled as
    // shortcuts or turned down later. Without a font only the range from 0 to 255 is checked.
    if (character < 0 || character > 0xFF || (character >= 0xA0 && font && font->GetCharWidth(character) <= 0))
    {
        DebugNote("Letter U+%04X refused: the text cannot hold it.", static_cast<unsigned>(character));
        m_refused_until = EngMainGetTimeNow() + 1.2;
        if (eng_main_program)
            eng_main_program->EventDrivenLoopRequestFrames();
        return true;
    }
    return TextEditHandleKeyDownUChar(static_cast<unsigned char>(character));
}

char MWinTextEdit::HoldsInput()
{
    return m_text_editing;
}

void MWinTextEdit::LoseHighlight()
{
    TextEditTurnOffEditing(0);
    MWinButton::LoseHighlight();
}
