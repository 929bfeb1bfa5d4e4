#!/usr/bin/python3
# An automation client of the running drawing program over the session
# bus, driven line by line from standard input by the automation journey.
# Every answer and every event it hears is one line on standard output:
#   open FILE             -> "open RC NAME" (OpenDrawing with save, the
#                            active drawing's name afterwards)
#   layer NAME            -> "layer RC CURRENT" (Create_Layer, Set_CurrentLayer)
#   line X1 Y1 X2 Y2      -> "line CADID" (Draw_Line, centimetres)
#   maximize              -> "maximize"
#   read                  -> "read N CADID|CADID..." (the current layer walked,
#                            each CADID found again through Get_Entity)
#   note CADID|TEXT       -> "note RC TEXT" (an entity attribute written and
#                            read back)
#   ident | select        -> "ident" / "select" (the menus started)
#   wait EVENT [N]        -> "waited EVENT ARGS..." once the Nth such event
#                            is heard (10 s at most, else "timeout EVENT")
#   release               -> "released" (every object given back)
#   events                -> "event NAME ARGS" for every event heard
import os
import select
import sys
import time

import dbus
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "automation", "dbus"))
from velmar32 import Obj, create, made, on_events, point  # noqa: E402


def say(*words):
    print(" ".join(str(w) for w in words), flush=True)


events = []


def heard(name, args):
    events.append((name, args))
    say("event", name, *args)


on_events(lambda name, args: heard(name, args))


def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


server = create("VelmarComServer")
server.iface.Advise()
app = create("QxApplication")
dwg = create("QxDrawing")
say("ready")

while True:
    pump(0.05)
    if not select.select([sys.stdin], [], [], 0.05)[0]:
        continue
    line = sys.stdin.readline()
    if not line:
        break
    words = line.rstrip("\n").split(" ")
    cmd = words[0]
    try:
        if cmd == "open":
            _, outs = app.call("OpenDrawing", True, " ".join(words[1:]))
            say("open", outs[-1], app.call("Get_ActiveDrawingName")[0])
        elif cmd == "layer":
            name = " ".join(words[1:])
            _, outs = dwg.call("Create_Layer", name, dbus.Int16(2))
            rc = outs[-1]
            dwg.call("Set_CurrentLayer", name)
            say("layer", rc, dwg.call("Get_CurrentLayerName")[0].rstrip())
        elif cmd == "line":
            x1, y1, x2, y2 = (float(w) for w in words[1:5])
            _, outs = dwg.call("Draw_Line", point(x1, y1), point(x2, y2), dbus.Int16(3))
            say("line", outs[0])
        elif cmd == "maximize":
            dwg.call("Maximize")
            say("maximize")
        elif cmd == "read":
            found = []
            _, outs = dwg.call("Get_FirstEntity", True)
            while outs[-1]:
                e = Obj(outs[-2])
                cadid = str(e.call("CADID", kind="get")[0])
                again = dwg.call("Get_Entity", cadid)[1]
                if again[1]:
                    found.append(cadid)
                e.release()
                Obj(again[0]).release() if again[1] else None
                _, outs = dwg.call("Get_NextEntity")
            say("read", len(found), "|".join(found))
        elif cmd == "note":
            # CADIDs hold blanks where the drawing's name does: "|" ends it.
            cadid, text = " ".join(words[1:]).split("|", 1)
            e = Obj(dwg.call("Get_Entity", cadid)[1][0])
            rc = e.call("Set_Attribute", "POZN", dbus.Int16(2), True, dbus.Byte(0), dbus.ObjectPath("/"),
                        dbus.Int16(1), 1.0, 0.0, 0.0, 1.0, text, dbus.Array([], signature="v"),
                        dbus.Array([], signature="v"))[1][-1]
            say("note", rc, e.call("Get_Attribute", "POZN")[1][9])
            e.release()
        elif cmd == "ident":
            app.call("ActivateIdentMenu")
            say("ident")
        elif cmd == "select":
            app.call("ActivateSelectMenu", False)
            say("select")
        elif cmd == "wait":
            want, n = words[1], int(words[2]) if len(words) > 2 else 1
            end = time.time() + 10
            while time.time() < end and len([e for e in events if e[0] == want]) < n:
                pump(0.05)
            got = [e for e in events if e[0] == want]
            say("waited", want, *got[n - 1][1]) if len(got) >= n else say("timeout", want)
        elif cmd == "release":
            for o in made:
                try:
                    o.release()
                except dbus.DBusException:
                    pass
            made.clear()
            say("released")
        else:
            say("unknown", cmd)
    except dbus.DBusException as e:
        say("error", cmd, e.get_dbus_message())
