# A python client of the drawing program's session-bus bridge: objects of
# the automation classes by their paths, their members called by name as a
# late-bound client calls them.
#
#   import velmar32
#   dwg = velmar32.create("QxDrawing")
#   _, outs = dwg.call("Draw_Line", velmar32.point(0, 0, 0), velmar32.point(0, 100, 0), dbus.Int16(3))
import dbus
import dbus.mainloop.glib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
SVC = "org.archdesk.Velmar32"
root = dbus.Interface(bus.get_object(SVC, "/"), "org.archdesk.Velmar32.Server")
made = []


class Obj:
    def __init__(self, path):
        self.path = str(path)
        self.iface = dbus.Interface(bus.get_object(SVC, self.path), "org.archdesk.Velmar32.Dispatch")
        self.ids = {}

    def call(self, name, *args, kind="method"):
        if name not in self.ids:
            self.ids[name] = int(self.iface.GetIDsOfNames([name])[0])
        result, outs = self.iface.Invoke(self.ids[name], kind, dbus.Array(list(args), signature="v"))
        return result, list(outs)

    def get(self, name, *args):
        return self.call(name, *args, kind="get")[0]

    def put(self, name, *args):
        self.call(name, *args, kind="put")

    def release(self):
        self.iface.Release()


def create(cls):
    """A new object of the class "Velmar32.<cls>"; kept in `made`."""
    o = Obj(root.CreateObject("Velmar32." + cls))
    made.append(o)
    return o


def point(x, y, z=0.0):
    """A new point object's path, for members that take a point."""
    p = create("QxPoint")
    for n, v in (("x", x), ("y", y), ("z", z)):
        p.put(n, dbus.Double(v))
    return dbus.ObjectPath(p.path)


def on_events(handler):
    """handler(name, args) for every event the advised server object sends."""
    bus.add_signal_receiver(lambda *a, **kw: handler(str(kw["member"]), [str(x) for x in a]),
                            dbus_interface="org.archdesk.Velmar32.Events", member_keyword="member")
