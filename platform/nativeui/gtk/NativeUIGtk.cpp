// The native windows on GTK 3: the shared module behind the front of NativeUI.h (see
// NativeUIModule.h). Only its table is exported; the functions below keep the names of
// NativeUI.h, which inside the module are its own.

#include "platform/nativeui/NativeUIModule.h"

#include <glib-unix.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// Wraps GTK widgets in records whose pointers serve as window handles, and turns GTK's signals
// into messages in one queue. The program registers a class, creates a window and its controls,
// then peeks and dispatches messages; peeking runs GTK's pending events, whose handlers only post,
// and dispatching calls the window's procedure. Handles are looked up in the set of known records
// before they are followed, so a destroyed window is refused. Message boxes run a GTK loop of
// their own, and the sleep watch works on a separate thread without touching the windows or the
// queue.
struct NativeUIBrushRecord
{
    uint8_t red, green, blue;
};

// One record type serves both top-level windows and controls, and top tells them apart. A control
// keeps a pointer to its parent and is listed in the parent's children; RemoveRecord frees it
// together with the window. Only top-level windows get a procedure, so a control's events go to
// its parent.
struct NativeUIWindowRecord
{
    bool top = false;
    NativeUIControlKind kind = NUI_CONTROL_STATIC;
    GtkWidget *widget = nullptr; // the window, or the control's outermost widget
    GtkWidget *layout = nullptr; // a window's client area
    GtkWidget *inner = nullptr;  // an edit's text view, a picture's image, a radio group's hidden leader
    NativeUIWindowRecord *parent = nullptr;
    std::vector<NativeUIWindowRecord *> children;
    NativeUIWindowProc proc = nullptr;
    void *user_data = nullptr;
    // Kept whole for NativeUIGetStyle, but only the centre and right alignment bits change what is
    // drawn, through ApplyAlignment.
    unsigned style = 0;
    // The values given at creation. For a top-level window they are only a starting point, and the
    // size and position queries ask GTK instead; a control's width and height are answered from
    // here.
    int x = 0, y = 0, width = 0, height = 0;
    std::string text; // a picture's text, which nothing shows
    // Set just before the widget is destroyed. Live refuses the record from then on, so signals
    // raised during the destruction post nothing for it and procedures cannot use it.
    bool destroying = false;
    bool close_asked = false; // closed by NativeUICloseAllWindows
};

