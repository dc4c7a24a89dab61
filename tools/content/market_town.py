"""The second age, a market town: the windmill, the bakery, the clock tower (a race), the chapel,
the market square (the big map) and the town hall."""

from kit import *  # noqa: F401,F403


def windmill():
    """A round stone mill stepping in towards its cap, four sails on the front."""
    yard = [
        part("Fence_West", [-2.8, 0.45, 2.6], [box([0, 0, 0], [2.4, 0.1, 0.1], WHITE), box([0, -0.25, 0], [2.4, 0.1, 0.1], WHITE),
                                                box([-1.1, -0.1, 0], [0.14, 0.8, 0.14], WHITE), box([1.1, -0.1, 0], [0.14, 0.8, 0.14], WHITE)],
             101, oppositeDirection=True),
        part("Fence_East", [2.8, 0.45, 2.6], [box([0, 0, 0], [2.4, 0.1, 0.1], WHITE), box([0, -0.25, 0], [2.4, 0.1, 0.1], WHITE),
                                               box([-1.1, -0.1, 0], [0.14, 0.8, 0.14], WHITE), box([1.1, -0.1, 0], [0.14, 0.8, 0.14], WHITE)],
             102, oppositeDirection=True, customDir=[{"iD": 101, "direction": "S"}]),
        part("Flour_Sacks", [-2.2, 0.3, 1.2], [box([0, 0, 0], [0.6, 0.6, 0.45], CANVAS), box([0.55, -0.05, 0.1], [0.5, 0.5, 0.4], CANVAS),
                                                box([0.25, 0.45, 0.05], [0.5, 0.4, 0.4], CANVAS)], 103),
        part("Hay_Cart", [2.3, 0.55, 1.2], [box([0, 0.1, 0], [1.6, 0.5, 0.9], WOOD), box([0, 0.55, 0], [1.4, 0.5, 0.8], "#E8C66A"),
                                             cyl([-0.5, -0.25, 0.5], [0.6, 0.1, 0.6], DARK_WOOD, rot=[90, 0, 0]),
                                             cyl([0.5, -0.25, 0.5], [0.6, 0.1, 0.6], DARK_WOOD, rot=[90, 0, 0])], 104),
        lamp("Yard_Lamp", [-1.0, 1.0, 2.4], 105),
        part("Hay_Bale", [3.4, 0.4, -0.6], [cyl([0, 0, 0], [0.8, 1.0, 0.8], "#E8C66A", rot=[0, 0, 90])], 106, allDirection=True),
    ]
    mill = [
        part("Mill_Base", [0, 0.3, 0], [cyl([0, 0, 0], [3.2, 0.4, 3.2], STONE)], 201, "N", allDirection=True, targets=[202]),
        part("Tower_Lower", [0, 1.5, 0], [cyl([0, 0, 0], [2.6, 2.0, 2.6], CREAM)], 202, allDirection=True, targets=[203, 205, 206]),
        part("Tower_Middle", [0, 3.3, 0], [cyl([0, 0, 0], [2.2, 1.6, 2.2], CREAM)], 203, allDirection=True, targets=[204, 207, 208]),
        part("Tower_Upper", [0, 4.8, 0], [cyl([0, 0, 0], [1.8, 1.4, 1.8], CREAM)], 204, allDirection=True, targets=[209]),
        door("Mill_Door", [0, 1.2, 1.3], 205, 0.8, 1.3, direction="S"),
        tall_window("Window_Side", [1.3, 1.8, 0], 206, True, 0.5, 0.8, oppositeDirection=True),
        tall_window("Window_Middle", [0, 3.4, 1.12], 207, False, 0.5, 0.8, direction="S"),
        part("Gallery", [0, 2.55, 0], [cyl([0, 0, 0], [3.0, 0.14, 3.0], WOOD), cyl([0, 0.3, 0], [3.0, 0.08, 3.0], DARK_WOOD)], 208,
             allDirection=True),
        part("Cap", [0, 6.1, 0], [cone([0, 0, 0], [2.2, 1.4, 2.2], TERRACOTTA)], 209, targets=[210]),
        part("Hub", [0, 5.3, 1.3], [cyl([0, 0, 0], [0.5, 0.5, 0.5], DARK_WOOD, rot=[90, 0, 0])], 210, "S", targets=[211, 212, 213, 214]),
        part("Sail_Top", [0, 6.95, 1.6], [box([0, 0, 0], [0.8, 3.2, 0.08], CANVAS), box([0, 0, 0.05], [0.12, 3.3, 0.1], WOOD)], 211, "S"),
        part("Sail_Bottom", [0, 3.65, 1.6], [box([0, 0, 0], [0.8, 3.2, 0.08], CANVAS), box([0, 0, 0.05], [0.12, 3.3, 0.1], WOOD)], 212,
             "S", customDir=[{"iD": 211, "direction": "S"}]),
        part("Sail_Left", [-1.65, 5.3, 1.62], [box([0, 0, 0], [3.2, 0.8, 0.08], CANVAS), box([0, 0, 0.05], [3.3, 0.12, 0.1], WOOD)], 213, "S"),
        part("Sail_Right", [1.65, 5.3, 1.62], [box([0, 0, 0], [3.2, 0.8, 0.08], CANVAS), box([0, 0, 0.05], [3.3, 0.12, 0.1], WOOD)], 214,
             "S", customDir=[{"iD": 213, "direction": "S"}]),
    ]
    return building("Windmill", "windmill", [
        section("Yard", yard, [0, 0, 0.4], [base("Yard_Ground", [0, 0.02, 1.6], [8.0, 0.04, 2.8], LAWN)]),
        section("Mill", mill, [0, 0, -1.2], []),
    ], [node("Meadow", [0, -0.05, 0], [box([0, 0, 0], [11, 0.1, 9], GRASS)])], 10.0, [0, 2.8, 0])


