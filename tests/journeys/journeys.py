"""Journeys: what a person does with HarrierDriver, end to end.

Each journey starts the built program with emulated mice on the X screen
run-journeys.sh prepares (openbox managing it), acts with real key presses
and clicks (xdotool) and reads the result through the accessibility bus
(AT-SPI, through atspi_dump.py), the way a screen reader sees the program.
One journey per thing a person does; each prints PASS or FAIL with the
reason, and the run ends with "N passed, N failed".
"""
import json
import os
import subprocess
import sys
import time
import traceback

APP = os.environ.get("JOURNEY_APP", "")
WORK = os.environ.get("JOURNEY_WORK", "")
HERE = os.path.dirname(os.path.abspath(__file__))
# Roles a person operates; every one of them must carry a name.
CONTROLS = {"push button", "check box", "radio button", "slider", "spin button", "combo box",
            "toggle button", "entry", "page tab", "text"}


class Failed(Exception):
    pass


def check(condition, why):
    if not condition:
        raise Failed(why)


def wait_for(what, probe, seconds=20.0):
    """Asks probe until it answers something true; fails with what after seconds."""
    deadline = time.monotonic() + seconds
    trouble = ""
    while time.monotonic() < deadline:
        try:
            answer = probe()
        except Failed as error:
            answer = None
            trouble = " (%s)" % error
        if answer:
            return answer
        time.sleep(0.3)
    raise Failed("timed out waiting for " + what + trouble)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def click(item):
    """Clicks the middle of an object on the screen, as a person would."""
    x, y, w, h = item["box"]
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def describe(item):
    return "%s %r" % (item["role"], item["name"])


class Program:
    """The built program, started with arguments, and what AT-SPI shows of it."""

    def __init__(self, *arguments):
        self.log_path = os.path.join(WORK, "program.log")
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen([APP, *arguments], stdout=self.log, stderr=self.log)

    def alive(self):
        return self.process.poll() is None

    def said(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")

    def tree(self):
        """Every object of the program on the accessibility bus, in order."""
        result = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_dump.py"), str(self.process.pid)],
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise Failed("the accessibility bus could not be read: " + result.stderr[-300:])
        return json.loads(result.stdout or "[]")

    def showing(self):
        """The objects on screen, and the windows they are in."""
        return [item for item in self.tree() if "showing" in item["states"]]

    def main_window_showing(self):
        # The accessibility bus is left alone until the window is on the X
        # screen: the program starts that bus itself, and a Qt 5 program that
        # finds it already running was, here, never listed by its registry.
        def mapped():
            if not self.alive():
                raise Failed("the program ended with %s; it said: %s" % (self.process.returncode, self.said()[-400:]))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                    "--name", "^HarrierDriver$"], capture_output=True)
            return found.returncode == 0
        wait_for("the HarrierDriver window on the X screen", mapped, 30.0)
        time.sleep(1.0)

        def probe():
            if not self.alive():
                raise Failed("the program ended with %s; it said: %s" % (self.process.returncode, self.said()[-400:]))
            return [i for i in self.showing() if i["depth"] == 0 and i["name"] == "HarrierDriver"]
        return wait_for("the HarrierDriver window", probe)

    def filled(self):
        """Waits until the settings page shows the mouse's CPI levels."""
        return wait_for("the settings page to be filled",
                        lambda: [i for i in self.showing() if i["role"] == "text" and i["name"] == "CPI level 1"
                                 and i.get("text", "").isdigit()])

    def quit(self):
        if self.log.closed:
            return
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Services:
    """A notification server and a tray on the session bus (desktop_services.py),
    started before the program so it finds them as it would on a desktop."""

    def __init__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "desktop_services.py"), WORK],
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise Failed("the desktop services did not start")

    def notifications(self):
        try:
            with open(os.path.join(WORK, "notifications")) as log:
                return [json.loads(line) for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def tray_item(self):
        try:
            with open(os.path.join(WORK, "tray-items")) as found:
                return json.load(found)[-1]
        except (FileNotFoundError, ValueError, IndexError):
            return None

    def tray(self, action, *arguments):
        item = wait_for("the program's icon in the tray", self.tray_item)
        result = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "tray.py"), action, item["service"],
                                 item["path"], *arguments], capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failed("the tray could not %s: %s" % (action, result.stderr[-300:]))
        return json.loads(result.stdout) if action == "read" else None

    def stop(self):
        self.process.terminate()
        self.process.wait()