namespace
{
// What a registered name stands for. The background is a copy of the brush's colour, so the brush
// may be deleted once the class is registered.
struct WindowClass
{
    NativeUIWindowProc proc;
    bool has_background;
    NativeUIBrushRecord background;
};

int gtk_state = 0; // 0 not tried, 1 running, -1 no desktop
std::map<std::string, WindowClass> classes;
// Every record from its creation until RemoveRecord. A handle is compared with this set by its
// address alone, which lets Live test a stale pointer without reading freed memory.
std::set<NativeUIWindowRecord *> windows;
std::set<NativeUIBrushRecord *> brushes;
// Messages in the order they were posted. They stay until NativeUIPeekMessage removes them or
// their window is destroyed.
std::deque<NativeUIMsg> queue;
// Set while the program itself changes a control, whose signals must not look like the user's.
bool changing_quietly = false;

// Starts GTK on first need and remembers the outcome. A failed start is not tried again, so
// without a desktop each later call is answered false at once.
bool GtkReady()
{
    if (gtk_state == 0)
    {
        // The process keeps the C locale: GTK would otherwise switch it to the user's, which
        // changes how numbers are written and read and how the X window title is encoded.
        gtk_disable_setlocale();
        // The check variant answers false when no display can be opened, where gtk_init would end
        // the process.
        gtk_state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
        if (gtk_state == 1)
        {
            // The program gives its controls exact pixel sizes: no theme minimum may undo them.
            GtkCssProvider *css = gtk_css_provider_new();
            // The rule matches only windows carrying the style class "nativeui", which
            // NativeUICreateWindow adds. Message boxes and GTK's own dialogs keep the theme's
            // button sizes.
            gtk_css_provider_load_from_data(css,
                                            "window.nativeui button { min-height: 0; min-width: 0; "
                                            "padding-top: 0; padding-bottom: 0; }",
                                            -1, nullptr);
            gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                                      GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
            g_object_unref(css);
        }
    }
    return gtk_state == 1;
}

// X errors about the native windows while one shows are not fatal: another client may destroy a
// window under the program at any moment, and GTK goes on drawing into it until it learns of
// that (GDK's own handler would end the process). One trap is held for each window shown.
int x_error_traps = 0;

// Pushes or pops one X error trap. Calls must come in pairs around the time a window or dialog is
// shown; the counter keeps a pop from running when nothing was pushed. On a display that is not
// X11, such as Wayland, it does nothing.
void TrapXErrors(bool on)
{
    GdkDisplay *display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    if (on)
    {
        gdk_x11_display_error_trap_push(display);
        x_error_traps++;
    }
    else if (x_error_traps > 0)
    {
        gdk_x11_display_error_trap_pop_ignored(display);
        x_error_traps--;
    }
}

// The test that guards the use of a handle. The order matters: null first, then the lookup by
// address, and only for a known record is its destroying flag read.
bool Live(NUIWindow window)
{
    return window && windows.count(window) && !window->destroying;
}

// The top test is needed as well as the kind: a top-level record keeps the default kind
// NUI_CONTROL_STATIC and would otherwise pass for a label.
bool LiveControl(NUIWindow window, NativeUIControlKind kind)
{
    return Live(window) && !window->top && window->kind == kind;
}

// Latin-1 codes equal the first 256 Unicode code points, so a byte from 0x80 up becomes exactly
// two UTF-8 bytes. For example 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Null is treated
// as an empty text.
std::string ToUtf8(const char *latin1)
{
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(latin1 ? latin1 : ""); *p; p++)
    {
        if (*p < 0x80)
            out += static_cast<char>(*p);
        else
        {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// Characters beyond ISO 8859-1 become '?'.
std::string ToLatin1(const char *utf8)
{
    std::string out;
    const char *p = utf8 ? utf8 : "";
    while (*p)
    {
        gunichar c = g_utf8_get_char_validated(p, -1);
        // The two values mean an invalid sequence and one cut off at the end. Only one byte is
        // skipped, so reading picks up again at the next valid character; a broken sequence may
        // therefore leave several question marks.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2))
        {
            out += '?';
            p++;
            continue;
        }
        out += c < 256 ? static_cast<char>(c) : '?';
        p = g_utf8_next_char(p);
    }
    return out;
}

// Only appends; the procedure runs later, when the program dispatches. A signal handler can thus
// report a close or a click without the window being destroyed while GTK is still working on that
// widget.
void Post(NUIWindow window, NativeUIMessageKind message, intptr_t wparam, intptr_t lparam)
{
    queue.push_back({window, message, wparam, lparam});
}

// Answers 0 for a key without an equivalent, which OnKeyRelease drops. GDK has separate values for
// small and capital letters and both give the capital's code: GDK_KEY_c becomes 'A' + 2 = 'C',
// just as GDK_KEY_C does.
int VirtualKeyOf(guint keyval)
{
    switch (keyval)
    {
        case GDK_KEY_Escape:
            return NUI_VK_ESCAPE;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return NUI_VK_RETURN;
        case GDK_KEY_Tab:
            return NUI_VK_TAB;
        case GDK_KEY_BackSpace:
            return NUI_VK_BACK;
        case GDK_KEY_space:
            return NUI_VK_SPACE;
    }
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return static_cast<int>('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return static_cast<int>('A' + (keyval - GDK_KEY_A));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return static_cast<int>('0' + (keyval - GDK_KEY_0));
    return 0;
}

// The reverse of VirtualKeyOf, used to build key events. Letters come back as the small letter's
// key value, so 'C' gives GDK_KEY_c, which VirtualKeyOf turns into 'C' again. A code not covered
// here gives 0, and NativeUIReleaseKey then refuses it.
guint KeyvalOf(int virtual_key)
{
    switch (virtual_key)
    {
        case NUI_VK_ESCAPE:
            return GDK_KEY_Escape;
        case NUI_VK_RETURN:
            return GDK_KEY_Return;
        case NUI_VK_TAB:
            return GDK_KEY_Tab;
        case NUI_VK_BACK:
            return GDK_KEY_BackSpace;
        case NUI_VK_SPACE:
            return GDK_KEY_space;
    }
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return GDK_KEY_a + static_cast<guint>(virtual_key - 'A');
    if (virtual_key >= '0' && virtual_key <= '9')
        return GDK_KEY_0 + static_cast<guint>(virtual_key - '0');
    return 0;
}

// --- Signals ---

gboolean OnDelete(GtkWidget *, GdkEvent *, gpointer data)
{
    Post(static_cast<NUIWindow>(data), NUI_MSG_CLOSE, 0, 0);
    return TRUE; // the window goes only through NativeUIDestroyWindow
}

// The window destroyed by another client (as `xdotool windowclose` does): a close of the user's.
// GTK would destroy the widget under the record; it goes through NativeUIDestroyWindow instead,
// which leaves the X window alone (GDK knows it is gone).
gboolean OnDestroyedOutside(GtkWidget *, GdkEvent *, gpointer data)
{
    Post(static_cast<NUIWindow>(data), NUI_MSG_CLOSE, 0, 0);
    return TRUE;
}

// Connected to the top-level window, so the message names the window and not the control with the
// focus. FALSE lets GTK go on handling the key, for instance to work the focused button.
gboolean OnKeyRelease(GtkWidget *, GdkEventKey *event, gpointer data)
{
    int key = VirtualKeyOf(event->keyval);
    if (key)
        Post(static_cast<NUIWindow>(data), NUI_MSG_KEYUP, key, 0);
    return FALSE;
}

// Shared by push buttons and radio buttons. The message goes to the parent's procedure, with the
// notification code in wparam and the control's handle in lparam. GTK also emits "clicked" when
// code changes a radio button's state, which is why the quiet flag is tested.
void OnClicked(GtkButton *, gpointer data)
{
    NUIWindow control = static_cast<NUIWindow>(data);
    if (!changing_quietly && Live(control))
        Post(control->parent, NUI_MSG_COMMAND, NUI_BN_CLICKED, reinterpret_cast<intptr_t>(control));
}

// GTK emits "changed" for the user's choice and for changes by code alike; the quiet flag holds
// back those made by NativeUIComboBoxSetSelection and NativeUIComboBoxClear.
void OnChanged(GtkComboBox *, gpointer data)
{
    NUIWindow control = static_cast<NUIWindow>(data);
    if (!changing_quietly && Live(control))
        Post(control->parent, NUI_MSG_COMMAND, NUI_CBN_SELCHANGE, reinterpret_cast<intptr_t>(control));
}

// Gives one widget a colour through a style provider on its own style context, so other widgets
// are not affected. The longest rule, with three three-digit numbers, fits well within the buffer.
void SetBackground(GtkWidget *widget, const NativeUIBrushRecord &colour)
{
    char css_text[128];
    snprintf(css_text, sizeof(css_text), "* { background-color: rgb(%d,%d,%d); }", colour.red, colour.green,
             colour.blue);
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, css_text, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference, so the provider lives on with the widget.
    g_object_unref(css);
}

// Applies to labels and edits only; other kinds keep the style without effect. No alignment bit
// means left, exactly the centre bits mean centre, and whatever else is set counts as right.
void ApplyAlignment(NUIWindow window)
{
    unsigned align = window->style & (NUI_STYLE_CENTRE | NUI_STYLE_RIGHT);
    if (window->kind == NUI_CONTROL_STATIC)
        gtk_label_set_xalign(GTK_LABEL(window->widget), align == NUI_STYLE_CENTRE ? 0.5f
                                                        : align                   ? 1.0f
                                                                                  : 0.0f);
    else if (window->kind == NUI_CONTROL_EDIT)
        gtk_text_view_set_justification(GTK_TEXT_VIEW(window->inner), align == NUI_STYLE_CENTRE
                                                                          ? GTK_JUSTIFY_CENTER
                                                                      : align ? GTK_JUSTIFY_RIGHT
                                                                              : GTK_JUSTIFY_LEFT);
}

// The common part of making a control: record, registration, place in the parent's list and
// position in its layout, which takes ownership of the widget. The caller must have checked the
// parent, and afterwards connects the signals, sets inner where the kind needs it, and shows the
// widget.
NUIWindow AddControl(NUIWindow parent, NativeUIControlKind kind, GtkWidget *widget, int x, int y, int width,
                     int height)
{
    NUIWindow control = new NativeUIWindowRecord;
    control->kind = kind;
    control->widget = widget;
    control->parent = parent;
    control->x = x;
    control->y = y;
    control->width = width;
    control->height = height;
    windows.insert(control);
    parent->children.push_back(control);
    // A combo box gets -1, GTK's natural height for it. The height the caller asked for stays in
    // the record and is what NativeUIGetClientSize answers.
    gtk_widget_set_size_request(widget, width, kind == NUI_CONTROL_COMBO ? -1 : height);
    gtk_layout_put(GTK_LAYOUT(parent->layout), widget, x, y);
    return control;
}

// Static-like controls take the background their window's procedure gives them.
void AskForBackground(NUIWindow control)
{
    NUIWindow parent = control->parent;
    if (!parent->proc)
        return;
    // Called directly and not through the queue, since the colour is needed now. At this point the
    // control is registered but the creating call has not yet returned its handle, so the
    // procedure first meets it in lparam.
    intptr_t answer = parent->proc(parent, NUI_MSG_CTLCOLORSTATIC, 0, reinterpret_cast<intptr_t>(control));
    NUIBrush brush = reinterpret_cast<NUIBrush>(answer);
    // The procedure may have destroyed the window, and with it this control, so the record is
    // checked again before its widget is used. An answer that is not a known brush, including 0,
    // leaves the theme's background.
    if (Live(control) && brush && brushes.count(brush))
        SetBackground(control->widget, *brush);
}

// Frees a record and its children, children first. A child is not taken out of its parent's list,
// which is why the loop may walk that list while the records go. The widgets must already be
// destroyed or be about to go, since only the records are handled here.
void RemoveRecord(NUIWindow window)
{
    for (NUIWindow child : window->children)
        RemoveRecord(child);
    windows.erase(window);
    // Queued messages must not outlive the record: neither those addressed to it nor commands that
    // carry it in lparam. A quit message has a null window and stays, and the remaining messages
    // keep their order.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [window](const NativeUIMsg &m)
                               {
                                   return m.window == window ||
                                          (m.message == NUI_MSG_COMMAND &&
                                           m.lparam == reinterpret_cast<intptr_t>(window));
                               }),
                queue.end());
    delete window;
}
} // namespace

// --- Messages ---

bool NativeUIPeekMessage(NativeUIMsg *msg, bool remove)
{
    // Tests the state instead of calling GtkReady, so that reading messages does not start GTK.
    // Posted messages, such as a quit, are still delivered without a desktop.
    if (gtk_state == 1)
    {
        // Bounded, so that a widget that keeps asking to be redrawn cannot hold the caller.
        for (int i = 0; i < 200 && gtk_events_pending(); i++)
            gtk_main_iteration_do(FALSE);
    }
    // With a null msg the call still runs GTK's pending events but takes nothing from the queue.
    if (queue.empty() || !msg)
        return false;
    *msg = queue.front();
    // Without removal the same message is answered again by the next call.
    if (remove)
        queue.pop_front();
    return true;
}

// A message already taken from the queue may outlive its window, for example when an earlier
// message destroyed it; such a message is dropped here. A quit message has no window and is for
// the program's own loop to notice.
intptr_t NativeUIDispatchMessage(const NativeUIMsg *msg)
{
    if (!msg || msg->message == NUI_MSG_QUIT || !Live(msg->window))
        return 0;
    if (msg->window->proc)
        return msg->window->proc(msg->window, msg->message, msg->wparam, msg->lparam);
    return NativeUIDefWindowProc(msg->window, msg->message, msg->wparam, msg->lparam);
}

// What happens to messages a procedure does not handle itself. Only a close has an effect,
// destroying a top-level window; a procedure that wants to keep its window open handles
// NUI_MSG_CLOSE and does not pass it on.
intptr_t NativeUIDefWindowProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam,
                               intptr_t lparam)
{
    if (message == NUI_MSG_CLOSE && Live(window) && window->top)
        NativeUIDestroyWindow(window);
    return 0;
}