def bakery():
    """A two-storey bakery with a striped awning, a loaf on its sign and a brick oven at its side."""
    terrace = [
        part("Table_1", [-2.2, 0.45, 2.8], [cyl([0, 0.3, 0], [0.9, 0.08, 0.9], WHITE), cyl([0, 0, 0], [0.14, 0.6, 0.14], IRON)], 101,
             allDirection=True, targets=[103]),
        part("Table_2", [2.2, 0.45, 2.8], [cyl([0, 0.3, 0], [0.9, 0.08, 0.9], WHITE), cyl([0, 0, 0], [0.14, 0.6, 0.14], IRON)], 102,
             allDirection=True, targets=[104]),
        part("Parasol_1", [-2.2, 1.6, 2.8], [cone([0, 0.55, 0], [1.8, 0.6, 1.8], CORAL), cyl([0, -0.1, 0], [0.1, 1.3, 0.1], WHITE)], 103,
             allDirection=True),
        part("Parasol_2", [2.2, 1.6, 2.8], [cone([0, 0.55, 0], [1.8, 0.6, 1.8], SKY), cyl([0, -0.1, 0], [0.1, 1.3, 0.1], WHITE)], 104,
             allDirection=True),
        part("Menu_Board", [-0.9, 0.5, 3.3], [box([0, 0, 0], [0.6, 0.9, 0.12], NAVY, rot=[-10, 0, 0]),
                                              box([0, 0.05, 0.07], [0.45, 0.6, 0.04], WHITE, rot=[-10, 0, 0])], 105, "S"),
        part("Bread_Cart", [0.9, 0.55, 3.1], [box([0, 0, 0], [1.2, 0.5, 0.6], WOOD), box([0, 0.35, 0], [1.0, 0.25, 0.45], "#D9A05B"),
                                              cyl([-0.4, -0.3, 0.32], [0.4, 0.08, 0.4], DARK_WOOD, rot=[90, 0, 0]),
                                              cyl([0.4, -0.3, 0.32], [0.4, 0.08, 0.4], DARK_WOOD, rot=[90, 0, 0])], 106, oppositeDirection=True),
        planter("Flower_Box", [0, 0.25, 3.9], 107),
        lamp("Street_Lamp", [3.4, 1.0, 3.4], 108),
    ]
    shop, nid, _ = walled_block("", 201, 5.0, 3.6, 2.4, CREAM, door_width=1.1, front_windows=1, side_windows=1, back_windows=2,
                                rules="mixed")
    _display(next(p for p in shop if p["name"] == "Window_Front_1"))
    stripes = [box([-2.1 + 0.6 * k, 0, 0], [0.6, 0.1, 1.2], CORAL if k % 2 == 0 else WHITE) for k in range(8)]
    upper = [
        part("Awning", [0, 2.5, 2.35], stripes, nid, "S", rot=[20, 0, 0]),
        part("Upper_Floor", [0, 2.75, 0], [box([0, 0, 0], [5.2, 0.14, 3.6], WOOD)], nid + 1, targets=[nid + 2]),
        part("Upper_Walls", [0, 3.75, 0], [box([0, 0, -1.7], [5.0, 1.8, 0.2], SAND), box([0, 0, 1.7], [5.0, 1.8, 0.2], SAND),
                                          box([-2.4, 0, 0], [0.2, 1.8, 3.18], SAND), box([2.4, 0, 0], [0.2, 1.8, 3.18], SAND)],
             nid + 2, oppositeDirection=True, targets=[nid + 3, nid + 4, nid + 5]),
        window("Upper_Window_1", [-1.3, 3.8, 1.8], nid + 3, False, "S"),
        window("Upper_Window_2", [1.3, 3.8, 1.8], nid + 4, False, "S", customDir=[{"iD": nid + 3, "direction": "S"}]),
        part("Roof", [0, 5.4, 0], [wedge([0, 0, 0], [5.5, 1.6, 4.1], TERRACOTTA)], nid + 5, targets=[nid + 6, nid + 7]),
        part("Bread_Sign", [0, 3.1, 2.15], [box([0, 0.35, -0.08], [0.1, 0.5, 0.1], IRON),
                                             cyl([0, 0, 0], [0.6, 1.3, 0.6], "#D9A05B", rot=[0, 0, 90]),
                                             box([0, 0.2, 0], [0.9, 0.1, 0.3], "#C28540")], nid + 6, "S", defaultLock=True),
        part("Oven", [3.1, 0.9, -1.1], [box([0, 0, 0], [1.2, 1.6, 1.2], BRICK), cyl([0, 0.8, 0], [1.1, 0.5, 1.1], BRICK),
                                         box([0.62, -0.2, 0], [0.06, 0.6, 0.7], "#FF9A3C", lit=WARM)], nid + 7, targets=[nid + 8]),
        part("Oven_Chimney", [3.1, 3.3, -1.3], [box([0, 0, 0], [0.5, 3.0, 0.5], BRICK), box([0, 1.55, 0], [0.62, 0.12, 0.62], STONE)],
             nid + 8, allDirection=True),
        lamp("Door_Lamp", [-0.9, 1.2, 1.95], nid + 9, height=0.6),
    ]
    return building("Bakery", "bakery", [
        section("Terrace", terrace, [0, 0, 0.4], [base("Terrace_Paving", [0, 0.02, 3.0], [8.0, 0.04, 2.4], PAVING)]),
        section("Bakery", shop + upper, [-0.3, 0, -0.8], [base("Bakery_Base", [0, 0.07, 0], [5.4, 0.14, 4.0])]),
    ], [node("Street", [0, -0.05, 0.6], [box([0, 0, 0], [12, 0.1, 10], GRASS)])], 10.0, [0, 2.0, 0.6])


