#!/usr/bin/env python3
"""Writes the authored buildings from the descriptions in this folder.

The JSON files are the game's data; these scripts are how we keep their many numbers consistent.
The shipped buildings go to content/buildings/, the downloadable ones to tools/services/worlds/
(which the local services serve as worlds/<name>.json). Run from anywhere after changing a building:

    python3 tools/content/make_buildings.py           # writes every file
    python3 tools/content/make_buildings.py --check   # writes nothing; fails when a file differs

Before writing, every building is checked for what the model checker cannot see: each part's
prerequisites come before it (so the parts in file order are a playable order, which the scenario
tests play), each locked part lies in a tab after the one that releases it, and no part is so thin
that its tray card shows only a line. The output is deterministic: the same descriptions always
give the same bytes.
"""
import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # the descriptions are imported; leave no cache in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kit import *  # noqa: E402,F401,F403
import market_town  # noqa: E402
import seaside_town  # noqa: E402
import starter_homes  # noqa: E402

# Faces of two boxes that lie in one plane and look the same way fight over the depth and flicker.
# Pieces that meet are therefore kept a little apart: the townhouse's floors stop 2 cm short of the
# outer faces of the walls standing on them, the annex's side walls 2 cm below its front and back
# walls, and the kiosk's back wall and counter top 2 cm inside (and the wall 2 cm below) its side walls.
FLOOR_DEPTH = 3.56


def cottage():
    walls = [
        part("Floor", [0, 0.25, 0], [box([0, 0, 0], [4.6, 0.1, 4.0], WOOD)], 1, "N", targets=[2, 3, 4, 5]),
        part("Wall_Back", [0, 1.55, -1.9], [box([0, 0, 0], [4.4, 2.5, 0.2], CREAM)], 2, targets=[9]),
        part("Wall_Left", [-2.1, 1.55, 0], [box([0, 0, 0], [0.2, 2.5, 3.6], CREAM)], 3, targets=[7, 9]),
        part("Wall_Right", [2.1, 1.55, 0], [box([0, 0, 0], [0.2, 2.5, 3.6], CREAM)], 4, targets=[8, 9]),
        part("Wall_Front", [0, 1.55, 1.9],
             [box([-1.35, 0, 0], [1.7, 2.5, 0.2], CREAM), box([1.35, 0, 0], [1.7, 2.5, 0.2], CREAM),
              box([0, 0.85, 0], [1.0, 0.8, 0.2], CREAM)], 5, "S", targets=[6, 9]),
        part("Door", [0, 1.05, 1.96], [box([0, 0, 0], [0.95, 1.5, 0.1], DARK_WOOD), box([0.3, 0, 0.07], [0.1, 0.1, 0.06], "#E0B84C")],
             6, "S", masks=[spot("Door_Spot", [0, 1.05, 1.92], [0.95, 1.5, 0.02])]),
        window("Window_Left", [-2.2, 1.7, 0], 7, True, masks=[spot("Window_Left_Spot", [-2.22, 1.7, 0], [0.02, 0.9, 1.0])]),
        window("Window_Right", [2.2, 1.7, 0], 8, True, oppositeDirection=True),
        part("Roof", [0, 3.55, 0], [mesh("wedge", [0, 0, 0], [4.9, 1.6, 4.5], TERRACOTTA)], 9, targets=[10]),
        part("Chimney", [1.2, 4.0, -0.9], [box([0, 0, 0], [0.5, 1.2, 0.5], BRICK), box([0, 0.65, 0], [0.6, 0.1, 0.6], STONE)],
             10, allDirection=True),
    ]
    return {
        "name": "Cottage",
        "seed": "cottage",
        "sizeBox": 1.0,
        "completeDirection": "S",
        "cameraSize": 7.5,
        "cameraTarget": [0, 1.2, 0],
        "ground": [node("Lawn", [0, -0.05, 0], [box([0, 0, 0], [9, 0.1, 8], GRASS)]),
                   node("Lantern", [1.2, 0.6, 2.6], [box([0, 0, 0], [0.08, 1.2, 0.08], DARK_WOOD),
                                                    box([0, 0.65, 0], [0.25, 0.3, 0.25], WARM, lit=WARM)])],
        "sections": [{
            "name": "Cottage",
            "size": 1.0,
            "scenery": [node("Foundation", [0, 0.1, 0], [box([0, 0, 0], [5.0, 0.2, 4.4], STONE)], tag="Assembly")],
            "parts": walls,
        }],
    }


