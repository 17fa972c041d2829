/*
 * Shows a modal box through SDL, or passes the call unchanged to a handler when one is set. On the
 * SDL path the texts are converted to UTF-8, the type is split into icon and buttons, and the
 * pressed button's id is the answer.
 */
#include "platform/win32/Win32MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace
{
std::atomic<Win32MessageBoxHandler> message_box_handler{nullptr};

// The program's texts are ISO 8859-1; SDL wants UTF-8.
std::string Latin1ToUtf8(const char *text)
{
    std::string out;
    // A null text is treated as an empty one.
    for (const char *p = text ? text : ""; *p; p++)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // The top two bits go into the first byte and the low six into the second: 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace

void Win32SetMessageBoxHandler(Win32MessageBoxHandler handler)
{
    message_box_handler = handler;
}

int Win32MessageBox(const char *text, const char *caption, unsigned type)
{
    // Loaded once, so the pointer tested is the one called even if another thread replaces the
    // handler in between.
    if (Win32MessageBoxHandler handler = message_box_handler.load())
        return handler(text, caption, type);

    std::string utf8_text = Latin1ToUtf8(text);
    std::string utf8_caption = Latin1ToUtf8(caption);
    Uint32 flags = 0;
    // The whole icon field is compared, because W32_MB_ICONWARNING (0x30) contains the bit of
    // W32_MB_ICONERROR (0x10).
    if ((type & 0xF0) == W32_MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    else if ((type & 0xF0) == W32_MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;

    SDL_MessageBoxButtonData buttons[2];
    int num_buttons = 0;
    if ((type & 0xF) == W32_MB_YESNO)
    {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, W32_ID_YES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, W32_ID_NO, "No"};
        num_buttons = 2;
    }
    else
    {
        // The single button answers both Return and Escape.
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                      W32_ID_OK, "OK"};
        num_buttons = 1;
    }
    SDL_MessageBoxData data = {};
    data.flags = flags;
    data.window = nullptr;
    data.title = utf8_caption.c_str();
    data.message = utf8_text.c_str();
    data.numbuttons = num_buttons;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
    {
        fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
        return W32_ID_FAILED;
    }
    // Closing the box by its frame counts as the escape button.
    if (pressed < 0)
        return num_buttons == 2 ? W32_ID_NO : W32_ID_OK;
    return pressed;
}