def find(items, role, name):
    for item in items:
        if item["role"] == role and item["name"] == name:
            return item
    return None


# ---------------------------------------------------------------- journeys

def keys_right_after_start():
    """Start with a mouse, touch nothing, press Enter, Space, Escape and Tab:
    the program is still running, no box is left over, and the keyboard is
    on a control of the window that a screen reader can name."""
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        time.sleep(1.0)  # the no-mouse box has come and gone: the moment Enter used to quit
        for name in ("Return", "space", "Escape"):
            key(name)
            time.sleep(0.8)
            check(program.alive(), "the program ended after %s" % name)
        key("Tab")
        time.sleep(0.5)
        check(program.alive(), "the program ended after Tab")
        items = program.showing()
        boxes = [describe(i) for i in items if i["depth"] == 0 and i["name"] != "HarrierDriver"]
        check(not boxes, "a box is still up: %s" % ", ".join(boxes))
        target = next((i for i in items if "focused" in i["states"] and i["depth"] > 0), None)
        check(target is not None, "Tab reached nothing the accessibility bus calls focused")
        check(target["role"] in CONTROLS, "Tab reached %s, not a control" % describe(target))
        check(target["name"].strip() != "", "Tab reached %s, which has no name" % describe(target))
    finally:
        program.quit()


def every_page_named():
    """Every page of the window, visited by clicking its tab: every control on
    it carries a name on the accessibility bus."""
    program = Program("--emulate", "harrier")
    try:
        program.main_window_showing()
        program.filled()
        unnamed = set()
        for page in ("Settings", "Lighting", "Macros", "Support", "Cloud"):
            tab = wait_for("the %s tab" % page,
                           lambda: next((i for i in program.showing()
                                         if i["name"] == page and i["role"] in CONTROLS), None))
            click(tab)
            time.sleep(1.0)
            for item in program.showing():
                if item["role"] in CONTROLS and not item["name"].strip():
                    unnamed.add("%s on %s" % (item["role"], page))
        check(not unnamed, "controls without a name: " + ", ".join(sorted(unnamed)))
    finally:
        program.quit()


def second_start_then_quit():
    """Start it again while it runs: the window comes forward with no box to
    dismiss, and the second start ends. Then quit from the window itself (no
    tray here, so its close button says "Exit" and quits)."""
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        second = subprocess.run([APP], capture_output=True, timeout=30)
        check(b"already running" in second.stderr, "the second start said: %r" % second.stderr[-300:])
        time.sleep(1.0)
        check(program.alive(), "the first copy ended when started again")
        items = program.showing()
        boxes = [describe(i) for i in items if i["depth"] == 0 and i["name"] != "HarrierDriver"]
        check(not boxes, "a box came up: %s" % ", ".join(boxes))
        close = find(items, "push button", "Exit")
        check(close is not None, "no button named Exit on the window: %s" % [
            describe(i) for i in items if i["role"] == "push button"][:6])
        click(close)
        try:
            program.process.wait(15)
        except subprocess.TimeoutExpired:
            raise Failed("the program still runs after Exit")
        check(program.process.returncode == 0, "the program ended with %s" % program.process.returncode)
    finally:
        program.quit()


def boxes(items):
    """The boxes over the window now: for each, its name and what its labels say."""
    windows = {i["window"]: i["name"] for i in items if i["depth"] == 0 and i["name"] != "HarrierDriver"}
    return [(name, " ".join(i["name"] for i in items if i["window"] == w and i["depth"] > 0 and i["role"] == "label"))
            for w, name in windows.items()]


def tab_to(program, role, name, presses=80):
    """Presses Tab until the keyboard is on the control named so; the keyboard alone."""
    for _ in range(presses):
        key("Tab")
        time.sleep(0.15)
        focused = [i for i in program.showing() if "focused" in i["states"] and i["depth"] > 0]
        if focused and focused[0]["role"] == role and focused[0]["name"] == name:
            return focused[0]
    raise Failed("Tab never reached %s %r" % (role, name))


