#!/usr/bin/python3
# Writes the stair plan outlines the chooser's tests preview (python3-ezdxf):
# a straight flight of 400 x 100 with its steps, and a quarter-turn L.
import os
import ezdxf

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Standard", "KENNGOTT", "Dxf")

def plan(name, outline, steps):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d(outline, close=True)
    for a, b in steps:
        msp.add_line(a, b)
    doc.saveas(os.path.join(here, name + ".dxf"))

plan("Gerade01", [(0, 0), (400, 0), (400, 300), (0, 300)],
     [((x, 0), (x, 100)) for x in range(25, 400, 25)])
plan("Viertel01", [(0, 0), (300, 0), (300, 300), (200, 300), (200, 100), (0, 100)],
     [((x, 0), (x, 100)) for x in range(25, 200, 25)] + [((200, y), (300, y)) for y in range(125, 300, 25)])