def townhouse():
    garden = [
        part("Path", [0, 0.06, 3.2], [box([0, 0, 0], [1.2, 0.04, 2.4], STONE)], 101, "N", allDirection=True),
        part("Fence_Left", [-2.6, 0.45, 4.2], [box([0, 0, 0], [2.8, 0.1, 0.08], WHITE), box([0, -0.2, 0], [2.8, 0.1, 0.08], WHITE),
                                               box([-1.3, -0.1, 0], [0.12, 0.7, 0.12], WHITE), box([1.3, -0.1, 0], [0.12, 0.7, 0.12], WHITE)],
             102, oppositeDirection=True),
        part("Fence_Right", [2.6, 0.45, 4.2], [box([0, 0, 0], [2.8, 0.1, 0.08], WHITE), box([0, -0.2, 0], [2.8, 0.1, 0.08], WHITE),
                                               box([-1.3, -0.1, 0], [0.12, 0.7, 0.12], WHITE), box([1.3, -0.1, 0], [0.12, 0.7, 0.12], WHITE)],
             103, oppositeDirection=True, customDir=[{"iD": 102, "direction": "S"}]),
        part("Tree_Trunk", [-3.2, 0.8, 1.5], [mesh("cylinder", [0, 0, 0], [0.35, 1.6, 0.35], TRUNK)], 104, allDirection=True,
             targets=[105]),
        part("Tree_Crown", [-3.2, 2.3, 1.5], [mesh("cone", [0, 0, 0], [1.6, 2.0, 1.6], LEAF)], 105, allDirection=True),
        part("Bench", [2.8, 0.3, 1.8], [box([0, 0, 0], [1.4, 0.1, 0.45], WOOD), box([0, 0.35, -0.2], [1.4, 0.4, 0.08], WOOD),
                                        box([-0.6, -0.15, 0], [0.1, 0.3, 0.4], DARK_WOOD), box([0.6, -0.15, 0], [0.1, 0.3, 0.4], DARK_WOOD)],
             106),
        part("Lamp_Post", [1.0, 1.0, 3.8], [mesh("cylinder", [0, 0, 0], [0.1, 2.0, 0.1], SLATE),
                                            box([0, 1.1, 0], [0.3, 0.35, 0.3], WARM, lit=WARM)], 107, allDirection=True),
        part("Flower_Bed", [-1.6, 0.15, 2.6], [box([0, 0, 0], [1.4, 0.3, 0.6], DARK_WOOD), box([0, 0.2, 0], [1.2, 0.15, 0.45], PINK)],
             108),
    ]
    annex = [
        part("Annex_Floor", [0, 0.2, 0], [box([0, 0, 0], [2.6, 0.1, 2.6], WOOD)], 201, "N", targets=[202, 203, 204, 205]),
        part("Annex_Wall_Back", [0, 1.2, -1.2], [box([0, 0, 0], [2.6, 1.9, 0.18], SAGE)], 202, targets=[209]),
        part("Annex_Wall_Left", [-1.2, 1.19, 0], [box([0, 0, 0], [0.18, 1.88, 2.4], SAGE)], 203, targets=[209]),
        part("Annex_Wall_Right", [1.2, 1.19, 0], [box([0, 0, 0], [0.18, 1.88, 2.4], SAGE)], 204, targets=[209]),
        part("Annex_Wall_Front", [0, 1.2, 1.2], [box([-0.8, 0, 0], [1.0, 1.9, 0.18], SAGE), box([0.8, 0, 0], [1.0, 1.9, 0.18], SAGE),
                                                 box([0, 0.65, 0], [0.6, 0.6, 0.18], SAGE)], 205, "S", targets=[206, 209]),
        part("Annex_Door", [0, 0.85, 1.25], [box([0, 0, 0], [0.6, 1.2, 0.08], DARK_WOOD)], 206, "S",
             masks=[spot("Annex_Door_Spot", [0, 0.85, 1.22], [0.6, 1.2, 0.02])]),
        window("Annex_Window", [-1.28, 1.3, 0], 207, True, defaultLock=True),
        part("Annex_Planter", [1.6, 0.3, 0.6], [box([0, 0, 0], [0.4, 0.4, 1.2], DARK_WOOD), box([0, 0.25, 0], [0.35, 0.15, 1.1], LEAF)], 208),
        part("Annex_Roof", [0, 2.55, 0], [mesh("wedge", [0, 0, 0], [3.0, 1.0, 2.9], SLATE)], 209),
    ]
    house = [
        part("Ground_Floor", [0, 0.2, 0], [box([0, 0, 0], [4.6, 0.12, FLOOR_DEPTH], WOOD)], 301, "N", targets=[302, 303, 304, 305]),
        part("Wall_Back", [0, 1.4, -1.7], [box([0, 0, 0], [4.4, 2.3, 0.2], PINK)], 302, targets=[306]),
        part("Wall_Left", [-2.1, 1.4, 0], [box([0, 0, 0], [0.2, 2.3, 3.2], PINK)], 303, targets=[306]),
        part("Wall_Right", [2.1, 1.4, 0], [box([0, 0, 0], [0.2, 2.3, 3.2], PINK)], 304, targets=[306, 310]),
        part("Wall_Front", [0, 1.4, 1.7], [box([-1.4, 0, 0], [1.6, 2.3, 0.2], PINK), box([1.4, 0, 0], [1.6, 2.3, 0.2], PINK),
                                           box([0, 0.75, 0], [1.2, 0.8, 0.2], PINK)], 305, "S", targets=[306, 309, 311]),
        part("Upper_Floor", [0, 2.6, 0], [box([0, 0, 0], [4.6, 0.14, FLOOR_DEPTH], WOOD)], 306, targets=[307]),
        part("Upper_Walls", [0, 3.6, 0], [box([0, 0, -1.7], [4.4, 1.9, 0.2], SKY), box([0, 0, 1.7], [4.4, 1.9, 0.2], SKY),
                                          box([-2.1, 0, 0], [0.2, 1.9, 3.2], SKY), box([2.1, 0, 0], [0.2, 1.9, 3.2], SKY)],
             307, oppositeDirection=True, targets=[308, 312, 313]),
        part("Roof", [0, 5.35, 0], [mesh("wedge", [0, 0, 0], [5.0, 1.7, 4.2], TERRACOTTA)], 308, targets=[310]),
        part("Front_Door", [0, 0.95, 1.76], [box([0, 0, 0], [1.1, 1.5, 0.1], DARK_WOOD), box([0.35, 0, 0.07], [0.1, 0.1, 0.06], "#E0B84C")],
             309, "S", defaultLock=True, masks=[spot("Front_Door_Spot", [0, 0.95, 1.72], [1.1, 1.5, 0.02])]),
        part("Chimney", [1.4, 5.8, -0.8], [box([0, 0, 0], [0.5, 1.4, 0.5], BRICK)], 310, allDirection=True),
        window("Window_Side", [2.2, 1.5, 0], 311, True, customDir=[{"iD": 312, "direction": "W"}]),
        window("Window_Upper_Front", [0, 3.6, 1.82], 312, False, "S"),
        part("Balcony", [0, 2.75, 2.25], [box([0, 0, 0], [2.0, 0.1, 0.9], WOOD), box([0, 0.35, 0.42], [2.0, 0.08, 0.06], WHITE)], 313),
    ]
    return {
        "name": "Townhouse",
        "seed": "townhouse",
        "sizeBox": 1.2,
        "completeDirection": "S",
        "cameraSize": 11.0,
        "cameraTarget": [-0.8, -0.6, 0.4],
        "ground": [node("Lawn", [0, -0.05, 0], [box([0, 0, 0], [14, 0.1, 11], GRASS)])],
        "sections": [
            {"name": "Garden", "size": 1.0, "position": [0, 0, 0],
             "scenery": [node("Garden_Ground", [0, 0.02, 2.6], [box([0, 0, 0], [8, 0.04, 3.4], "#B7D69A")], tag="Assembly")],
             "parts": garden},
            {"name": "Annex", "size": 1.0, "position": [-4.0, 0, -0.6],
             "scenery": [node("Annex_Base", [0, 0.07, 0], [box([0, 0, 0], [2.9, 0.14, 2.9], STONE)], tag="Assembly")],
             "parts": annex},
            {"name": "House", "size": 1.0, "position": [0.8, 0, -0.8],
             "scenery": [node("House_Base", [0, 0.07, 0], [box([0, 0, 0], [5.0, 0.14, 4.0], STONE)], tag="Assembly")],
             "parts": house},
        ],
    }