def _display(pane):
    pane["name"] = "Shop_Window"
    pane["meshes"] = [box([0, 0, 0], [1.3, 1.1, 0.12], WHITE), box([0, 0, 0], [1.1, 0.9, 0.14], GLASS, lit=WARM)]
    return pane


def clock_tower():
    """A square tower on a little square, a glowing clock on every side and a spire on top."""
    square = [
        part("Fountain_Basin", [0, 0.25, 3.0], [cyl([0, 0, 0], [2.0, 0.5, 2.0], STONE), cyl([0, 0.22, 0], [1.7, 0.1, 1.7], WATER)], 101, "N",
             allDirection=True, targets=[102]),
        part("Fountain_Column", [0, 0.9, 3.0], [cyl([0, 0, 0], [0.35, 1.0, 0.35], STONE), cyl([0, 0.55, 0], [0.9, 0.2, 0.9], STONE)], 102,
             allDirection=True),
        bench("Bench_West", [-2.7, 0.35, 2.6], 103),
        bench("Bench_East", [2.7, 0.35, 2.6], 104, oppositeDirection=True, customDir=[{"iD": 103, "direction": "S"}]),
        lamp("Lamp_West", [-1.6, 1.0, 3.8], 105),
        lamp("Lamp_East", [1.6, 1.0, 3.8], 106),
        planter("Tub_West", [-3.2, 0.25, 1.2], 107),
        planter("Tub_East", [3.2, 0.25, 1.2], 108, flowers=CORAL),
    ]
    tower = [
        part("Plinth", [0, 0.3, 0], [box([0, 0, 0], [3.0, 0.5, 3.0], STONE)], 201, "N", targets=[202, 203]),
        part("Stage_Front", [0, 2.15, 1.2], [box([-0.8, 0, 0], [0.8, 3.2, 0.2], SAND), box([0.8, 0, 0], [0.8, 3.2, 0.2], SAND),
                                              box([0, 1.0, 0], [0.8, 1.2, 0.2], SAND)], 202, "S", targets=[204, 206]),
        part("Stage_Back", [0, 2.15, -1.2], [box([0, 0, 0], [2.4, 3.2, 0.2], SAND)], 203, "N", oppositeDirection=True, targets=[205]),
        door("Tower_Door", [0, 1.55, 1.24], 204, 0.8, 1.9, direction="S"),
        part("Stage_Sides", [0, 2.15, 0], [box([-1.1, 0, 0], [0.2, 3.2, 2.18], SAND), box([1.1, 0, 0], [0.2, 3.2, 2.18], SAND)], 205,
             oppositeDirection=True, targets=[207]),
        tall_window("Window_Front", [0, 3.45, 1.3], 206, False, 0.5, 0.7, direction="S", defaultLock=True),
        part("Cornice", [0, 3.85, 0], [box([0, 0, 0], [2.8, 0.2, 2.8], WHITE)], 207, allDirection=True),
    ]
    belfry = [
        part("Clock_Stage", [0, 0.9, 0], [box([0, 0, 0], [2.4, 1.8, 2.4], CREAM)], 301, "N", allDirection=True,
             targets=[302, 303, 304, 305, 306]),
        _clock("Clock_South", [0, 0.9, 1.22], 302, 0, direction="S"),
        _clock("Clock_North", [0, 0.9, -1.22], 303, 180, direction="N", oppositeDirection=True),
        _clock("Clock_East", [1.22, 0.9, 0], 304, 90, direction="E"),
        _clock("Clock_West", [-1.22, 0.9, 0], 305, -90, direction="W", oppositeDirection=True),
        part("Belfry_Pillars", [0, 2.5, 0], [box([-1.0, 0, -1.0], [0.3, 1.4, 0.3], WHITE), box([1.0, 0, -1.0], [0.3, 1.4, 0.3], WHITE),
                                              box([-1.0, 0, 1.0], [0.3, 1.4, 0.3], WHITE), box([1.0, 0, 1.0], [0.3, 1.4, 0.3], WHITE)],
             306, allDirection=True, targets=[307, 308]),
        part("Bell", [0, 2.5, 0], [cone([0, 0, 0], [1.0, 1.0, 1.0], BRASS), cyl([0, -0.45, 0], [1.0, 0.1, 1.0], BRASS)], 307,
             allDirection=True),
        part("Belfry_Roof", [0, 3.3, 0], [box([0, 0, 0], [2.7, 0.2, 2.7], WHITE)], 308, allDirection=True, targets=[309]),
        part("Spire", [0, 4.6, 0], [cone([0, 0, 0], [2.4, 2.4, 2.4], SLATE)], 309, targets=[310]),
        part("Finial", [0, 6.05, 0], [cyl([0, 0, 0], [0.4, 0.4, 0.4], BRASS), cone([0, 0.4, 0], [0.3, 0.5, 0.3], BRASS)], 310,
             allDirection=True),
    ]
    return building("Clock Tower", "clock_tower", [
        section("Square", square, [0, 0, 0], [base("Square_Paving", [0, 0.02, 2.4], [8.0, 0.04, 3.6], PAVING)]),
        section("Tower", tower, [0, 0, -1.0], []),
        section("Belfry", belfry, [0, 3.95, -1.0], []),
    ], [node("Lawn", [0, -0.05, 0.5], [box([0, 0, 0], [11, 0.1, 10], GRASS)])], 11.0, [0, 3.4, 0.4])


