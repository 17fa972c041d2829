#include "platform/nativeui/NativeUIMessageBox.h"

#include "platform/win32/Win32Stop.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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
std::string ReadFirstLine(const std::string &path)
{
    std::string line;
    if (FILE *f = fopen(path.c_str(), "r"))
    {
        char buffer[256];
        if (fgets(buffer, sizeof(buffer), f))
            line = buffer;
        fclose(f);
    }
    return line;
}

// Ends the processes started by a thread of this process (SDL shows its box in a process of its
// own, forked by the thread that asked for the box). Where the system does not list a thread's
// children, the children of this process that run its own program without having started another
// (a fork, not a helper program) are taken.
void KillChildrenOfThread(long thread_id)
{
    const std::string list = "/proc/self/task/" + std::to_string(thread_id) + "/children";
    if (FILE *f = fopen(list.c_str(), "r"))
    {
        long pid = 0;
        while (fscanf(f, "%ld", &pid) == 1)
            if (pid > 0)
                kill((pid_t)pid, SIGKILL);
        fclose(f);
        return;
    }
    const std::string own = ReadFirstLine("/proc/self/comm");
    if (DIR *proc = opendir("/proc"))
    {
        while (dirent *entry = readdir(proc))
        {
            const long pid = atol(entry->d_name);
            if (pid <= 0)
                continue;
            const std::string stat = ReadFirstLine("/proc/" + std::to_string(pid) + "/stat");
            const size_t close = stat.rfind(')');
            long parent = 0;
            char state = 0;
            if (close == std::string::npos || sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
                continue;
            if (parent == (long)getpid() && ReadFirstLine("/proc/" + std::to_string(pid) + "/comm") == own)
                kill((pid_t)pid, SIGKILL);
        }
        closedir(proc);
    }
}

// SDL's box, waited for so that a request to stop the program closes it: the box is shown by a
// thread of its own while this one waits for the box's answer or the request. On a request the
// box's process is ended (its window goes with it) and the answer is the close box's.
int ShowBoxUntilStop(const SDL_MessageBoxData *data, int *pressed)
{
    const int stop = Win32GetStopDescriptor();
    int done[2];
    if (stop < 0 || pipe2(done, O_CLOEXEC) != 0)
        return SDL_ShowMessageBox(data, pressed);
    std::atomic<long> thread_id{0};
    int result = -1;
    std::thread box(
        [&]
        {
            thread_id = syscall(SYS_gettid);
            result = SDL_ShowMessageBox(data, pressed);
            const char byte = 1;
            ssize_t written = write(done[1], &byte, 1);
            (void)written;
        });
    bool stopped = false;
    for (;;)
    {
        pollfd fds[2] = {{done[0], POLLIN, 0}, {stop, POLLIN, 0}};
        // After a request the box's process is looked for again until the box has answered: the
        // request may have come before SDL started it.
        const int ready = poll(fds, stopped ? 1 : 2, stopped ? 50 : -1);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && (fds[0].revents & POLLIN))
            break;
        if (stopped || (ready > 0 && (fds[1].revents & POLLIN)))
        {
            stopped = true;
            KillChildrenOfThread(thread_id.load());
        }
    }
    box.join();
    close(done[0]);
    close(done[1]);
    if (stopped)
    {
        *pressed = -1;
        return 0;
    }
    return result;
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
    // After a request to stop the program no box waits for an answer: it is closed at once, as by
    // its close box.
    if (Win32GetStopRequest())
        return (type & 0xF) == NUI_MB_YESNO ? NUI_ID_NO : NUI_ID_OK;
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
    // After a request to stop the program no box waits for an answer: it is closed at once, as by
    // its close box.
    if (Win32GetStopRequest())
        return num_buttons == 2 ? NUI_ID_NO : NUI_ID_OK;
    if (ShowBoxUntilStop(&data, &pressed) != 0)
    {
        fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
        return NUI_ID_FAILED;
    }
    // Closing the box by its frame counts as the escape button.
    if (pressed < 0)
        return num_buttons == 2 ? NUI_ID_NO : NUI_ID_OK;
    return pressed;
}