def tutorial():
    return {
        "name": "Tutorial",
        "seed": "tutorial",
        "sizeBox": 1.0,
        "completeDirection": "S",
        "cameraSize": 5.5,
        "cameraTarget": [0, -0.1, 0],
        "ground": [node("Lawn", [0, -0.05, 0], [box([0, 0, 0], [8, 0.1, 7], GRASS)])],
        "sections": [{
            "name": "Kiosk",
            "size": 1.0,
            "scenery": [node("Kiosk_Base", [0, 0.1, 0], [box([0, 0, 0], [3.2, 0.2, 3.2], STONE)], tag="Assembly")],
            "parts": [
                part("Counter", [0, 0.75, 1.0], [box([0, 0, 0], [2.6, 1.1, 0.8], SAND), box([0, 0.6, 0.05], [2.76, 0.1, 0.95], WOOD)],
                     1, "S", masks=[spot("Counter_Spot", [0, 0.22, 1.0], [2.6, 0.04, 0.8])]),
                part("Back_Wall", [0, 1.39, -1.3], [box([0, 0, 0], [2.76, 2.38, 0.2], CREAM),
                                                     box([0, 0.31, 0.11], [1.2, 0.8, 0.04], WHITE),
                                                     box([0, 0.31, 0.13], [1.0, 0.6, 0.04], GLASS, lit=WARM)], 2, "N"),
                part("Side_Walls", [0, 1.4, -0.2], [box([-1.3, 0, 0], [0.2, 2.4, 2.2], CREAM), box([1.3, 0, 0], [0.2, 2.4, 2.2], CREAM)],
                     3, "N", oppositeDirection=True),
                part("Awning", [0, 2.75, 0.4], [mesh("wedge", [0, 0, 0], [3.2, 0.6, 3.6], TERRACOTTA),
                                                box([0, -0.45, 1.2], [0.3, 0.2, 0.3], WARM, lit=WARM)], 4, "S"),
            ],
        }],
    }


