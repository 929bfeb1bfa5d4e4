#!/usr/bin/python3
# An outside client of the 2D editor over the session bus: makes
# Edit2D.Edit2DMain and Edit2D.ZiZode2D, asks the version test, reads the
# colour names and runs the move command of the bridge.
# Usage: edit2d_client.py SERVICE
import sys

import dbus

bus = dbus.SessionBus()
SVC = sys.argv[1]
root = dbus.Interface(bus.get_object(SVC, "/"), "org.archdesk.Velmar32.Server")


class Obj:
    def __init__(self, path):
        self.iface = dbus.Interface(bus.get_object(SVC, str(path)), "org.archdesk.Velmar32.Dispatch")

    def call(self, name, *args):
        dispid = int(self.iface.GetIDsOfNames([name])[0])
        result, outs = self.iface.Invoke(dispid, "method", dbus.Array(list(args), signature="v"))
        return result, list(outs)


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


main = Obj(root.CreateObject("Edit2D.Edit2DMain"))
result, _ = main.call("e2D_MayIRun", dbus.Int16(0), dbus.Int16(1), "")
if int(result) != 1:
    fail("e2D_MayIRun(0, 1) gave %s" % result)
result, _ = main.call("e2D_MayIRun", dbus.Int16(0), dbus.Int16(0), "")
if int(result) != 0:
    fail("e2D_MayIRun(0, 0) gave %s" % result)
_, outs = main.call("e2D_strAddClrName", "", dbus.Int16(16))
if str(outs[0]) != "":
    fail("colour 16 has a name: %r" % outs[0])

zz = Obj(root.CreateObject("Edit2D.ZiZode2D"))
_, outs = zz.call("bt2D_StartMove", dbus.Int16(0), dbus.Int16(0), dbus.Int16(0))
if len(outs) != 3 or int(outs[2]) != 0:
    fail("bt2D_StartMove gave %r" % outs)
zz.call("bt2D_CancelMove")
print("OK")
