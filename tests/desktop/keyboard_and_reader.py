#!/usr/bin/python3
"""A match run with the keyboard alone, followed through the accessibility bus as a screen reader
would: names and roles of the scoreboard, the Teams page and the archive, the goal count's name
after a goal key, and a goal corrected in the archive, checked in the database afterwards.

Runs inside a desktop session of its own (see run_keyboard_and_reader.sh)."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi

PROGRAM = sys.argv[1]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED:", what, flush=True)


def walk(acc, out):
    try:
        out.append(acc)
        # A combo box's list holds every colour: nothing the checks look for.
        if acc.getRoleName() == "combo box":
            return out
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                walk(child, out)
    except Exception:
        pass
    return out


def the_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Kavro_Aerokick":
            return app
    return None


def nodes():
    app = the_app()
    return walk(app, []) if app else []


def named(name, role=None):
    for n in nodes():
        try:
            # Combo boxes are named by their value on this desktop; their own name is the description.
            said = n.description if n.getRoleName() == "combo box" else n.name
            if said == name and (role is None or n.getRoleName() == role):
                return n
        except Exception:
            pass
    return None


def wait_for(pred, what, timeout=15.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            if pred():
                return True
        except Exception:
            pass
        time.sleep(0.2)
    check(False, "waited in vain for " + what)
    return False


def focused_name():
    # A tree's items carry the focused state of the tree, and keep it when the focus moves on;
    # the hidden page tabs keep that of the page control. The control itself is what counts.
    found = None
    for n in nodes():
        try:
            role = n.getRoleName()
            if role in ("frame", "application", "page tab", "tree item", "table cell", "list item"):
                continue
            if n.getState().contains(pyatspi.STATE_FOCUSED):
                found = n.description if role == "combo box" else n.name
        except Exception:
            pass
    return found


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "120"] + list(keys), check=True)
    time.sleep(0.4)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.3)


def tab_to(name, most=25):
    seen = []
    for _ in range(most):
        key("Tab")
        seen.append(focused_name())
        if seen[-1] == name:
            return True
    check(False, "Tab never reached %s, only %r" % (name, seen))
    return False


def focus_window():
    # No window manager here: the focus goes back to the main window by hand after a message box.
    subprocess.run(["xdotool", "windowfocus", WINDOW], timeout=5)
    time.sleep(0.3)


def close_message(text):
    wait_for(lambda: any(n.name == text for n in nodes()), "the message " + text)
    key("Return")
    focus_window()


work = tempfile.mkdtemp(prefix="aerokick-desktop-")
os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
pyatspi.Registry.getDesktop(0)  # starts the accessibility bus before the program looks for it
env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
program = subprocess.Popen([PROGRAM], cwd=work, env=env)
try:
    wait_for(lambda: named("Zeit: 03:00", "label"), "the scoreboard", 30)
    WINDOW = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid)],
                            capture_output=True, text=True, timeout=20).stdout.split()[0]
    focus_window()

    # The scoreboard as a screen reader finds it.
    for name, role in [("Tore Team 1: 0", "label"), ("Tore Team 2: 0", "label"), ("Set 1", "label"),
                       ("Ampel: aus, aus, aus, aus", None), ("Team1, Set 1: –", "label"),
                       ("Start Match", "push button")]:
        check(named(name, role) is not None, "scoreboard: %s (%s)" % (name, role))

    # Two teams, typed and stored from the keyboard.
    key("alt+t")
    check(tab_to("Gespeichertes Team für Team 1"), "Teams page: the first Tab reaches the team choice")
    key("Tab")
    check(focused_name() == "Name Team 1", "Teams page: the name field is next")
    type_text("Adler")
    tab_to("Team 1 als neues Team speichern")
    key("space")
    # Saved quietly: the page's bar says so, no box to close.
    wait_for(lambda: named("Teamdaten wurden gespeichert. (Adler)") is not None, "the save said in the Teams bar")
    tab_to("Name Team 2")
    type_text("Falken")
    tab_to("Team 2 als neues Team speichern")
    key("space")
    wait_for(lambda: named("Teamdaten wurden gespeichert. (Falken)") is not None, "the save said in the Teams bar")
    for name, role in [("Eingabefelder Team 1 leeren", "push button"), ("Ausgewähltes Team 2 löschen", "push button"),
                       ("Farbe Team 1", "combo box"), ("Team 1, Spieler 1", None)]:
        check(named(name, role) is not None, "Teams page: %s (%s)" % (name, role))
    tab_to("zurück")
    key("space")

    # Ten-second sets, chosen with the arrow keys.
    key("alt+e")
    tab_to("3 Minuten")
    key("Down", "Down", "Down")
    key("alt+m", "n")
    wait_for(lambda: named("Zeit: 00:10", "label"), "the clock at 00:10")

    # A set: two goals for Adler, one for Falken.
    key("s")
    wait_for(lambda: any("grün" in (n.name or "") for n in nodes()), "the green light", 10)
    key("x")
    wait_for(lambda: named("Tore Team 1: 1", "label"), "the goal count's new name after a goal key", 5)
    key("x", "m")
    wait_for(lambda: named("Adler, Set 1: 2, gewonnen", "label"), "the end of the set", 20)
    check(named("Falken, Set 1: 1, verloren", "label") is not None, "the loser's cell")

    # A second set, won by Adler 1:0; then the match ends (the archive holds finished matches),
    # the question answered with Enter.
    key("s")
    wait_for(lambda: any("grün" in (n.name or "") for n in nodes()), "the green light of set 2", 10)
    key("x")
    wait_for(lambda: named("Adler, Set 2: 1, gewonnen", "label"), "the end of set 2", 20)
    key("alt+m", "e")
    close_message("Soll das aktuelle Match wirklich beendet werden weil der Sieger feststeht?")

    # The archive: load the year, walk to the match with the arrow keys, correct Adler's goals.
    key("alt+m", "a")
    tab_to("Laden")
    key("space")
    tab_to("Matches des Jahres")
    key("Down", "Right", "Down")
    wait_for(lambda: named("Tore Team 1, Set 1", "spin button").queryValue().currentValue == 2,
             "the match's goals in the correction boxes", 5)
    tab_to("Tore Team 1, Set 1")
    key("ctrl+a")
    type_text("3")
    tab_to("Speichern")
    key("space")
    wait_for(lambda: named("Zeit: 00:10", "label"), "the scoreboard after storing", 5)
finally:
    program.terminate()
    program.wait(10)

db = sqlite3.connect(os.path.join(work, "Aerokick.db"))
rows = db.execute("select t.TeamName, e.Runde1 from MatchErgebnisse e join Teams t on t.ID = e.TeamID "
                  "order by t.TeamName").fetchall()
check(rows == [("Adler", 3), ("Falken", 1)], "stored after the correction: %r" % (rows,))

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
