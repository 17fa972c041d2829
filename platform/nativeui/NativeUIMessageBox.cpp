#include "platform/nativeui/NativeUIMessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace
{
std::atomic<NativeUIMessageBoxHandler> message_box_handler{nullptr};

// The program's texts are ISO 8859-1; SDL wants UTF-8.
std::string Latin1ToUtf8(const char *text)
{
    std::string out;
    for (const char *p = text ? text : ""; *p; p++)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace

void NativeUISetMessageBoxHandler(NativeUIMessageBoxHandler handler)
{
    message_box_handler = handler;
}

int NativeUIShowMessageBox(const char *text, const char *caption, unsigned type)
{
    if (NativeUIMessageBoxHandler handler = message_box_handler.load())
        return handler(text, caption, type);
    const int answer = NativeUIMessageBox(text, caption, type);
    if (answer != NUI_ID_FAILED)
        return answer;
    return NativeUIShowFallbackMessageBox(text, caption, type);
}

int NativeUIShowFallbackMessageBox(const char *text, const char *caption, unsigned type)
{
    std::string utf8_text = Latin1ToUtf8(text);
    std::string utf8_caption = Latin1ToUtf8(caption);
    Uint32 flags = 0;
    if ((type & 0xF0) == NUI_MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    else if ((type & 0xF0) == NUI_MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;

    SDL_MessageBoxButtonData buttons[2];
    int num_buttons = 0;
    if ((type & 0xF) == NUI_MB_YESNO)
    {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, NUI_ID_YES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, NUI_ID_NO, "No"};
        num_buttons = 2;
    }
    else
    {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                      NUI_ID_OK, "OK"};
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
        return NUI_ID_FAILED;
    }
    // Closing the box by its frame counts as the escape button.
    if (pressed < 0)
        return num_buttons == 2 ? NUI_ID_NO : NUI_ID_OK;
    return pressed;
}
