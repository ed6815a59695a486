"""Reads or drives a tray item as a panel does, over the session bus.
    tray.py read SERVICE PATH          prints {"tooltip": ..., "title": ..., "menu": [labels]}
    tray.py click SERVICE PATH LABEL   clicks the menu entry with that label
    tray.py activate SERVICE PATH      a left click on the icon
Menu labels lose their mnemonic underscores; a separator is "-"."""
import json
import sys
import time

from gi.repository import Gio, GLib

ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


def call(bus, service, path, interface, method, args, reply):
    return bus.call_sync(service, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def prop(bus, service, path, interface, name):
    value = call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (interface, name)), "(v)")
    return value.unpack()[0]


def entries(bus, service, path):
    """The menu's entries in order: (id, label, enabled, visible)."""
    menu = prop(bus, service, path, ITEM, "Menu")
    try:
        call(bus, service, menu, MENU, "AboutToShow", GLib.Variant("(i)", (0,)), "(b)")
    except GLib.Error:
        pass
    _, layout = call(bus, service, menu, MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))").unpack()
    out = []

    def walk(node):
        ident, props, children = node
        if ident != 0:
            label = "-" if props.get("type") == "separator" else props.get("label", "").replace("_", "")
            out.append((ident, label, props.get("enabled", True), props.get("visible", True)))
        for child in children:
            walk(child)
    walk(layout)
    return menu, out


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    action, service, path = sys.argv[1:4]
    if action == "read":
        tooltip = prop(bus, service, path, ITEM, "ToolTip")  # (icon name, icon pixmaps, title, text)
        _, menu = entries(bus, service, path)
        print(json.dumps({"title": prop(bus, service, path, ITEM, "Title"),
                          "tooltip": "\n".join(t for t in (tooltip[2], tooltip[3]) if t),
                          "menu": [label for _, label, _, visible in menu if visible],
                          "disabled": [label for _, label, enabled, _ in menu if not enabled]}))
    elif action == "click":
        menu, found = entries(bus, service, path)
        wanted = [ident for ident, label, _, _ in found if label == sys.argv[4]]
        if not wanted:
            print("no entry %r in %s" % (sys.argv[4], [label for _, label, _, _ in found]), file=sys.stderr)
            return 1
        call(bus, service, menu, MENU, "Event",
             GLib.Variant("(isvu)", (wanted[0], "clicked", GLib.Variant("i", 0), int(time.time()) & 0xFFFFFFFF)), None)
    elif action == "activate":
        call(bus, service, path, ITEM, "Activate", GLib.Variant("(ii)", (0, 0)), None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