def _clock(name, pos, iD, yaw, **flags):
    """A clock face turned to face outwards from the tower: a brass rim, a glowing dial, two hands."""
    return part(name, pos, [cyl([0, 0, 0], [1.4, 0.1, 1.4], BRASS, rot=[90, 0, 0]),
                            cyl([0, 0, 0.04], [1.2, 0.1, 1.2], CREAM, rot=[90, 0, 0], lit=WARM),
                            box([0, 0.22, 0.1], [0.1, 0.5, 0.05], NAVY), box([0.15, 0, 0.12], [0.38, 0.1, 0.05], NAVY)], iD,
                rot=[0, yaw, 0], **flags)


def chapel():
    """A stone chapel: a steep-roofed nave with tall lit windows and a rose window, a bell tower
    with a tall spire and a walled churchyard with a lych gate."""
    yard = [
        part("Lych_Gate", [0, 1.0, 3.6], [box([-0.8, -0.1, 0], [0.2, 1.8, 0.2], DARK_WOOD), box([0.8, -0.1, 0], [0.2, 1.8, 0.2], DARK_WOOD),
                                           wedge([0, 0.95, 0], [2.2, 0.6, 1.0], SLATE)], 101, "S"),
        part("Yard_Wall_West", [-2.6, 0.4, 3.6], [box([0, 0, 0], [3.4, 0.7, 0.4], STONE), box([0, 0.4, 0], [3.5, 0.1, 0.5], PAVING)], 102,
             oppositeDirection=True),
        part("Yard_Wall_East", [2.6, 0.4, 3.6], [box([0, 0, 0], [3.4, 0.7, 0.4], STONE), box([0, 0.4, 0], [3.5, 0.1, 0.5], PAVING)], 103,
             oppositeDirection=True, customDir=[{"iD": 102, "direction": "S"}]),
        part("Chapel_Path", [0, 0.05, 2.4], [box([0, 0, 0], [1.0, 0.06, 2.2], PAVING)], 104, allDirection=True),
        tree("Yew_West", [-2.8, 0.6, 1.8], 105, 2.8, HEDGE),
        tree("Yew_East", [2.8, 0.6, 1.8], 106, 2.8, HEDGE),
        bench("Yard_Bench", [-1.8, 0.35, 2.9], 107),
        lamp("Gate_Lamp_West", [-1.3, 1.0, 3.2], 108),
        lamp("Gate_Lamp_East", [1.3, 1.0, 3.2], 109),
    ]
    nave = [
        part("Nave_Floor", [0, 0.2, 0], [box([0, 0, 0], [3.6, 0.12, 5.96], PAVING)], 201, "N", targets=[202, 203, 204]),
        part("Nave_Wall_West", [-1.6, 1.75, 0], [box([0, 0, 0], [0.3, 3.0, 5.4], STONE)], 202, targets=[206, 207, 210]),
        part("Nave_Wall_East", [1.6, 1.75, 0], [box([0, 0, 0], [0.3, 3.0, 5.4], STONE)], 203, targets=[208, 209, 210]),
        part("Apse", [0, 1.75, -3.0], [cyl([0, 0, 0], [3.3, 3.0, 1.6], STONE)], 204, "N", targets=[210]),
        part("Nave_Front", [0, 2.25, 2.85], [box([-1.09, -0.5, 0], [1.28, 3.0, 0.3], STONE), box([1.09, -0.5, 0], [1.28, 3.0, 0.3], STONE),
                                             box([0, 0.6, 0], [0.9, 0.8, 0.3], STONE),
                                             wedge([0, 1.75, 0], [0.3, 1.5, 3.5], STONE, rot=[0, 90, 0])],
             205, "S", targets=[211, 212]),
        tall_window("Window_West_1", [-1.77, 2.0, -1.2], 206, True, 0.6, 1.5),
        tall_window("Window_West_2", [-1.77, 2.0, 1.2], 207, True, 0.6, 1.5, customDir=[{"iD": 206, "direction": "E"}]),
        tall_window("Window_East_1", [1.77, 2.0, -1.2], 208, True, 0.6, 1.5, oppositeDirection=True),
        tall_window("Window_East_2", [1.77, 2.0, 1.2], 209, True, 0.6, 1.5, oppositeDirection=True),
        part("Nave_Roof", [0, 4.25, 0], [wedge([0, 0, 0], [6.4, 2.2, 4.2], SLATE, rot=[0, 90, 0])], 210),
        part("Chapel_Door", [0, 1.15, 3.02], [box([0, 0, 0], [0.85, 1.7, 0.1], DARK_WOOD),
                                               cyl([0, 0.85, 0], [0.85, 0.1, 0.85], DARK_WOOD, rot=[90, 0, 0]),
                                               box([0.25, 0, 0.07], [0.1, 0.1, 0.06], BRASS)], 211, "S",
             masks=[spot("Chapel_Door_Spot", [0, 1.15, 2.98], [0.85, 1.7, 0.02])]),
        round_window("Rose_Window", [0, 3.85, 3.04], 212, 1.0, direction="S", defaultLock=True),
    ]
    tower = [
        part("Tower_Base", [0, 1.6, 0], [box([0, 0, 0], [1.8, 3.0, 1.8], STONE)], 301, "N", allDirection=True, targets=[302, 306]),
        part("Tower_Belfry", [0, 3.9, 0], [box([0, 0, 0], [1.6, 1.6, 1.6], PAVING),
                                            box([0, 0.1, 0.81], [0.6, 0.9, 0.04], GLASS, lit=WARM)], 302, "S", targets=[303, 304]),
        part("Tower_Bell", [0, 3.9, 0.9], [cone([0, 0, 0], [0.7, 0.7, 0.7], BRASS)], 303, allDirection=True, defaultLock=True),
        part("Spire", [0, 6.2, 0], [cone([0, 0, 0], [1.9, 3.0, 1.9], SLATE)], 304, targets=[305]),
        part("Spire_Cross", [0, 8.1, 0], [box([0, 0, 0], [0.18, 0.9, 0.18], BRASS), box([0, 0.15, 0], [0.6, 0.18, 0.14], BRASS)], 305,
             allDirection=True),
        tall_window("Tower_Window", [0, 1.9, 0.91], 306, False, 0.5, 1.0, direction="S"),
    ]
    return building("Chapel", "chapel", [
        section("Churchyard", yard, [0, 0, 0.6], [base("Churchyard_Grass", [0, 0.02, 2.6], [8.6, 0.04, 3.0], LAWN)]),
        section("Nave", nave, [0, 0, -1.8], [base("Nave_Base", [0, 0.07, -0.3], [4.0, 0.14, 7.2])]),
        section("Tower", tower, [3.1, 0, -0.2], [base("Tower_Plinth", [0, 0.07, 0], [2.1, 0.14, 2.1])]),
    ], [node("Lawn", [0, -0.05, 0], [box([0, 0, 0], [12, 0.1, 12], GRASS)])], 11.5, [0.4, 2.6, 0.0])


