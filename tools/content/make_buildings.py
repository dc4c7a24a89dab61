#!/usr/bin/env python3
"""Writes the authored buildings under content/buildings/ from the descriptions below.

The JSON files are the game's data; this script is how we keep their many numbers consistent.
Run it from the repository root after changing a building: python3 tools/content/make_buildings.py
"""
import json
import os

CREAM, SAND, SAGE, PINK, SKY = "#F3E3C3", "#E8D3A9", "#B9C9A7", "#E6BDB5", "#B9D3E3"
TERRACOTTA, SLATE, MOSS = "#C8664B", "#6D7A8C", "#7E8F5A"
WOOD, DARK_WOOD, WHITE, GLASS, WARM = "#B98B5E", "#8B5A3C", "#FFFFFF", "#9FB4C7", "#FFD36E"
STONE, GRASS, BRICK, LEAF, TRUNK = "#C9C2B5", "#A8C98A", "#A0523D", "#6FA35A", "#7A5233"

# Faces of two boxes that lie in one plane and look the same way fight over the depth and flicker.
# Pieces that meet are therefore kept a little apart: the townhouse's floors stop 2 cm short of the
# outer faces of the walls standing on them, the annex's side walls 2 cm below its front and back
# walls, and the kiosk's back wall and counter top 2 cm inside (and the wall 2 cm below) its side walls.
FLOOR_DEPTH = 3.56


def mesh(shape, pos, scale, color, rot=None, lit=None):
    m = {"shape": shape, "position": pos, "scale": scale, "color": color}
    if rot:
        m["rotation"] = rot
    if lit:
        m["lit"] = lit
    return m


def box(pos, scale, color, **kw):
    return mesh("box", pos, scale, color, **kw)


def node(name, pos, meshes, tag=None, rot=None):
    n = {"name": name, "position": pos, "meshes": meshes}
    if tag:
        n["tag"] = tag
    if rot:
        n["rotation"] = rot
    return n


def part(name, pos, meshes, iD, direction=None, masks=None, rot=None, **flags):
    p = node(name, pos, meshes, rot=rot)
    ident = {"iD": iD}
    if direction:
        ident["direction"] = direction
    ident.update(flags)
    p["id"] = ident
    if masks:
        p["masks"] = masks
    return p


def spot(name, pos, scale):
    """A grey placeholder slab marking an empty spot."""
    return node(name, pos, [box([0, 0, 0], scale, "#C4CAD4")])


def window(name, pos, iD, facing_x, direction=None, **flags):
    """A window in a wall that runs along z (facing_x) or along x."""
    if facing_x:
        frame, glass = [0.12, 0.9, 1.0], [0.14, 0.7, 0.8]
    else:
        frame, glass = [1.0, 0.9, 0.12], [0.8, 0.7, 0.14]
    return part(name, pos, [box([0, 0, 0], frame, WHITE), box([0, 0, 0], glass, GLASS, lit=WARM)], iD, direction,
                **flags)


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


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "buildings")
    for name, build in (("cottage", cottage), ("townhouse", townhouse), ("tutorial", tutorial),
                        ("harbour-map", harbour_map)):
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(build(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