// Posted at the end of the queue, so messages already waiting are read first. The exit code
// travels in wparam.
void NativeUIPostQuitMessage(int code)
{
    Post(nullptr, NUI_MSG_QUIT, code, 0);
}

// --- Brushes ---

NUIBrush NativeUICreateSolidBrush(uint8_t red, uint8_t green, uint8_t blue)
{
    NUIBrush brush = new NativeUIBrushRecord{red, green, blue};
    brushes.insert(brush);
    return brush;
}

// The erase answers how many entries it removed, so null or a brush deleted earlier changes
// nothing. Classes and controls that used the brush keep their colour, because they copied it.
void NativeUIDeleteBrush(NUIBrush brush)
{
    if (brush && brushes.erase(brush))
        delete brush;
}

// --- Classes and windows ---

bool NativeUIRegisterClass(const char *name, NativeUIWindowProc proc, NUIBrush background)
{
    // A name can be registered once; a second attempt is refused and the first class stays as it
    // was.
    if (!name || !*name || !GtkReady() || classes.count(name))
        return false;
    WindowClass window_class = {proc, false, {0, 0, 0}};
    if (background && brushes.count(background))
    {
        window_class.has_background = true;
        window_class.background = *background;
    }
    classes[name] = window_class;
    return true;
}

// Makes a top-level window of a registered class and shows it. The procedure gets NUI_MSG_CREATE
// before the window appears, so controls it makes there are visible from the start. Null comes
// back for an unknown class, an empty size, no desktop, or a window destroyed during its creation
// message.
NUIWindow NativeUICreateWindow(const char *class_name, const char *title, int x, int y, int width, int height,
                               void *param)
{
    if (!class_name || !GtkReady() || width <= 0 || height <= 0)
        return nullptr;
    auto found = classes.find(class_name);
    if (found == classes.end())
        return nullptr;
    NUIWindow window = new NativeUIWindowRecord;
    window->top = true;
    window->proc = found->second.proc;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    window->layout = gtk_layout_new(nullptr, nullptr);
    // Registered before the procedure runs: it creates controls with this handle, and
    // NativeUICreateControl accepts only a live parent.
    windows.insert(window);

    GtkWindow *gtk_window = GTK_WINDOW(window->widget);
    gtk_style_context_add_class(gtk_widget_get_style_context(window->widget), "nativeui");
    gtk_window_set_title(gtk_window, ToUtf8(title).c_str());
    gtk_window_set_default_size(gtk_window, width, height);
    gtk_window_move(gtk_window, x, y);
    if (found->second.has_background)
        SetBackground(window->widget, found->second.background);
    // The layout places children at exact pixel positions, and AddControl puts the controls into
    // it. It has to exist before the creation message.
    gtk_container_add(GTK_CONTAINER(window->widget), window->layout);
    g_signal_connect(window->widget, "delete-event", G_CALLBACK(OnDelete), window);
    g_signal_connect(window->widget, "destroy-event", G_CALLBACK(OnDestroyedOutside), window);
    g_signal_connect(window->widget, "key-release-event", G_CALLBACK(OnKeyRelease), window);

    if (window->proc)
        window->proc(window, NUI_MSG_CREATE, 0, reinterpret_cast<intptr_t>(param));
    // The procedure may have destroyed the window while handling its creation. The record is then
    // freed and must not be touched again.
    if (!Live(window))
        return nullptr;
    TrapXErrors(true);
    gtk_widget_show_all(window->widget);
    return window;
}