def harbour_map():
    """The big map: a small harbour town seen from above, one piece of the map a part."""
    sea = "#7FB2CF"
    pieces = [
        part("Quay", [0, 0.15, 2.6], [box([0, 0, 0], [10.0, 0.3, 1.4], STONE)], 201, allDirection=True,
             targets=[202, 203]),
        part("Pier", [3.6, 0.2, 4.6], [box([0, 0, 0], [1.0, 0.2, 2.6], WOOD)], 202, allDirection=True, targets=[209]),
        part("Lighthouse", [-4.0, 1.6, 4.2], [mesh("cylinder", [0, 0, 0], [0.9, 3.2, 0.9], WHITE),
                                              mesh("cone", [0, 1.9, 0], [1.1, 0.7, 1.1], TERRACOTTA, lit=WARM)],
             203, allDirection=True),
        part("Market", [-1.6, 0.9, -0.6], [box([0, 0, 0], [2.6, 1.5, 2.0], PINK),
                                           mesh("wedge", [0, 1.05, 0], [2.8, 0.6, 2.2], SLATE)], 204, allDirection=True),
        part("Inn", [2.2, 1.1, -1.0], [box([0, 0, 0], [2.6, 1.9, 2.2], CREAM),
                                       box([0, 0.1, 1.11], [0.6, 0.5, 0.02], GLASS, lit=WARM),
                                       mesh("wedge", [0, 1.25, 0], [2.8, 0.6, 2.4], TERRACOTTA)], 205,
             allDirection=True),
        part("Chapel", [-3.8, 1.2, -2.8], [box([0, 0, 0], [1.8, 2.1, 2.4], STONE),
                                           mesh("wedge", [0, 1.35, 0], [2.0, 0.6, 2.6], SLATE)], 206, allDirection=True),
        part("Park", [0.6, 0.08, 1.0], [box([0, 0, 0], [2.2, 0.06, 1.2], LEAF),
                                        mesh("cone", [-0.6, 0.5, 0], [0.5, 0.9, 0.5], MOSS),
                                        mesh("cone", [0.6, 0.5, 0], [0.5, 0.9, 0.5], MOSS)], 207, allDirection=True),
        part("Houses", [3.0, 0.8, -3.6], [box([0, 0, 0], [3.2, 1.4, 1.4], SKY),
                                          mesh("wedge", [0, 0.95, 0], [3.4, 0.5, 1.6], TERRACOTTA)], 208,
             allDirection=True),
        part("Boat", [2.2, 0.25, 5.4], [box([0, 0, 0], [1.4, 0.4, 0.7], DARK_WOOD),
                                        box([0, 0.6, 0], [0.06, 1.0, 0.06], WOOD)], 209, allDirection=True),
    ]
    return {
        "name": "Harbour Map",
        "seed": "harbour_map",
        "sizeBox": 1.0,
        "completeDirection": "S",
        "cameraSize": 8.5,
        "cameraTarget": [0, 0.4, 0.6],
        "ground": [node("Sea", [0, -0.15, 2.0], [box([0, 0, 0], [16, 0.1, 14], sea)])],
        "sections": [{
            "name": "Harbour",
            "size": 0.6,
            "scenery": [node("Island", [0, 0.0, -1.2], [box([0, 0, 0], [11, 0.2, 7.6], GRASS)], tag="Assembly")],
            "parts": pieces,
        }],
    }


ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHIPPED = os.path.join(ROOT, "content", "buildings")
DOWNLOADABLE = os.path.join(ROOT, "tools", "services", "worlds")