def mouse_holds(*emulated):
    """What the emulated mice hold, read by the command line from their kept memory."""
    ctl = os.path.join(os.path.dirname(APP), "harrierctl")
    arguments = [a for name in emulated for a in ("--emulate", name)]
    result = subprocess.run([ctl, *arguments, "show", "--json"], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failed("harrierctl show said: " + (result.stderr or result.stdout)[-300:])
    return json.loads(result.stdout)


def cpi_and_key_by_keyboard():
    """With the keyboard alone: Tab to the first CPI level's field and type a
    value, then Tab to the middle button's plate, give it F5 in the key
    dialog and confirm. The page shows both, and the mouse holds both."""
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        tab_to(program, "text", "CPI level 1")
        key("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "80", "1600"], check=True)
        key("Return")
        field = wait_for("the field to show 1600", lambda: next(
            (i for i in program.showing() if i["role"] == "text" and i["name"] == "CPI level 1"
             and i.get("text") == "1600"), None))
        check(field, "the first level's field does not show 1600")

        tab_to(program, "push button", "Middle button")
        key("space")
        dialog = wait_for("the key dialog", lambda: [b for b in boxes(program.showing())])
        field = next((i for i in program.showing() if "focused" in i["states"] and i["depth"] > 0), None)
        check(field and field["role"] == "text", "the key dialog opened with the keyboard on %s" % (
            describe(field) if field else "nothing"))
        key("Return")  # the field takes the next key
        time.sleep(0.3)
        key("F5")
        time.sleep(0.3)
        tab_to(program, "push button", "OK", presses=30)
        key("space")
        wait_for("the key dialog to close", lambda: not boxes(program.showing()))
        plate = wait_for("the plate to say F5", lambda: next(
            (i for i in program.showing() if i["name"] == "Middle button" and "F5" in i["description"]), None))
        check(plate, "the plate does not say F5")
        time.sleep(3.0)  # the emulated mouse keeps what it was given within two seconds
    finally:
        program.quit()
    held = mouse_holds("kestrel")
    check(held["cpi"][0] == 1600, "the mouse holds CPI %s for level 1" % held["cpi"][0])
    keys = [b for b in held["buttons"] if b.get("assignment") == "key" and b.get("key") == "F5"]
    check(keys, "no button of the mouse holds F5: %s" % held["buttons"])


def data_root():
    """The program's data folder below the journey's home (it holds ConfigFiles)."""
    for folder, names, _ in os.walk(os.environ["HOME"]):
        if "ConfigFiles" in names:
            return folder
    raise Failed("the program made no data folder below " + os.environ["HOME"])


def store_firmware(model, version):
    """Puts a firmware image of 64 KiB for the model where the view finds it."""
    image = bytearray(os.urandom(64 * 1024))
    image[-4:] = version.to_bytes(4, "little")
    for source in ("Local", "Clouds"):
        folder = os.path.join(data_root(), "Update", source, model)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Nuc123.bin"), "wb") as out:
            out.write(image)


def open_firmware_view(program):
    support = wait_for("the Support tab", lambda: find(program.showing(), "push button", "Support"))
    click(support)
    button = wait_for("the Update firmware button", lambda: find(program.showing(), "push button", "Update firmware"))
    click(button)
    return wait_for("the Start update button", lambda: find(program.showing(), "push button", "Start update"))


def firmware_update_to_the_end():
    """A firmware update from the view to its result: the "do not unplug" box
    goes when the transfer ends, "updated successfully" shows, the desktop
    notification comes only once that result is on screen, and after OK no
    box is left. The mouse then runs the new version."""
    services = Services()
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        store_firmware("kestrel", 0x05000002)
        start = open_firmware_view(program)
        wait_for("Start update to be enabled", lambda: "enabled" in (
            find(program.showing(), "push button", "Start update") or {"states": []})["states"])
        click(start)
        result = wait_for("the result of the update", lambda: [
            b for b in boxes(program.showing()) if "updated successfully" in b[1]], 120.0)
        check(len(boxes(program.showing())) == 1, "boxes up with the result: %s" % boxes(program.showing()))
        said = wait_for("the desktop notification", services.notifications, 10.0)
        check(len(said) == 1, "notifications: %s" % said)
        windows = said[0]["windows"] or []
        check(any(w != "HarrierDriver" for w in windows),
              "the notification came before the result was on screen (windows then: %s)" % windows)
        check(not any("unplug" in b[1] for b in boxes(program.showing())), "the do-not-unplug box is still up")
        ok = wait_for("OK on the result", lambda: next((i for i in program.showing() if i["depth"] > 0
                                                        and i["role"] == "push button" and i["name"] == "OK"), None))
        click(ok)
        time.sleep(1.5)
        left = boxes(program.showing())
        check(not left, "boxes left after OK: %s" % left)
        check(result, "no result")
    finally:
        program.quit()
        services.stop()
    check(mouse_holds("kestrel")["firmware"] == 0x05000002, "the mouse does not run the new version")


def refused_update_through_the_receiver():
    """Through its receiver the mouse cannot be updated: one clear message
    says so (plug in the cable), and no desktop notification calls it a failed update."""
    services = Services()
    program = Program("--emulate", "merlin-receiver")
    try:
        program.main_window_showing()
        program.filled()
        store_firmware("merlin", 0x05000002)
        start = open_firmware_view(program)
        check("enabled" in start["states"], "Start update is off with an image stored")
        click(start)
        message = wait_for("the message", lambda: boxes(program.showing()), 20.0)
        time.sleep(1.0)
        message = boxes(program.showing())
        check(len(message) == 1, "not one box but: %s" % message)
        check("cable" in message[0][1], "the box does not speak of the cable: %s" % message)
        time.sleep(3.0)
        failed = [n for n in services.notifications() if "fail" in (n["summary"] + n["body"]).lower()]
        check(not failed, "a notification says the update failed: %s" % failed)
    finally:
        program.quit()
        services.stop()


def type_cpi(program, value):
    """Clicks the first CPI level's field, types a value and Enter; waits until the field shows it."""
    click(find(program.showing(), "text", "CPI level 1"))
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "80", str(value)], check=True)
    key("Return")
    wait_for("the field to show %s" % value, lambda: next(
        (i for i in program.showing() if i["role"] == "text" and i["name"] == "CPI level 1"
         and i.get("text") == str(value)), None))