// Only top-level windows can be destroyed; their controls go with them. The procedure is told
// first, while the handle is still live, so it can still read its controls and user data.
bool NativeUIDestroyWindow(NUIWindow window)
{
    if (!Live(window) || !window->top)
        return false;
    if (window->proc)
        window->proc(window, NUI_MSG_DESTROY, 0, 0);
    // If the procedure has already destroyed the window itself, the record is freed and the work
    // is done.
    if (!Live(window))
        return true;
    // The order is fixed: mark the record, destroy the widgets, free the records. GTK's signal
    // handlers hold record pointers, so the records must still exist while the widgets go, and the
    // mark keeps the handlers for clicks and changes from posting.
    window->destroying = true;
    gtk_widget_destroy(window->widget);
    RemoveRecord(window);
    TrapXErrors(false);
    // The window leaves the screen only when GTK's pending work runs and reaches the display; a
    // program that goes on without reading messages (the game after the start-up dialog) would
    // otherwise keep showing it.
    for (int i = 0; i < 200 && gtk_events_pending(); i++)
        gtk_main_iteration_do(FALSE);
    gdk_display_flush(gdk_display_get_default());
    return true;
}

bool NativeUIIsWindow(NUIWindow window)
{
    return Live(window);
}

void NativeUISetWindowUserData(NUIWindow window, void *data)
{
    if (Live(window))
        window->user_data = data;
}

void *NativeUIGetWindowUserData(NUIWindow window)
{
    return Live(window) ? window->user_data : nullptr;
}

// A top-level window is asked for its present size, which the user may have changed. A control
// answers the size it was created with. Either output may be null.
bool NativeUIGetClientSize(NUIWindow window, int *width, int *height)
{
    if (!Live(window))
        return false;
    int w = window->width, h = window->height;
    if (window->top)
        gtk_window_get_size(GTK_WINDOW(window->widget), &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

// The position of a top-level window is on the screen, that of a control is relative to its
// parent's client area. The size is the client size for both, without the frame.
bool NativeUIGetWindowRect(NUIWindow window, int *x, int *y, int *width, int *height)
{
    if (!Live(window))
        return false;
    int px = window->x, py = window->y;
    if (window->top)
        gtk_window_get_position(GTK_WINDOW(window->widget), &px, &py);
    else
        gtk_container_child_get(GTK_CONTAINER(window->parent->layout), window->widget, "x", &px, "y", &py,
                                nullptr);
    if (x)
        *x = px;
    if (y)
        *y = py;
    return NativeUIGetClientSize(window, width, height);
}

// --- Controls ---

NUIWindow NativeUICreateControl(NativeUIControlKind kind, NUIWindow parent, const char *text, int x, int y,
                                int width, int height)
{
    // Controls hang directly on a top-level window; a control, even a group box, cannot be a
    // parent.
    if (!Live(parent) || !parent->top || width < 0 || height < 0)
        return nullptr;
    std::string utf8 = ToUtf8(text);
    NUIWindow control = nullptr;
    switch (kind)
    {
        case NUI_CONTROL_GROUP_BOX:
            control = AddControl(parent, kind, gtk_frame_new(utf8.c_str()), x, y, width, height);
            AskForBackground(control);
            break;
        case NUI_CONTROL_STATIC:
        {
            GtkWidget *label = gtk_label_new(utf8.c_str());
            gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
            gtk_label_set_yalign(GTK_LABEL(label), 0.5f);
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
            control = AddControl(parent, kind, label, x, y, width, height);
            AskForBackground(control);
            break;
        }
        case NUI_CONTROL_BUTTON:
        {
            GtkWidget *button = gtk_button_new_with_label(utf8.c_str());
            control = AddControl(parent, kind, button, x, y, width, height);
            g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), control);
            break;
        }
        case NUI_CONTROL_EDIT:
        {
            GtkWidget *scrolled = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_ALWAYS,
                                           GTK_POLICY_ALWAYS);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
            gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
            GtkWidget *view = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_NONE);
            gtk_container_add(GTK_CONTAINER(scrolled), view);
            control = AddControl(parent, kind, scrolled, x, y, width, height);
            // Must be set before the text, because NativeUISetWindowText reaches the text view
            // through inner.
            control->inner = view;
            NativeUISetWindowText(control, text);
            // The show at the end covers only the outermost widget, so the view inside is shown
            // here.
            gtk_widget_show(view);
            break;
        }
        case NUI_CONTROL_COMBO:
            control = AddControl(parent, kind, gtk_combo_box_text_new(), x, y, width, height);
            g_signal_connect(control->widget, "changed", G_CALLBACK(OnChanged), control);
            break;
        case NUI_CONTROL_PICTURE:
        {
            // An inner area of the control's size cuts the image without scaling it.
            GtkWidget *frame = gtk_layout_new(nullptr, nullptr);
            GtkWidget *image = gtk_image_new();
            gtk_layout_put(GTK_LAYOUT(frame), image, 0, 0);
            control = AddControl(parent, kind, frame, x, y, width, height);
            control->inner = image;
            control->text = text ? text : "";
            gtk_widget_show(image);
            AskForBackground(control);
            break;
        }
        case NUI_CONTROL_RADIO:
            // Without a button to join, the radio button starts a group of its own. It is returned
            // directly because NativeUICreateRadioButton does its own check and show.
            return NativeUICreateRadioButton(parent, nullptr, text, x, y, width, height);
    }
    // Asking for a background runs the parent's procedure, which may have destroyed the window. A
    // kind outside the list leaves control null and ends here too.
    if (!Live(control))
        return nullptr;
    gtk_widget_show(control->widget);
    return control;
}