# File name (without .json), folder, description. Shipped first, in the catalogue's order.
BUILDINGS = [
    ("tutorial", SHIPPED, tutorial),
    ("cottage", SHIPPED, cottage),
    ("garden_cottage", SHIPPED, starter_homes.garden_cottage),
    ("corner_townhouse", SHIPPED, starter_homes.corner_townhouse),
    ("townhouse", SHIPPED, townhouse),
    ("harbour_house", SHIPPED, starter_homes.harbour_house),
    ("windmill", SHIPPED, market_town.windmill),
    ("bakery", SHIPPED, market_town.bakery),
    ("clock_tower", SHIPPED, market_town.clock_tower),
    ("chapel", SHIPPED, market_town.chapel),
    ("market_square", SHIPPED, market_town.market_square),
    ("town_hall", SHIPPED, market_town.town_hall),
    ("harbour_warehouse", SHIPPED, seaside_town.harbour_warehouse),
    ("lighthouse", DOWNLOADABLE, seaside_town.lighthouse),
    ("observatory", DOWNLOADABLE, seaside_town.observatory),
    ("harbour-map", SHIPPED, harbour_map),
]

# A card shows a part scaled to fit: a part whose second-longest side is below this share of its
# longest reads as a line.
THINNEST_SHARE = 0.1


def _rotate(v, rot):
    """Turns v by Euler degrees (pitch about x, yaw about y, roll about z; roll first, yaw last)."""
    x, y, z = v
    p, w, r = (math.radians(a) for a in rot)
    x, y = x * math.cos(r) - y * math.sin(r), x * math.sin(r) + y * math.cos(r)
    y, z = y * math.cos(p) - z * math.sin(p), y * math.sin(p) + z * math.cos(p)
    x, z = x * math.cos(w) + z * math.sin(w), -x * math.sin(w) + z * math.cos(w)
    return [x, y, z]