def two_mice_and_the_tray():
    """Two mice: the title bar chooses between them, a change goes to the
    mouse chosen, and the tray's tooltip and menu name that mouse."""
    services = Services()
    program = Program("--emulate", "kestrel", "--emulate", "harrier")
    try:
        program.main_window_showing()
        program.filled()
        tray = services.tray("read")
        chooser = wait_for("the mouse chooser", lambda: next(
            (i for i in program.showing() if i["role"] == "combo box"), None))
        first = chooser["name"]
        check(first in tray["menu"] and first in tray["tooltip"], "the tray does not name %r: %s" % (first, tray))
        click(find(program.showing(), "push button", "Profile 2"))
        wait_for("the first mouse's profile 2", lambda: "Profile 2" in services.tray("read")["tooltip"])
        type_cpi(program, 1200)

        click(chooser)
        time.sleep(0.8)
        key("Down", "Return")
        wait_for("the second mouse chosen", lambda: next(
            (i for i in program.showing() if i["role"] == "combo box" and i["name"] != first), None))
        program.filled()
        time.sleep(1.0)
        click(find(program.showing(), "push button", "Profile 4"))
        tray = wait_for("the tray to name the second mouse at profile 4", lambda: (
            lambda t: t if "Profile 4" in t["tooltip"] and first not in t["tooltip"] else None)(services.tray("read")))
        second = next(i for i in program.showing() if i["role"] == "combo box")["name"]
        check(second in tray["menu"], "the tray menu does not name %r: %s" % (second, tray["menu"]))
        type_cpi(program, 2400)
        time.sleep(3.0)  # the emulated mice keep what they were given within two seconds
    finally:
        program.quit()
        services.stop()
    # Each mouse holds its own change, in the configuration chosen for it.
    for model, cpi, configuration in (("kestrel", 1200, 2), ("harrier", 2400, 4)):
        held = mouse_holds(model)
        check(held["cpi"][0] == cpi and held["configuration"] == configuration,
              "the %s holds CPI %s in configuration %s" % (model, held["cpi"][0], held["configuration"]))