NUIWindow NativeUICreateRadioButton(NUIWindow parent, NUIWindow group_with, const char *text, int x, int y,
                                    int width, int height)
{
    if (!Live(parent) || !parent->top || width < 0 || height < 0)
        return nullptr;
    // The button to join must have the same parent, because the group's leader sits in that
    // parent's layout and is destroyed with it.
    if (group_with && (!LiveControl(group_with, NUI_CONTROL_RADIO) || group_with->parent != parent))
        return nullptr;
    GtkWidget *leader = nullptr;
    if (!group_with)
    {
        // The group's first member is a hidden button that holds the check while no visible
        // button has it.
        leader = gtk_radio_button_new(nullptr);
        // The layout owns the leader, so it goes with the window. It gets no record and no click
        // handler, so its own changes are not reported. Being the group's first button it starts
        // out checked, which leaves new visible buttons unchecked.
        gtk_layout_put(GTK_LAYOUT(parent->layout), leader, 0, 0);
    }
    else
        leader = group_with->inner;
    GtkWidget *button =
        gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(leader), ToUtf8(text).c_str());
    NUIWindow control = AddControl(parent, NUI_CONTROL_RADIO, button, x, y, width, height);
    // Every button of a group keeps the same leader, which is how later buttons join and how
    // NativeUIButtonSetCheck clears the group.
    control->inner = leader;
    g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), control);
    AskForBackground(control);
    if (!Live(control))
        return nullptr;
    gtk_widget_show(button);
    return control;
}

bool NativeUISetWindowText(NUIWindow window, const char *text)
{
    if (!Live(window))
        return false;
    std::string utf8 = ToUtf8(text);
    if (window->top)
    {
        gtk_window_set_title(GTK_WINDOW(window->widget), utf8.c_str());
        return true;
    }
    switch (window->kind)
    {
        case NUI_CONTROL_GROUP_BOX:
            gtk_frame_set_label(GTK_FRAME(window->widget), utf8.c_str());
            return true;
        case NUI_CONTROL_STATIC:
            gtk_label_set_text(GTK_LABEL(window->widget), utf8.c_str());
            return true;
        case NUI_CONTROL_BUTTON:
        case NUI_CONTROL_RADIO:
            gtk_button_set_label(GTK_BUTTON(window->widget), utf8.c_str());
            return true;
        case NUI_CONTROL_EDIT:
        {
            // The program's line ends are CR LF, the text buffer's are LF. Only a CR directly
            // before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays.
            // NativeUIGetWindowText puts the pairs back.
            std::string lines;
            for (size_t i = 0; i < utf8.size(); i++)
                if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))
                    lines += utf8[i];
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(window->inner)), lines.c_str(),
                                     -1);
            return true;
        }
        case NUI_CONTROL_PICTURE:
            window->text = text ? text : "";
            return true;
        case NUI_CONTROL_COMBO:
            return false;
    }
    return false;
}

// Copies the text as Latin-1, cut to fit and ended with a zero. The answer is the number of
// characters copied without that zero: "Hello" into a buffer of 4 gives "Hel" and 3. A dead handle
// or an unusable buffer gives -1, which tells it from an empty text.
int NativeUIGetWindowText(NUIWindow window, char *buffer, int size)
{
    if (!Live(window) || !buffer || size <= 0)
        return -1;
    std::string text;
    if (window->top)
        text = ToLatin1(gtk_window_get_title(GTK_WINDOW(window->widget)));
    else
        switch (window->kind)
        {
            case NUI_CONTROL_GROUP_BOX:
                text = ToLatin1(gtk_frame_get_label(GTK_FRAME(window->widget)));
                break;
            case NUI_CONTROL_STATIC:
                text = ToLatin1(gtk_label_get_text(GTK_LABEL(window->widget)));
                break;
            case NUI_CONTROL_BUTTON:
            case NUI_CONTROL_RADIO:
                text = ToLatin1(gtk_button_get_label(GTK_BUTTON(window->widget)));
                break;
            case NUI_CONTROL_EDIT:
            {
                GtkTextBuffer *text_buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window->inner));
                GtkTextIter start, end;
                gtk_text_buffer_get_bounds(text_buffer, &start, &end);
                gchar *utf8 = gtk_text_buffer_get_text(text_buffer, &start, &end, FALSE);
                // Each LF counts as two characters in the result, so "a\nb" in the view is
                // answered as four characters.
                for (char c : ToLatin1(utf8))
                    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
                g_free(utf8);
                break;
            }
            case NUI_CONTROL_COMBO:
            {
                // Null when no entry is selected, which ToLatin1 turns into an empty text. The
                // string belongs to the caller and is freed below.
                gchar *utf8 = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(window->widget));
                text = ToLatin1(utf8);
                g_free(utf8);
                break;
            }
            case NUI_CONTROL_PICTURE:
                text = window->text;
                break;
        }
    snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return static_cast<int>(std::min(text.size(), static_cast<size_t>(size - 1)));
}