def _stall(prefix, iD, x, canopy, goods):
    """A market stall in three parts: its counter, its striped canopy on posts and its goods."""
    return [
        part(prefix + "_Counter", [x, 0.5, 0], [box([0, 0, 0], [1.8, 0.9, 0.9], WOOD), box([0, 0.5, 0], [1.9, 0.1, 1.0], DARK_WOOD)], iD,
             targets=[iD + 1, iD + 2]),
        part(prefix + "_Canopy", [x, 1.9, 0], [box([-0.85, -0.55, 0.4], [0.12, 1.3, 0.12], WHITE), box([0.85, -0.55, 0.4], [0.12, 1.3, 0.12], WHITE),
                                               wedge([0, 0.35, 0], [2.1, 0.6, 1.3], canopy)], iD + 1, oppositeDirection=True),
        part(prefix + "_Goods", [x, 1.15, 0.1], [box([-0.5, 0, 0], [0.5, 0.3, 0.5], goods), box([0.1, 0, 0], [0.5, 0.3, 0.5], LEAF),
                                                  box([0.6, 0.05, 0], [0.4, 0.4, 0.4], goods)], iD + 2, allDirection=True),
    ]


def market_square():
    """The big map: a whole market square of stalls, a bandstand and its trees and lamps."""
    north = (_stall("Stall_Apples", 101, -4.5, CORAL, RED) + _stall("Stall_Cheese", 104, -1.5, "#F2C14E", "#F2D27A")
             + _stall("Stall_Flowers", 107, 1.5, PINK, CORAL) + _stall("Stall_Bread", 110, 4.5, SKY, "#D9A05B"))
    south = (_stall("Stall_Fish", 201, -4.5, SKY, "#A9BBC8") + _stall("Stall_Pots", 204, -1.5, TERRACOTTA, BRICK)
             + _stall("Stall_Cloth", 207, 1.5, SAGE, NAVY) + _stall("Stall_Honey", 210, 4.5, "#F2C14E", BRASS))
    bandstand = [
        part("Band_Base", [0, 0.3, 0], [cyl([0, 0, 0], [3.6, 0.5, 3.6], STONE)], 301, "N", allDirection=True, targets=[302, 303]),
        part("Band_Steps", [0, 0.2, 1.95], [box([0, 0, 0], [1.2, 0.3, 0.4], STONE), box([0, -0.1, 0.3], [1.4, 0.15, 0.3], STONE)], 302, "S"),
        part("Band_Floor", [0, 0.6, 0], [cyl([0, 0, 0], [3.4, 0.12, 3.4], WOOD)], 303, allDirection=True, targets=[304, 305]),
        part("Band_Posts", [0, 1.75, 0], [box([1.4 * dx, 0, 1.4 * dz], [0.2, 2.2, 0.2], WHITE)
                                           for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))],
             304, allDirection=True, targets=[306]),
        part("Band_Rail", [0, 1.05, 0], [cyl([0, 0, 0], [3.0, 0.12, 3.0], WHITE)], 305, allDirection=True),
        part("Band_Roof", [0, 3.5, 0], [cone([0, 0, 0], [3.9, 1.4, 3.9], RED), cyl([0, -0.75, 0], [3.9, 0.15, 3.9], WHITE)], 306,
             allDirection=True, targets=[307, 308]),
        part("Band_Pennant", [0, 4.5, 0], [cyl([0, 0, 0], [0.12, 0.9, 0.12], WHITE), box([0.35, 0.25, 0], [0.6, 0.4, 0.06], "#F2C14E")],
             307, allDirection=True),
        part("Band_Lanterns", [0, 2.6, 0], [box([1.5 * dx, 0, 1.5 * dz], [0.3, 0.3, 0.3], WARM, lit=WARM)
                                             for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))], 308, allDirection=True, defaultLock=True),
    ]
    plaza = [
        part("Plaza_Paving", [0, 0.03, 0], [box([0, 0, 0], [15.0, 0.06, 13.0], PAVING)], 401, "N", allDirection=True,
             targets=[402, 403, 404, 405]),
        tree("Tree_NW", [-6.5, 0.6, -5.0], 402, 3.0), tree("Tree_NE", [6.5, 0.6, -5.0], 403, 3.0),
        tree("Tree_SW", [-6.5, 0.6, 5.0], 404, 3.0), tree("Tree_SE", [6.5, 0.6, 5.0], 405, 3.0),
        bench("Bench_West", [-4.5, 0.35, 0], 406, rot=[0, 90, 0]), bench("Bench_East", [4.5, 0.35, 0], 407, rot=[0, -90, 0]),
        lamp("Lamp_NW", [-3.5, 1.1, -2.3], 408), lamp("Lamp_NE", [3.5, 1.1, -2.3], 409),
        lamp("Lamp_SW", [-3.5, 1.1, 2.3], 410), lamp("Lamp_SE", [3.5, 1.1, 2.3], 411),
        part("Well", [-6.5, 0.5, 1.5], [cyl([0, 0, 0], [1.1, 0.9, 1.1], STONE), wedge([0, 1.3, 0], [1.3, 0.5, 1.1], TERRACOTTA),
                                         box([-0.45, 0.7, 0], [0.1, 0.8, 0.1], DARK_WOOD), box([0.45, 0.7, 0], [0.1, 0.8, 0.1], DARK_WOOD)],
             412, oppositeDirection=True),
        part("Notice_Board", [6.5, 1.0, 1.5], [box([0, 0, 0], [1.3, 0.9, 0.12], WOOD), box([0, 0, 0.07], [1.1, 0.7, 0.04], CANVAS),
                                                 box([-0.55, -0.7, 0], [0.12, 0.9, 0.1], DARK_WOOD),
                                                 box([0.55, -0.7, 0], [0.12, 0.9, 0.1], DARK_WOOD)], 413, "S", defaultLock=True),
        planter("Planter_North", [0, 0.3, -5.8], 414), planter("Planter_South", [0, 0.3, 5.8], 415, flowers=CORAL),
        part("Flag_Mast", [6.8, 2.0, -1.5], [cyl([0, 0, 0], [0.16, 4.0, 0.16], WHITE), box([0.55, 1.6, 0], [1.0, 0.6, 0.06], RED)], 416,
             allDirection=True, defaultLock=True),
    ]
    return building("Market Square", "market_square", [
        section("North_Stalls", north, [0, 0.06, -3.6], []),
        section("South_Stalls", south, [0, 0.06, 3.6], []),
        section("Bandstand", bandstand, [0, 0.06, 0], []),
        section("Plaza", plaza, [0, 0, 0], []),
    ], [node("Town_Green", [0, -0.05, 0], [box([0, 0, 0], [20, 0.1, 18], GRASS)])], 15.0, [0, 0.0, 0.5], size_box=1.2)


