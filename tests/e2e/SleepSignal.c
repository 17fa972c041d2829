// sleep_signal <true|false>: on the system bus that DBUS_SYSTEM_BUS_ADDRESS names, does what the
// login manager does before the system sleeps (true) and after it woke (false): takes its bus
// name, org.freedesktop.login1, and sends its PrepareForSleep signal. Exit code 0 once the bus has
// the signal; 1 with a line on the error output otherwise.

#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc != 2 || (strcmp(argv[1], "true") != 0 && strcmp(argv[1], "false") != 0))
    {
        fprintf(stderr, "usage: %s true|false\n", argv[0]);
        return 1;
    }
    GError *error = NULL;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, NULL, &error);
    if (!bus)
    {
        fprintf(stderr, "sleep_signal: no system bus: %s\n", error->message);
        return 1;
    }
    GVariant *answer = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.login1", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
    guint32 reply = 0;
    if (answer)
    {
        g_variant_get(answer, "(u)", &reply);
        g_variant_unref(answer);
    }
    if (reply != 1 && reply != 4) // the primary owner now, or already
    {
        fprintf(stderr, "sleep_signal: the login manager's name was not given: %s\n",
                error ? error->message : "taken");
        return 1;
    }
    if (!g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       "PrepareForSleep", g_variant_new("(b)", strcmp(argv[1], "true") == 0),
                                       &error) ||
        !g_dbus_connection_flush_sync(bus, NULL, &error))
    {
        fprintf(stderr, "sleep_signal: the signal was not sent: %s\n", error->message);
        return 1;
    }
    // A call answered after the signal: the bus has routed it.
    answer = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "GetId", NULL, G_VARIANT_TYPE("(s)"),
                                         G_DBUS_CALL_FLAGS_NONE, 5000, NULL, NULL);
    if (answer)
        g_variant_unref(answer);
    g_object_unref(bus);
    return 0;
}
