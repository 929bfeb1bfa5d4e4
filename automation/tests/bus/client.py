#!/usr/bin/python3
# An outside automation client over the session bus: makes a layer, draws
# lines, walks them by CADID, reads every entity of the fixture layer,
# hears the entity events and checks the errors of wrong calls.
# Usage: client.py full | leave   (leave: make objects, then die unannounced)
import os
import signal
import sys
import time

import dbus
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dbus"))
from velmar32 import Obj, create, point, on_events  # noqa: E402

CZECH = "Příliš žluťoučký kůň úpěl ďábelské ódy"


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def expect_error(code, f):
    try:
        f()
    except dbus.DBusException as e:
        if e.get_dbus_name() != "org.archdesk.Velmar32.Error" or code not in e.get_dbus_message():
            fail("wrong error %s %s, expected %s" % (e.get_dbus_name(), e.get_dbus_message(), code))
        return
    fail("no error, expected " + code)


events = []
on_events(lambda name, args: events.append((name, args)))


def pump(until, seconds=5):
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end and not until():
        while ctx.iteration(False):
            pass
        time.sleep(0.01)


if sys.argv[1:] == ["leave"]:
    create("QxDrawing")
    create("QxPoint")
    print("READY", flush=True)
    os.kill(os.getpid(), signal.SIGKILL)

server = create("VelmarComServer")
server.iface.Advise()
expect_error("0x80040201", lambda: server.iface.Advise())

dwg = create("QxDrawing")
_, outs = dwg.call("Create_Layer", "PYLAYER", dbus.Int16(2))
if outs[1] != 0:
    fail("Create_Layer gave %s" % outs[1])
if dwg.call("Set_CurrentLayer", "PYLAYER")[1][0] != 0:
    fail("Set_CurrentLayer")

drawn = []
for k in range(3):
    _, outs = dwg.call("Draw_Line", point(k, 0, 0), point(k, 10, 0), dbus.Int16(3))
    drawn.append(str(outs[0]))
if len(set(drawn)) != 3 or not all(d.startswith("HOUSE:PYLAYER:") for d in drawn):
    fail("CADIDs %s" % drawn)

# Walk the current layer and find each line again by its CADID.
walked = []
_, outs = dwg.call("Get_FirstEntity", True)
while outs[-1]:
    walked.append(str(Obj(outs[-2]).get("CADID")))
    _, outs = dwg.call("Get_NextEntity")
if walked != drawn:
    fail("walk %s != %s" % (walked, drawn))
for cadid in drawn:
    _, outs = dwg.call("Get_Entity", cadid)
    if not outs[1]:
        fail("not found " + cadid)
    line = Obj(outs[0])
    _, g = line.call("Get_GeomData")
    if abs(float(Obj(g[1]).get("y")) - 10 * 10 / 0.79375) > 0.01:
        fail("line end point %s" % Obj(g[1]).get("y"))

# Every entity of the fixture layer, read through its kind's interface.
dwg.call("Set_CurrentLayer", "LAYER1")
_, outs = dwg.call("Get_FirstEntity", True)
kinds = {}
while outs[-1]:
    ent = Obj(outs[-2])
    kind = int(ent.call("Get_EntType", dbus.Int16(0))[1][0])
    kinds[kind] = ent
    _, outs = dwg.call("Get_NextEntity")
checks = {
    7: lambda e: e.call("Get_GeomData")[1][6] == CZECH,
    23: lambda e: abs(e.call("Get_Dimensions")[1][0] - 300 * 0.079375) < 1e-4,
    2: lambda e: abs(e.call("Get_GeomData")[1][1] - 50) < 1e-6,
    25: lambda e: Obj(e.call("Get_FirstVertex")[1][0]).call("Get_GeomData")[1][0] == 0,
    32: lambda e: abs(e.call("Get_GeomData")[1][0] - 8 * 0.079375) < 1e-5,
    10: lambda e: abs(e.get("TextSize") - 12) < 1e-6,
}
for kind, check in checks.items():
    if kind not in kinds:
        fail("fixture kind %d missing (have %s)" % (kind, sorted(kinds)))
    if not check(kinds[kind]):
        fail("kind %d read wrong" % kind)

# Czech text through an entity attribute.
line = Obj(dwg.call("Get_Entity", drawn[0])[1][0])
rc = line.call("Set_Attribute", "POZN", dbus.Int16(2), True, dbus.Byte(0), dbus.ObjectPath("/"), dbus.Int16(1),
               1.0, 0.0, 0.0, 1.0, CZECH, dbus.Array([], signature="v"), dbus.Array([], signature="v"))[1][-1]
if rc != 0 or line.call("Get_Attribute", "POZN")[1][9] != CZECH:
    fail("attribute text")

# Errors: wrong types, stale objects, another client's paths.
expect_error("0x80020005", lambda: dwg.call("Draw_Line", "no point", point(0, 0, 0), dbus.Int16(1)))
expect_error("0x8002000a", lambda: line.call("Set_Colour", dbus.Int32(100000)))
dwg.call("Delete_Entity", drawn[1])
stale = Obj(dwg.call("Get_Entity", drawn[2])[1][0])
dwg.call("Delete_Entity", drawn[2])
expect_error("0x80040008", lambda: stale.call("Get_GeomData"))
expect_error("0x80040008", lambda: Obj("/obj/999999").call("Get_GeomData"))

pump(lambda: len([e for e in events if e[0] == "OnEntityDeleted"]) >= 2)
created = [e[1][0] for e in events if e[0] == "OnEntityCreated"]
deleted = [e[1][0] for e in events if e[0] == "OnEntityDeleted"]
if created[:3] != drawn or deleted != drawn[1:]:
    fail("events %s" % events)
print("OK", len(events), "events", flush=True)