def town_hall():
    """The town hall: a columned centre under a drum and dome, two wings and a forecourt."""
    forecourt = [
        part("Steps", [0, 0.2, 3.4], [box([0, 0, 0], [4.4, 0.3, 1.2], PAVING), box([0, -0.1, 0.6], [4.8, 0.15, 0.6], PAVING)], 101, "S"),
        lamp("Lamp_1", [-2.8, 1.0, 3.6], 102), lamp("Lamp_2", [2.8, 1.0, 3.6], 103),
        lamp("Lamp_3", [-6.2, 1.0, 3.8], 104), lamp("Lamp_4", [6.2, 1.0, 3.8], 105),
        planter("Planter_1", [-4.2, 0.3, 4.3], 106), planter("Planter_2", [4.2, 0.3, 4.3], 107),
        planter("Planter_3", [-1.2, 0.3, 5.0], 108, flowers=CORAL), planter("Planter_4", [1.2, 0.3, 5.0], 109, flowers=CORAL),
        part("Flag_West", [-7.4, 2.0, 4.6], [cyl([0, 0, 0], [0.16, 4.0, 0.16], WHITE), box([0.55, 1.6, 0], [1.0, 0.6, 0.06], NAVY)], 110,
             allDirection=True),
        part("Flag_East", [7.4, 2.0, 4.6], [cyl([0, 0, 0], [0.16, 4.0, 0.16], WHITE), box([0.55, 1.6, 0], [1.0, 0.6, 0.06], RED)], 111,
             allDirection=True),
        part("Fountain", [0, 0.3, 6.2], [cyl([0, 0, 0], [2.2, 0.5, 2.2], STONE), cyl([0, 0.22, 0], [1.9, 0.1, 1.9], WATER),
                                          cyl([0, 0.6, 0], [0.35, 0.9, 0.35], STONE)], 112, allDirection=True, water=True),
        bench("Bench_West", [-3.4, 0.35, 6.2], 113), bench("Bench_East", [3.4, 0.35, 6.2], 114, oppositeDirection=True),
    ]
    west, _, _ = walled_block("West_", 201, 3.6, 4.0, 2.6, CREAM, door_width=0, front_windows=2, side_windows=1, back_windows=1,
                              roof=SLATE, roof_height=1.4, chimney=BRICK, rules="mixed")
    east, _, _ = walled_block("East_", 301, 3.6, 4.0, 2.6, CREAM, door_width=0, front_windows=2, side_windows=1, back_windows=1,
                              roof=SLATE, roof_height=1.4, chimney=BRICK, rules="mixed")
    east[-1]["id"]["defaultLock"] = True  # the east chimney waits for the forecourt
    hall, nid, roof_id = walled_block("Hall_", 401, 5.6, 4.4, 3.0, SAND, door_width=1.3, door_height=2.0, front_windows=2,
                                      side_windows=1, back_windows=2, rules="mixed", lock_door=True)
    columns = [part("Column_%d" % (k + 1), [x, 1.8, 2.7], [cyl([0, 0, 0], [0.45, 3.1, 0.45], WHITE), box([0, 1.6, 0], [0.6, 0.15, 0.6], WHITE),
                                                         box([0, -1.55, 0], [0.6, 0.15, 0.6], WHITE)], nid + k, allDirection=True)
               for k, x in enumerate((-2.1, -0.7, 0.7, 2.1))]
    upper = [
        part("Portico_Roof", [0, 3.55, 2.75], [box([0, 0, 0], [5.0, 0.3, 1.0], WHITE), wedge([0, 0.55, 0], [5.0, 0.8, 1.0], WHITE)], nid + 4,
             "S", targets=[nid + 10]),
        part("Hall_Upper", [0, 4.2, 0], [box([0, 0, 0], [5.5, 1.8, 4.3], SAND)], nid + 5, oppositeDirection=True,
             targets=[nid + 6, nid + 7, nid + 8]),
        window("Hall_Upper_Window_1", [-1.6, 4.2, 2.17], nid + 6, False, "S"),
        window("Hall_Upper_Window_2", [1.6, 4.2, 2.17], nid + 7, False, "S", customDir=[{"iD": nid + 6, "direction": "S"}]),
        part("Hall_Roof", [0, 5.25, 0], [box([0, 0, 0], [6.0, 0.3, 4.8], SLATE)], nid + 8, allDirection=True, targets=[nid + 9]),
        part("Drum", [0, 6.0, 0], [cyl([0, 0, 0], [2.6, 1.2, 2.6], CREAM),
                                   box([0, 0, 1.31], [0.6, 0.7, 0.04], GLASS, lit=WARM)], nid + 9, "S", targets=[nid + 11]),
        round_window("Pediment_Clock", [0, 4.1, 3.26], nid + 10, 0.7, direction="S"),
        part("Dome", [0, 7.3, 0], [cone([0, 0, 0], [2.8, 1.4, 2.8], "#8FB5A3")], nid + 11, allDirection=True, targets=[nid + 12]),
        part("Lantern", [0, 8.3, 0], [cyl([0, 0, 0], [0.6, 0.6, 0.6], WARM, lit=WARM), cone([0, 0.5, 0], [0.7, 0.5, 0.7], BRASS)], nid + 12,
             allDirection=True),
    ]
    # The columns stand once the hall's walls do.
    for p in hall:
        if p["name"] == "Hall_Wall_Front":
            p["id"]["targets"] += [nid + k for k in range(4)]
        if p["name"] in ("Hall_Wall_Back", "Hall_Wall_Left", "Hall_Wall_Right"):
            p["id"]["targets"].append(nid + 5)
    for c in columns:
        c["id"]["targets"] = [nid + 4]
    return building("Town Hall", "town_hall", [
        section("Forecourt", forecourt, [0, 0, 0], [base("Forecourt_Paving", [0, 0.02, 4.8], [16.0, 0.04, 4.2], PAVING)]),
        section("West_Wing", west, [-4.8, 0, -0.8], [base("West_Base", [0, 0.07, 0], [3.8, 0.14, 4.4])]),
        section("East_Wing", east, [4.8, 0, -0.8], [base("East_Base", [0, 0.07, 0], [3.8, 0.14, 4.4])]),
        section("Main_Hall", hall + columns + upper, [0, 0, -0.6], [base("Hall_Base", [0, 0.07, 0.5], [5.8, 0.14, 5.8])]),
    ], [node("Lawn", [0, -0.05, 1.5], [box([0, 0, 0], [20, 0.1, 16], GRASS)])], 13.5, [0, 1.6, 1.0], size_box=1.2)