def _extent(node):
    """The part's size along x, y and z, from the corners of its meshes."""
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for m in node.get("meshes", []):
        for corner in range(8):
            c = [(0.5 if corner >> k & 1 else -0.5) * m["scale"][k] for k in range(3)]
            c = _rotate(c, m.get("rotation", [0, 0, 0]))
            c = _rotate([c[k] + m["position"][k] for k in range(3)], node.get("rotation", [0, 0, 0]))
            for k in range(3):
                lo[k], hi[k] = min(lo[k], c[k]), max(hi[k], c[k])
    return [hi[k] - lo[k] for k in range(3)]


def problems_of(name, model):
    """What would make the building unplayable in file order or unreadable in the tray."""
    found = []
    tab_of, order = {}, {}
    for tab, s in enumerate(model["sections"]):
        for p in s["parts"]:
            iD = p["id"]["iD"]
            if iD in tab_of:
                found.append("%s: part %s: iD %d is used twice" % (name, p["name"], iD))
            tab_of[iD], order[iD] = tab, len(order)
    locked = 0
    for tab, s in enumerate(model["sections"]):
        for p in s["parts"]:
            ident = p["id"]
            for t in ident.get("targets", []):
                if t not in order:
                    found.append("%s: part %s unlocks no part %d" % (name, p["name"], t))
                elif order[t] < order[ident["iD"]]:
                    found.append("%s: part %s unlocks part %d, which comes before it" % (name, p["name"], t))
            if ident.get("defaultLock"):
                locked += 1
                if tab < locked:
                    found.append("%s: part %s is locked number %d but lies in tab %d" % (name, p["name"], locked, tab + 1))
            e = sorted(_extent(p), reverse=True)
            if not p.get("meshes") or e[1] < THINNEST_SHARE * e[0]:
                found.append("%s: part %s is too thin to read in its card (%.2f x %.2f x %.2f)" % (name, p["name"], *e))
    return found


RULES = (("drawn", lambda i: i.get("direction", "None") == "None" and not i.get("allDirection")), ("opposite", lambda i: i.get("oppositeDirection")),
         ("all", lambda i: i.get("allDirection")), ("customDir", lambda i: i.get("customDir")),
         ("prerequisites", lambda i: i.get("targets")), ("locked", lambda i: i.get("defaultLock")),
         ("water", lambda i: i.get("water")))


def table_row(name, model):
    """One line of the building table: parts, sections and how many parts use each rule."""
    ids = [p["id"] for s in model["sections"] for p in s["parts"]]
    rules = ", ".join("%s %d" % (rule, n) for rule, n in ((r, sum(1 for i in ids if test(i))) for r, test in RULES) if n)
    return "| %s | %d | %d | %s |" % (name, len(ids), len(model["sections"]), rules)


def render(model):
    return json.dumps(model, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a file is not what it would be")
    parser.add_argument("--table", action="store_true", help="write nothing; print a table of the buildings' parts and rules")
    args = parser.parse_args()
    if args.table:
        print("| Building | Parts | Sections | Parts using each rule |\n|---|---|---|---|")
        for name, _, build in BUILDINGS:
            print(table_row(name, build()))
        return 0
    problems, stale, outputs = [], [], []
    for name, folder, build in BUILDINGS:
        model = build()
        problems += problems_of(name, model)
        outputs.append((os.path.join(folder, name + ".json"), render(model)))
    for path, text in outputs:
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        elif not problems:  # a building with a problem writes no file at all
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for p in problems:
        print(p, file=sys.stderr)
    for path in stale:
        print("%s: differs from what tools/content/make_buildings.py writes; run it" % os.path.relpath(path, ROOT),
              file=sys.stderr)
    return 1 if problems or stale else 0


if __name__ == "__main__":
    sys.exit(main())
