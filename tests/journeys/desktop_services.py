"""The two desktop services a person's session offers the program, on the
journey's session bus, for journeys that need them:
  - a notification server (org.freedesktop.Notifications) that writes each
    notification, with the program's windows on screen at that moment (read
    through the accessibility bus), as one JSON line to WORK/notifications;
  - a tray (org.kde.StatusNotifierWatcher, the protocol KDE, GNOME's
    AppIndicator extension and most panels speak), which writes the items
    that register to WORK/tray-items.
    desktop_services.py WORK
Prints "ready" once both names are owned. Read and drive a tray item with
tray.py."""
import json
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib

WORK = sys.argv[1]
HERE = os.path.dirname(os.path.abspath(__file__))

NOTIFICATIONS_XML = """
<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
</interface></node>"""

WATCHER_XML = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

items = []
counter = [0]


def sender_pid(connection, sender):
    reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "GetConnectionUnixProcessID", GLib.Variant("(s)", (sender,)),
                                 GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def windows_of(pid):
    """The program's windows on screen now, by name."""
    try:
        out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_dump.py"), str(pid)],
                             capture_output=True, text=True, timeout=30).stdout
        return [i["name"] for i in json.loads(out or "[]") if i["depth"] == 0 and "showing" in i["states"]]
    except (subprocess.SubprocessError, ValueError):
        return None


def on_notifications(connection, sender, path, interface, method, parameters, invocation):
    if method == "Notify":
        counter[0] += 1
        invocation.return_value(GLib.Variant("(u)", (counter[0],)))
        app, _, _, summary, body = parameters.unpack()[:5]
        pid = sender_pid(connection, sender)

        def record():
            # The reply has gone: the program is not kept waiting while its windows are read.
            line = {"summary": summary, "body": body, "app": app, "time": time.time(), "windows": windows_of(pid)}
            with open(os.path.join(WORK, "notifications"), "a") as log:
                log.write(json.dumps(line) + "\n")
            return False
        GLib.idle_add(record)
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("journeys", "HarrierDriver", "1", "1.2")))
    else:
        invocation.return_value(None)


def on_watcher(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        service = parameters.unpack()[0]
        # An item may give a path instead of a service: then it is the sender's.
        item = {"service": sender if service.startswith("/") else service,
                "path": service if service.startswith("/") else "/StatusNotifierItem"}
        items.append(item)
        with open(os.path.join(WORK, "tray-items"), "w") as out:
            json.dump(items, out)
        connection.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                               "StatusNotifierItemRegistered", GLib.Variant("(s)", (item["service"],)))
    invocation.return_value(None)


def watcher_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", [i["service"] for i in items])
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    notifications = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0]
    watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    bus.register_object("/org/freedesktop/Notifications", notifications, on_notifications, None, None)
    bus.register_object("/StatusNotifierWatcher", watcher, on_watcher, watcher_property, None)
    owned = []

    def acquired(connection, name):
        owned.append(name)
        if len(owned) == 2:
            print("ready", flush=True)
    for name in ("org.freedesktop.Notifications", "org.kde.StatusNotifierWatcher"):
        Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, acquired, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