unsigned NativeUIGetStyle(NUIWindow window)
{
    return Live(window) ? window->style : 0;
}

bool NativeUISetStyle(NUIWindow window, unsigned style)
{
    if (!Live(window))
        return false;
    window->style = style;
    // ApplyAlignment goes by kind, and a top-level record still has the default kind of a label;
    // without this test a window would be treated as one.
    if (!window->top)
        ApplyAlignment(window);
    return true;
}

int NativeUIComboBoxAddString(NUIWindow combo, const char *text)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO))
        return -1;
    GtkComboBoxText *box = GTK_COMBO_BOX_TEXT(combo->widget);
    gtk_combo_box_text_append_text(box, ToUtf8(text).c_str());
    // The new entry is the last one, so its index is the count less one: the first string added
    // gives 0.
    return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(box)), nullptr) - 1;
}

int NativeUIComboBoxGetSelection(NUIWindow combo)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO))
        return -1;
    return gtk_combo_box_get_active(GTK_COMBO_BOX(combo->widget));
}

// An index of -1 clears the selection. The change is made quietly, unlike
// NativeUIChooseComboBoxEntry, so the parent gets no command message.
bool NativeUIComboBoxSetSelection(NUIWindow combo, int index)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO))
        return false;
    GtkComboBox *box = GTK_COMBO_BOX(combo->widget);
    if (index < -1 || index >= gtk_tree_model_iter_n_children(gtk_combo_box_get_model(box), nullptr))
        return false;
    // GTK emits the signal inside the call, so setting the flag just around it is enough. It must
    // be cleared again at once, or the user's later choices would be lost.
    changing_quietly = true;
    gtk_combo_box_set_active(box, index);
    changing_quietly = false;
    return true;
}

bool NativeUIComboBoxClear(NUIWindow combo)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO))
        return false;
    changing_quietly = true;
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(combo->widget));
    changing_quietly = false;
    return true;
}

int NativeUIComboBoxGetCount(NUIWindow combo)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO))
        return -1;
    return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(combo->widget)), nullptr);
}

bool NativeUIEnableWindow(NUIWindow control, bool enabled)
{
    if (!Live(control) || control->top)
        return false;
    gtk_widget_set_sensitive(control->widget, enabled ? TRUE : FALSE);
    return true;
}

bool NativeUIIsWindowEnabled(NUIWindow control)
{
    // Reads the control's own setting, as NativeUIEnableWindow left it, and does not take its
    // parents into account.
    return Live(control) && !control->top && gtk_widget_get_sensitive(control->widget);
}

// GTK does not let a checked radio button be switched off by itself, as one of the group has to be
// active. To uncheck it, the hidden leader is activated instead, and GTK then clears the visible
// button. Unchecking a button that is not checked leaves the rest of the group alone.
bool NativeUIButtonSetCheck(NUIWindow button, bool checked)
{
    if (!LiveControl(button, NUI_CONTROL_RADIO))
        return false;
    changing_quietly = true;
    if (checked)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button->widget), TRUE);
    else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button->widget)))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button->inner), TRUE);
    changing_quietly = false;
    return true;
}

bool NativeUIButtonGetCheck(NUIWindow button)
{
    return LiveControl(button, NUI_CONTROL_RADIO) &&
           gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button->widget));
}

bool NativeUIPictureSetFromFile(NUIWindow picture, const char *path)
{
    if (!LiveControl(picture, NUI_CONTROL_PICTURE) || !path)
        return false;
    GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(path, nullptr);
    // A file that cannot be read as an image leaves the picture shown before in place.
    if (!pixbuf)
        return false;
    gtk_image_set_from_pixbuf(GTK_IMAGE(picture->inner), pixbuf);
    // The image widget holds its own reference.
    g_object_unref(pixbuf);
    return true;
}

// --- Desktop ---

bool NativeUIGetScreenDpi(double *dpi)
{
    if (!GtkReady())
        return false;
    // GDK answers -1 when no resolution is set, which is reported as a failure so that the caller
    // can choose a value.
    double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    if (resolution <= 0)
        return false;
    if (dpi)
        *dpi = resolution;
    return true;
}

bool NativeUIGetScreenSize(int *width, int *height)
{
    if (!GtkReady())
        return false;
    GdkDisplay *display = gdk_display_get_default();
    GdkMonitor *monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // Some desktops name no primary monitor; the first one is used then.
    if (!monitor && display)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return false;
    GdkRectangle area;
    // The work area leaves out panels and docks where the desktop reports them, so the answer may
    // be smaller than the monitor.
    gdk_monitor_get_workarea(monitor, &area);
    if (area.width <= 0 || area.height <= 0)
        return false;
    if (width)
        *width = area.width;
    if (height)
        *height = area.height;
    return true;
}

bool NativeUISetScreenDpi(double dpi)
{
    if (!GtkReady() || dpi <= 0)
        return false;
    gdk_screen_set_resolution(gdk_screen_get_default(), dpi);
    return true;
}

// --- User actions ---