def close_to_tray_and_back():
    """With a tray: the close button puts the window in the tray and the
    program runs on; starting it again brings the window back; Exit in the
    tray's menu ends it."""
    services = Services()
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        services.tray("read")
        close = find(program.showing(), "push button", "Close to tray")
        check(close is not None, "no button named Close to tray")
        click(close)

        def on_screen():
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.process.pid),
                                   "--name", "^HarrierDriver$"], capture_output=True).returncode == 0
        wait_for("the window to go to the tray", lambda: not on_screen())
        time.sleep(1.0)
        check(program.alive(), "the program ended when its window was closed to the tray")
        subprocess.run([APP], capture_output=True, timeout=30)
        wait_for("the window to come back", on_screen)
        services.tray("click", "Exit")
        try:
            program.process.wait(15)
        except subprocess.TimeoutExpired:
            raise Failed("the program still runs after Exit in the tray")
        check(program.process.returncode == 0, "the program ended with %s" % program.process.returncode)
    finally:
        program.quit()
        services.stop()


def harrierctl_beside_the_window():
    """The window is open; harrierctl, run in a terminal beside it, changes
    the first CPI level through the running program and the page shows it at
    once. A change made on the page is told on the session bus to scripts."""
    program = Program("--emulate", "kestrel")
    try:
        program.main_window_showing()
        program.filled()
        ctl = os.path.join(os.path.dirname(APP), "harrierctl")
        said = subprocess.run([ctl, "set", "cpi", "2400", "3200"], capture_output=True, text=True, timeout=60)
        check(said.returncode == 0, "harrierctl beside the window ended with %s: %s" % (said.returncode, said.stderr))
        check(said.stdout.startswith("CPI levels: 2400 3200"), "harrierctl said %r" % said.stdout)
        wait_for("the page to show 2400", lambda: next(
            (i for i in program.showing() if i["role"] == "text" and i["name"] == "CPI level 1"
             and i.get("text") == "2400"), None), 10.0)
        monitor = subprocess.Popen(["gdbus", "monitor", "--session", "-d", "org.harrierdriver.harrierdriver"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            time.sleep(0.5)
            type_cpi(program, 1600)
            time.sleep(1.5)
        finally:
            monitor.terminate()
        heard = monitor.communicate()[0]
        check("SettingChanged" in heard and "'cpi'" in heard,
              "no SettingChanged for the CPI on the bus; it carried: %s" % heard[-300:])
        shown = subprocess.run([ctl, "show", "--json"], capture_output=True, text=True, timeout=60)
        check(json.loads(shown.stdout)["cpi"][0] == 1600, "harrierctl reads %s after the page's change" % shown.stdout[:200])
    finally:
        program.quit()


JOURNEYS = [keys_right_after_start, every_page_named, second_start_then_quit, cpi_and_key_by_keyboard,
            firmware_update_to_the_end, refused_update_through_the_receiver, two_mice_and_the_tray,
            close_to_tray_and_back, harrierctl_beside_the_window]


def main(wanted):
    if wanted == ["--list"]:
        print("\n".join(journey.__name__ for journey in JOURNEYS))
        return 0
    passed = failed = 0
    for journey in JOURNEYS:
        if wanted and journey.__name__ not in wanted:
            continue
        started = time.monotonic()
        try:
            journey()
        except Failed as fault:
            failed += 1
            print("FAIL!  : %s: %s" % (journey.__name__, fault), flush=True)
            continue
        except Exception:
            failed += 1
            print("FAIL!  : %s: %s" % (journey.__name__, traceback.format_exc()), flush=True)
            continue
        passed += 1
        print("PASS   : %s (%.1f s)" % (journey.__name__, time.monotonic() - started), flush=True)
    print("journeys: %d passed, %d failed" % (passed, failed), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