bool NativeUIClickButton(NUIWindow button)
{
    // Uses is_sensitive, which also looks at the parents, because a user could not click a button
    // inside a disabled window either.
    if (!Live(button) || button->top ||
        (button->kind != NUI_CONTROL_BUTTON && button->kind != NUI_CONTROL_RADIO) ||
        !gtk_widget_is_sensitive(button->widget))
        return false;
    // Takes the same path as a real click: OnClicked posts the command, and the parent sees it
    // once the program dispatches it.
    gtk_button_clicked(GTK_BUTTON(button->widget));
    return true;
}

bool NativeUIChooseComboBoxEntry(NUIWindow combo, int index)
{
    if (!LiveControl(combo, NUI_CONTROL_COMBO) || !gtk_widget_is_sensitive(combo->widget))
        return false;
    GtkComboBox *box = GTK_COMBO_BOX(combo->widget);
    if (index < 0 || index >= gtk_tree_model_iter_n_children(gtk_combo_box_get_model(box), nullptr))
        return false;
    // The quiet flag is left alone here, so OnChanged posts NUI_CBN_SELCHANGE as it does for the
    // user's choice. Clearing the selection with -1 is refused above, since a user cannot do that.
    gtk_combo_box_set_active(box, index);
    return true;
}

// Builds a key release and gives it to GTK's normal event handling, so that it reaches
// OnKeyRelease and is posted as NUI_MSG_KEYUP. The window must already have its GDK window.
bool NativeUIReleaseKey(NUIWindow window, int virtual_key)
{
    guint keyval = KeyvalOf(virtual_key);
    if (!Live(window) || !window->top || !keyval)
        return false;
    GdkWindow *gdk_window = gtk_widget_get_window(window->widget);
    if (!gdk_window)
        return false;
    GdkEvent *event = gdk_event_new(GDK_KEY_RELEASE);
    // Freeing the event drops a reference to its window, so one is taken for it here.
    event->key.window = GDK_WINDOW(g_object_ref(gdk_window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkSeat *seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    if (seat && gdk_seat_get_keyboard(seat))
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_main_do_event(event);
    gdk_event_free(event);
    return true;
}

bool NativeUIRequestClose(NUIWindow window)
{
    if (!Live(window) || !window->top)
        return false;
    // Goes through the delete event like the frame's close button, so the program receives
    // NUI_MSG_CLOSE and its procedure decides what happens.
    gtk_window_close(GTK_WINDOW(window->widget));
    return true;
}

// --- Message boxes ---

int NativeUIMessageBox(const char *text, const char *caption, unsigned type)
{
    if (!GtkReady())
        return NUI_ID_FAILED;
    // The lowest four bits of type choose the buttons and the next four the icon. Any button value
    // other than yes/no gives a single OK button.
    const bool yes_no = (type & 0xF) == NUI_MB_YESNO;
    GtkMessageType kind = yes_no ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO;
    const char *icon = yes_no ? "dialog-question" : "dialog-information";
    if ((type & 0xF0) == NUI_MB_ICONERROR)
    {
        kind = GTK_MESSAGE_ERROR;
        icon = "dialog-error";
    }
    else if ((type & 0xF0) == NUI_MB_ICONWARNING)
    {
        kind = GTK_MESSAGE_WARNING;
        icon = "dialog-warning";
    }
    // The text is passed as an argument of "%s", so a percent sign in it is shown as it is.
    GtkWidget *dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind,
                                               yes_no ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
                                               ToUtf8(text).c_str());
    GtkWindow *window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, ToUtf8(caption).c_str());
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_skip_taskbar_hint(window, FALSE);
    // The kind's icon beside the text and on the frame; the theme's plain icon where it has one,
    // its symbolic one otherwise.
    GtkIconTheme *theme = gtk_icon_theme_get_default();
    std::string name = icon;
    if (!gtk_icon_theme_has_icon(theme, name.c_str()))
        name += "-symbolic";
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget *image = gtk_image_new_from_icon_name(name.c_str(), GTK_ICON_SIZE_DIALOG);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);
    gtk_window_set_icon_name(window, name.c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), yes_no ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
    TrapXErrors(true);
    // Runs a loop of its own until the box is answered. Other native windows go on drawing
    // meanwhile, but their messages only collect in the queue. A stop request ends the loop with a
    // delete response, which counts as the close button below.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    TrapXErrors(false);
    // Bounded: after a request to stop, the request's watch stays ready and events never stop
    // being pending.
    for (int i = 0; i < 200 && gtk_events_pending(); i++)
        gtk_main_iteration_do(FALSE);
    switch (response)
    {
        case GTK_RESPONSE_YES:
            return NUI_ID_YES;
        case GTK_RESPONSE_NO:
            return NUI_ID_NO;
        case GTK_RESPONSE_OK:
            return NUI_ID_OK;
        default:
            // Escape or the frame's close button.
            return yes_no ? NUI_ID_NO : NUI_ID_OK;
    }
}

// --- Closing down ---

namespace
{
// The id of the watch's source, 0 while there is none.
guint stop_watch = 0;

// Readable from the request on and never drained: it runs each time the desktop's events are
// handled, so that a window or dialog shown after the request closes too.
gboolean OnStopRequest(gint, GIOCondition, gpointer)
{
    // Runs again and again after a request; the marks set on windows and dialogs keep each from
    // being asked more than once.
    NativeUICloseAllWindows();
    return G_SOURCE_CONTINUE;
}
} // namespace

// Asks everything on the screen to close. The program's own windows get a close message through
// the queue, and their procedures may still refuse it; other GTK windows are closed through GTK.
// False means GTK is not running, so there is nothing to close.
bool NativeUICloseAllWindows()
{
    if (gtk_state != 1)
        return false;
    std::vector<NUIWindow> tops;
    for (NUIWindow window : windows)
        if (window->top && Live(window) && !window->close_asked)
            tops.push_back(window);
    for (NUIWindow window : tops)
    {
        window->close_asked = true;
        Post(window, NUI_MSG_CLOSE, 0, 0);
    }
    // Windows of GTK's own (a dialog running its loop) end as by their close box.
    std::set<GtkWidget *> ours;
    for (NUIWindow window : windows)
        if (window->top)
            ours.insert(window->widget);
    GList *list = gtk_window_list_toplevels();
    for (GList *item = list; item; item = item->next)
    {
        GtkWidget *widget = GTK_WIDGET(item->data);
        GtkWindow *window = GTK_WINDOW(widget);
        // Skips the program's own windows, popups such as menus and tooltips, hidden windows, and
        // those already asked. The mark is kept on the widget itself because these windows have no
        // record.
        if (ours.count(widget) || gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
            !gtk_widget_get_visible(widget) || g_object_get_data(G_OBJECT(widget), "nativeui-closed"))
            continue;
        g_object_set_data(G_OBJECT(widget), "nativeui-closed", GINT_TO_POINTER(1));
        // A dialog in gtk_dialog_run needs a response to end its loop; NativeUIMessageBox then
        // answers No or OK.
        if (GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
        else
            gtk_window_close(window);
    }
    // Frees only the list; the widgets still belong to GTK.
    g_list_free(list);
    return true;
}

// Only the first valid descriptor is taken; later calls change nothing. The watch sits on GLib's
// default context, so it works whenever NativeUIPeekMessage or a dialog's loop handles events, and
// it does not start GTK.
void NativeUIWatchStopRequests(int descriptor)
{
    if (descriptor < 0 || stop_watch)
        return;
    stop_watch = g_unix_fd_add(descriptor, G_IO_IN, OnStopRequest, nullptr);
}

// --- Sleep and wake ---
// The login manager's signal is received on a connection of its own to the system bus, whose
// signals are handled by a main loop of its own on a thread of its own: the desktop's windows and
// their loop are not involved, and nothing of GTK is started.

namespace
{
// Called on the watch's own thread, not on the thread that handles the windows, so the function
// given must be fit for that.
void (*sleep_notify)(bool) = nullptr;
GDBusConnection *sleep_bus = nullptr;
GMainLoop *sleep_loop = nullptr;

void OnPrepareForSleep(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *,
                       GVariant *parameters, gpointer)
{
    // Reading a variant with a format that does not match its type is an error in GLib, so a
    // signal of another shape is ignored.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
        return;
    // The format "b" writes a gboolean, which is an int; a C++ bool would be too small for it.
    // True comes before the system sleeps, false after it wakes.
    gboolean sleeping = FALSE;
    g_variant_get(parameters, "(b)", &sleeping);
    if (sleep_notify)
        sleep_notify(sleeping != FALSE);
}

gpointer RunSleepLoop(gpointer)
{
    g_main_loop_run(sleep_loop);
    return nullptr;
}

void SayWhy(char *why, int why_size, const char *text)
{
    if (why && why_size > 0)
        snprintf(why, (size_t)why_size, "%s", text ? text : "");
}
} // namespace

// Starts the one sleep watch of the process. The steps are ordered so that the function to notify,
// the subscription and the loop are in place before the thread starts. A connection that fails
// leaves sleep_bus null, so a later call may try again; why then holds the reason, cut to its
// size.
bool NativeUIWatchSleep(void (*notify)(bool sleeping), char *why, int why_size)
{
    if (!notify || sleep_bus)
    {
        SayWhy(why, why_size, notify ? "the system bus is watched already" : "nobody to notify");
        return false;
    }
    // The system bus's address: DBUS_SYSTEM_BUS_ADDRESS, else the system's own socket.
    GError *error = nullptr;
    gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    GDBusConnection *bus =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      (GDBusConnectionFlags)(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!bus)
    {
        std::string text = std::string("the system bus cannot be reached: ") +
                           (error && error->message ? error->message : "no address");
        SayWhy(why, why_size, text.c_str());
        g_clear_error(&error);
        return false;
    }
    // A bus that goes away ends nothing but the watch.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    sleep_notify = notify;
    // A context of its own keeps the signal away from the default context, which GTK's loop runs
    // on the window thread.
    GMainContext *context = g_main_context_new();
    // The signal's handler runs in the context that is the thread's default while subscribing.
    g_main_context_push_thread_default(context);
    g_dbus_connection_signal_subscribe(bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager",
                                       "PrepareForSleep", "/org/freedesktop/login1", nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, OnPrepareForSleep, nullptr, nullptr);
    // Restores the caller's thread; the subscription keeps delivering to the context that was
    // pushed.
    g_main_context_pop_thread_default(context);
    // A call answered by the bus comes after its taking of the subscription: a signal sent from
    // now on is received.
    GVariant *answer = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetId", nullptr, G_VARIANT_TYPE("(s)"),
                                                   G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    // The answer's content is not used. If the call fails or takes longer than five seconds, the
    // watch starts all the same.
    if (answer)
        g_variant_unref(answer);
    sleep_loop = g_main_loop_new(context, FALSE);
    // The loop holds its own reference to the context.
    g_main_context_unref(context);
    sleep_bus = bus;
    // Dropping the handle leaves the thread running by itself; nothing waits for it, and its loop
    // lasts as long as the process.
    g_thread_unref(g_thread_new("sleep watch", RunSleepLoop, nullptr));
    return true;
}

// --- The module's table ---

extern "C" __attribute__((visibility("default"))) const NativeUIModuleFunctions *NativeUIModuleGetFunctions()
{
#define NATIVEUI_MODULE_ENTRY_OF(name) &NativeUI##name,
    // Filled from the same list that declares the struct's fields, so each pointer lands in the
    // field of its name and a new function needs only its entry in that list. The size comes
    // first, as in the struct, for the loader to compare.
    static const NativeUIModuleFunctions table = {sizeof(NativeUIModuleFunctions),
                                                  NATIVEUI_MODULE_FUNCTIONS(NATIVEUI_MODULE_ENTRY_OF)};
#undef NATIVEUI_MODULE_ENTRY_OF
    return &table;
}
