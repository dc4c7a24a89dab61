"""The third age, a seaside town: the harbour warehouse, and the two downloadable worlds, the
lighthouse on its rocks and the observatory on the cliff."""

from kit import *  # noqa: F401,F403


def harbour_warehouse():
    """A long brick warehouse on the quay with a hoist under its gable, big loading doors, a crane
    and a moored barge."""
    quay = [
        part("Quay_Edge_West", [-2.75, 0.35, 3.6], [box([0, 0, 0], [5.48, 0.7, 0.6], STONE)], 101, "S", oppositeDirection=True,
             targets=[102, 103]),
        part("Quay_Edge_East", [2.75, 0.35, 3.6], [box([0, 0, 0], [5.48, 0.7, 0.6], STONE)], 113, "S", oppositeDirection=True,
             customDir=[{"iD": 101, "direction": "S"}], targets=[114, 112]),
        part("Bollards_West", [-3.0, 0.85, 3.6], [cyl([x, 0, 0], [0.35, 0.4, 0.35], IRON) for x in (-1.5, 1.5)], 102, allDirection=True),
        part("Bollards_East", [3.0, 0.85, 3.6], [cyl([x, 0, 0], [0.35, 0.4, 0.35], IRON) for x in (-1.5, 1.5)], 114, allDirection=True),
        part("Barge", [-1.5, 0.1, 4.9], [box([0, 0, 0], [4.5, 0.6, 1.4], NAVY), box([0, 0.35, 0], [4.6, 0.1, 1.5], WHITE),
                                          box([1.6, 0.7, 0], [1.0, 0.7, 0.9], RED), box([1.6, 0.8, 0.46], [0.6, 0.3, 0.04], GLASS, lit=WARM)],
             103, oppositeDirection=True),
        part("Crane_Base", [3.6, 0.5, 2.3], [box([0, 0, 0], [1.2, 0.8, 1.2], IRON)], 104, allDirection=True, targets=[105]),
        part("Crane_Mast", [3.6, 2.4, 2.3], [box([0, 0, 0], [0.4, 3.0, 0.4], "#E2A33B"), box([-0.95, 1.4, 0], [2.2, 0.3, 0.3], "#E2A33B")],
             105, targets=[106]),
        part("Crane_Hook", [2.8, 2.9, 2.3], [box([0, 0.5, 0], [0.08, 1.0, 0.08], IRON), box([0, 0, 0], [0.4, 0.3, 0.4], IRON),
                                              box([0, -0.45, 0], [0.6, 0.6, 0.6], WOOD)], 106, allDirection=True),
        crates("Crates_West", [-4.4, 0.45, 2.2], 107),
        crates("Crates_East", [1.0, 0.45, 2.4], 108, SKY),
        part("Barrels", [-2.6, 0.45, 2.4], [cyl([0, 0, 0], [0.6, 0.8, 0.6], WOOD), cyl([0.65, 0, 0.1], [0.6, 0.8, 0.6], WOOD),
                                             cyl([0.3, 0.8, 0.05], [0.6, 0.8, 0.6], DARK_WOOD)], 109),
        lamp("Quay_Lamp_West", [-5.2, 1.06, 3.0], 110), lamp("Quay_Lamp_East", [5.2, 1.06, 3.0], 111),
        part("Rope_Coil", [-0.2, 0.85, 3.55], [cyl([0, 0, 0], [0.7, 0.2, 0.7], CANVAS), cyl([0, 0.1, 0], [0.3, 0.21, 0.3], DARK_WOOD)], 112,
             allDirection=True),
    ]
    ground, nid, _ = walled_block("Store_", 201, 9.0, 4.0, 2.8, BRICK, door_width=2.0, door_height=2.2, front_windows=2,
                                  side_windows=1, back_windows=2, rules="mixed")
    for p in ground:
        if p["name"] in ("Store_Wall_Back", "Store_Wall_Left", "Store_Wall_Right", "Store_Wall_Front"):
            p["id"]["targets"].append(nid)
    loft = [
        part("Loft_Floor", [0, 3.13, 0], [box([0, 0, 0], [9.2, 0.14, 4.0], WOOD)], nid, targets=[nid + 1]),
        part("Loft_Walls", [0, 4.12, 0], [box([0, 0, -1.9], [9.0, 1.8, 0.2], BRICK), box([0, 0, 1.9], [9.0, 1.8, 0.2], BRICK),
                                         box([-4.4, 0, 0], [0.2, 1.8, 3.58], BRICK), box([4.4, 0, 0], [0.2, 1.8, 3.58], BRICK)],
             nid + 1, oppositeDirection=True, targets=[nid + 2, nid + 3, nid + 4, nid + 5, nid + 6]),
        window("Loft_Window_1", [-3.0, 4.25, 2.0], nid + 2, False, "S"),
        window("Loft_Window_2", [-1.0, 4.25, 2.0], nid + 3, False, "S", customDir=[{"iD": nid + 2, "direction": "S"}]),
        window("Loft_Window_3", [1.0, 4.25, 2.0], nid + 4, False, "S", customDir=[{"iD": nid + 3, "direction": "S"}]),
        window("Loft_Window_4", [3.0, 4.25, 2.0], nid + 5, False, "S", customDir=[{"iD": nid + 4, "direction": "S"}]),
        part("Roof", [0, 5.8, 0], [wedge([0, 0, 0], [9.6, 1.6, 4.6], SLATE)], nid + 6, targets=[nid + 7, nid + 8]),
        part("Hoist_Gable", [0, 6.1, 2.0], [box([0, 0, 0], [1.6, 1.2, 1.0], BRICK), wedge([0, 0.8, 0], [1.9, 0.5, 1.2], SLATE),
                                            box([0, 0.1, 0.52], [0.7, 0.6, 0.06], DARK_WOOD)], nid + 7, "S", targets=[nid + 9]),
        part("Sky_Light", [-2.5, 5.95, 1.0], [box([0, 0, 0], [1.2, 0.3, 0.9], GLASS, lit=WARM, rot=[35, 0, 0])], nid + 8, allDirection=True),
        part("Hoist_Beam", [0, 6.0, 2.9], [box([0, 0, 0], [0.3, 0.3, 1.4], DARK_WOOD), box([0, -0.6, 0.55], [0.08, 1.0, 0.08], IRON),
                                           box([0, -1.2, 0.55], [0.5, 0.4, 0.5], WOOD)], nid + 9, "S"),
        part("Name_Board", [0, 2.78, 2.08], [box([0, 0, 0], [3.4, 0.5, 0.1], NAVY), box([0, 0, 0.06], [3.0, 0.26, 0.04], CREAM)],
             nid + 10, "S", defaultLock=True),
    ]
    annex, _, _ = walled_block("Office_", 401, 3.0, 3.0, 2.2, SAND, door_width=0.9, front_windows=1, side_windows=1, roof=TERRACOTTA,
                               roof_height=1.3, chimney=BRICK, rules="mixed")
    annex[-1]["id"]["defaultLock"] = True  # the office chimney waits for the quay
    return building("Harbour Warehouse", "harbour_warehouse", [
        section("Quay", quay, [0, 0, 0], [base("Quay_Stones", [0, 0.03, 2.3], [11.0, 0.06, 2.0], PAVING)]),
        section("Office", annex, [-7.2, 0, -0.4], [base("Office_Base", [0, 0.07, 0], [3.4, 0.14, 3.4])]),
        section("Warehouse", ground + loft, [0.6, 0, -1.4], [base("Warehouse_Base", [0, 0.07, 0], [9.6, 0.14, 4.4])]),
    ], [node("Quay_Ground", [-1.0, -0.05, -0.5], [box([0, 0, 0], [18, 0.1, 9], PAVING)]),
        node("Harbour", [0, -0.3, 5.5], [box([0, 0, 0], [20, 0.1, 4], WATER)])], 12.5, [-1.2, 1.4, 0.8], size_box=1.2)


def lighthouse():
    """A red and white lighthouse on the rocks with a keeper's cottage; its lantern glows brightest
    of all when the building is lit."""
    rocks = [
        part("Rock_Big", [-1.0, 0.5, 1.0], [box([0, 0, 0], [2.4, 1.0, 1.8], "#9C9689", rot=[0, 20, 0])], 101, "N", allDirection=True,
             targets=[102, 103]),
        part("Rock_Small", [2.4, 0.35, 1.8], [box([0, 0, 0], [1.4, 0.7, 1.2], "#9C9689", rot=[0, -25, 8])], 102, allDirection=True),
        part("Landing_Steps", [0.8, 0.3, 2.8], [box([0, 0, 0], [1.4, 0.2, 0.5], STONE), box([0, 0.2, -0.4], [1.4, 0.2, 0.5], STONE),
                                                 box([0, 0.4, -0.8], [1.4, 0.2, 0.5], STONE)], 103, "S", targets=[104]),
        part("Jetty", [2.5, 0.25, 3.4], [box([0, 0, 0], [3.0, 0.12, 1.0], WOOD), cyl([-1.3, -0.4, 0.4], [0.2, 0.8, 0.2], DARK_WOOD),
                                          cyl([1.3, -0.4, 0.4], [0.2, 0.8, 0.2], DARK_WOOD)], 104, oppositeDirection=True, targets=[105, 106]),
        part("Rowing_Boat", [3.0, 0.05, 4.4], [box([0, 0, 0], [1.8, 0.35, 0.7], WHITE), box([0, 0.18, 0], [1.7, 0.06, 0.6], RED)], 105,
             allDirection=True),
        lamp("Jetty_Lamp", [3.8, 1.3, 3.2], 106, height=1.8),
        part("Buoy", [-2.8, 0.3, 4.0], [cyl([0, 0, 0], [0.7, 0.6, 0.7], RED), cone([0, 0.6, 0], [0.5, 0.6, 0.5], WHITE),
                                         box([0, 1.0, 0], [0.3, 0.3, 0.3], WARM, lit=WARM)], 107, allDirection=True),
        part("Sea_Foam", [-0.6, 0.03, 4.3], [box([0, 0, 0], [4.0, 0.06, 1.0], "#E8F3F7")], 108, allDirection=True, water=True),
    ]
    cottage, _, _ = walled_block("Keeper_", 201, 3.4, 2.8, 2.0, CREAM, y=0.06, door_width=0.85, front_windows=1, side_windows=1, roof=RED,
                                 roof_height=1.3, chimney=STONE, rules="mixed")
    cottage.append(part("Keeper_Garden", [0, 0.3, 2.0], [box([-1.2, 0, 0], [0.9, 0.3, 0.6], HEDGE), box([1.2, 0, 0], [0.9, 0.3, 0.6], HEDGE)],
                        220, "S", defaultLock=True))
    cottage.append(part("Washing_Line", [2.3, 0.9, 0.6], [box([0, 0, -0.7], [0.1, 1.6, 0.1], DARK_WOOD), box([0, 0, 0.7], [0.1, 1.6, 0.1], DARK_WOOD),
                                                         box([0, 0.45, -0.2], [0.06, 0.5, 0.5], SKY), box([0, 0.45, 0.35], [0.06, 0.45, 0.4], PINK)],
                        221, oppositeDirection=True))
    stripes = []
    for k, (y, dia) in enumerate(((1.1, 2.6), (2.9, 2.4), (4.7, 2.2), (6.5, 2.0))):
        stripes.append(part("Tower_Ring_%d" % (k + 1), [0, y, 0], [cyl([0, 0, 0], [dia, 1.8, dia], RED if k % 2 == 0 else WHITE)],
                            301 + k, allDirection=True, targets=[302 + k] if k < 3 else [305]))
    tower = [part("Tower_Plinth", [0, 0.1, 0], [cyl([0, 0, 0], [3.0, 0.4, 3.0], STONE)], 300, "N", allDirection=True, targets=[301, 310])]
    tower += stripes
    tower += [
        part("Gallery", [0, 7.5, 0], [cyl([0, 0, 0], [2.8, 0.2, 2.8], IRON), cyl([0, 0.45, 0], [2.8, 0.08, 2.8], IRON)], 305,
             allDirection=True, targets=[306]),
        part("Lantern_Room", [0, 8.35, 0], [cyl([0, 0, 0], [1.6, 1.4, 1.6], GLASS, lit="#FFF1B8"),
                                            cyl([0, 0, 0], [1.0, 1.0, 1.0], WARM, lit="#FFF1B8")], 306, allDirection=True, targets=[307]),
        part("Lantern_Roof", [0, 9.45, 0], [cone([0, 0, 0], [1.9, 0.9, 1.9], RED), cyl([0, 0.6, 0], [0.35, 0.35, 0.35], BRASS)], 307,
             allDirection=True),
        door("Tower_Door", [0, 1.0, 1.31], 310, 0.7, 1.4, direction="S", targets=[311, 312, 313]),
        tall_window("Tower_Window_1", [0, 2.9, 1.22], 311, False, 0.45, 0.8, direction="S"),
        tall_window("Tower_Window_2", [0, 4.7, 1.12], 312, False, 0.45, 0.8, direction="S", customDir=[{"iD": 311, "direction": "S"}]),
        tall_window("Tower_Window_3", [0, 6.5, 1.02], 313, False, 0.45, 0.8, direction="S", customDir=[{"iD": 312, "direction": "S"}],
                    defaultLock=True),
    ]
    return building("Lighthouse", "lighthouse", [
        section("Rocks", rocks, [0, 0, 0], []),
        section("Keeper_Cottage", cottage, [-3.4, 0.3, -1.0], [base("Keeper_Base", [0, -0.15, 0], [3.8, 0.3, 3.2], STONE)]),
        section("Tower", tower, [1.6, 0.3, -1.4], [base("Tower_Rock", [0, -0.15, 0], [3.6, 0.3, 3.6], "#9C9689")]),
    ], [node("Island", [0, -0.05, -0.5], [box([0, 0, 0], [11, 0.1, 7], "#B9B2A3")]),
        node("Sea", [0, -0.1, 4.5], [box([0, 0, 0], [16, 0.1, 5], WATER)])], 11.5, [0, 3.6, 0.6])


def observatory():
    """An observatory on the cliff: a domed telescope tower with its shutter open, a library wing,
    a stair up the terraces and a garden with a sundial."""
    garden = [
        part("Terrace_Lower", [0, 0.2, 3.6], [box([0, 0, 0], [8.0, 0.4, 2.0], STONE)], 101, "N", allDirection=True, targets=[102, 103]),
        part("Stair", [0, 0.45, 2.3], [box([0, 0, 0.4], [1.6, 0.2, 0.4], PAVING), box([0, 0.2, 0], [1.6, 0.2, 0.4], PAVING),
                                        box([0, 0.4, -0.4], [1.6, 0.2, 0.4], PAVING)], 102, "S"),
        part("Sundial", [-2.5, 0.8, 3.6], [cyl([0, 0, 0], [0.6, 0.8, 0.6], STONE), cyl([0, 0.45, 0], [1.0, 0.1, 1.0], BRASS),
                                            wedge([0, 0.65, 0], [0.1, 0.3, 0.6], BRASS)], 103, targets=[104, 105]),
        tree("Cypress_1", [-3.6, 1.0, 2.9], 104, 3.0, HEDGE),
        tree("Cypress_2", [3.6, 1.0, 2.9], 105, 3.0, HEDGE),
        part("Hedge_West", [-2.4, 0.7, 4.4], [box([0, 0, 0], [2.6, 0.6, 0.5], HEDGE)], 106, oppositeDirection=True),
        part("Hedge_East", [2.4, 0.7, 4.4], [box([0, 0, 0], [2.6, 0.6, 0.5], HEDGE)], 107, oppositeDirection=True,
             customDir=[{"iD": 106, "direction": "S"}]),
        bench("Star_Bench", [2.4, 0.75, 3.4], 108),
        lamp("Garden_Lamp_1", [-1.2, 1.4, 4.2], 109), lamp("Garden_Lamp_2", [1.2, 1.4, 4.2], 110),
        part("Small_Telescope", [3.4, 0.4, 3.9], [cyl([0, 0.3, 0], [0.18, 0.6, 0.18], IRON),
                                                    cyl([0, 0.7, 0], [0.3, 1.2, 0.3], BRASS, rot=[0, 0, 50])], 111, allDirection=True),
        part("Star_Chart", [-0.9, 1.0, 4.5], [box([0, 0, 0], [0.9, 0.7, 0.1], NAVY), box([0, -0.45, 0], [0.1, 0.5, 0.08], DARK_WOOD), box([0, 0, 0.06], [0.1, 0.1, 0.04], WARM, lit=WARM),
                                                box([0.25, 0.15, 0.06], [0.1, 0.1, 0.04], WARM, lit=WARM)], 112, "S"),
        planter("Planter_West", [-3.5, 0.65, 3.5], 113), planter("Planter_East", [3.4, 0.65, 3.0], 114, flowers=CORAL),
        planter("Planter_Stair_West", [-1.4, 0.65, 2.9], 115, flowers=SKY),
        planter("Planter_Stair_East", [1.4, 0.65, 2.9], 116, flowers=SKY, customDir=[{"iD": 115, "direction": "S"}]),
        lamp("Terrace_Lamp_West", [-3.8, 1.4, 3.9], 117), lamp("Terrace_Lamp_East", [3.8, 1.4, 3.4], 118),
    ]
    library, nid, _ = walled_block("Library_", 201, 5.0, 3.6, 2.6, SAGE, y=0.06, door_width=1.0, door_height=1.8, front_windows=2, side_windows=2,
                                   back_windows=2, roof=SLATE, roof_height=1.5, chimney=BRICK, rules="mixed", lock_door=True)
    library.append(part("Library_Porch", [0, 0.8, 2.3], [box([-0.7, 0.1, 0], [0.2, 1.6, 0.2], WHITE), box([0.7, 0.1, 0], [0.2, 1.6, 0.2], WHITE),
                                                         wedge([0, 1.1, 0], [1.8, 0.5, 0.9], SLATE)], nid, "S"))
    library.append(lamp("Library_Lamp", [1.9, 0.8, 2.3], nid + 1, height=1.6))
    library.append(bench("Reading_Bench", [-1.5, 0.35, 2.5], nid + 2))
    library.append(part("Book_Cart", [1.3, 0.45, 2.5], [box([0, 0, 0], [0.9, 0.5, 0.5], WOOD), box([-0.2, 0.35, 0], [0.15, 0.3, 0.4], RED),
                                                       box([0, 0.35, 0], [0.15, 0.3, 0.4], NAVY), box([0.2, 0.35, 0], [0.15, 0.3, 0.4], SAGE)],
                        nid + 3, oppositeDirection=True))
    tower = [
        part("Tower_Floor", [0, 0.15, 0], [cyl([0, 0, 0], [4.2, 0.3, 4.2], STONE)], 301, "N", allDirection=True, targets=[302]),
        part("Drum_Lower", [0, 1.5, 0], [cyl([0, 0, 0], [3.8, 2.4, 3.8], CREAM)], 302, allDirection=True, targets=[303, 304, 305, 306]),
        door("Drum_Door", [0, 1.2, 1.91], 303, 0.9, 1.6, direction="S"),
        tall_window("Drum_Window_West", [-1.91, 1.8, 0], 304, True, 0.5, 1.0, oppositeDirection=True),
        tall_window("Drum_Window_East", [1.91, 1.8, 0], 305, True, 0.5, 1.0, oppositeDirection=True),
        part("Drum_Upper", [0, 3.55, 0], [cyl([0, 0, 0], [3.6, 1.7, 3.6], SAND), cyl([0, -0.85, 0], [4.0, 0.15, 4.0], WHITE)], 306,
             allDirection=True, targets=[307, 308, 309, 313, 314]),
        tall_window("Drum_Window_North", [0, 3.6, -1.82], 307, False, 0.5, 0.9, direction="N", oppositeDirection=True),
        part("Balcony", [0, 2.85, 2.05], [box([0, 0, 0], [2.0, 0.12, 0.8], WOOD), box([0, 0.35, 0.34], [2.0, 0.08, 0.08], WHITE),
                                           box([-0.95, 0.18, 0.34], [0.08, 0.4, 0.06], WHITE), box([0.95, 0.18, 0.34], [0.08, 0.4, 0.06], WHITE)],
             308, "S"),
        tall_window("Upper_Window_West", [-1.82, 3.6, 0], 313, True, 0.5, 0.9),
        tall_window("Upper_Window_East", [1.82, 3.6, 0], 314, True, 0.5, 0.9, oppositeDirection=True),
        part("Dome_Ring", [0, 4.5, 0], [cyl([0, 0, 0], [3.9, 0.25, 3.9], IRON)], 309, allDirection=True, targets=[310]),
        part("Dome", [0, 5.45, 0], [cone([0, 0, 0], [3.7, 1.7, 3.7], "#DCE3EA")], 310, targets=[311]),
        part("Dome_Shutter", [0, 5.5, 1.0], [box([0, 0, 0], [0.8, 1.4, 0.5], NAVY, rot=[-45, 0, 0]),
                                              box([0, 0.05, 0.1], [0.5, 1.1, 0.4], WARM, rot=[-45, 0, 0], lit=WARM)], 311, "S", targets=[312]),
        part("Telescope", [0, 6.2, 1.4], [cyl([0, 0, 0], [0.5, 2.2, 0.5], BRASS, rot=[50, 0, 0]),
                                           cyl([0, 0.5, 0.6], [0.6, 0.3, 0.6], IRON, rot=[50, 0, 0])], 312, "S", defaultLock=True),
    ]
    annex = [
        part("Annex_Floor", [0, 0.06, 0], [box([0, 0, 0], [2.6, 0.12, 2.6], WOOD)], 401, "N", targets=[402]),
        part("Annex_Walls", [0, 1.12, 0], [box([0, 0, -1.2], [2.4, 2.0, 0.2], CREAM), box([0, 0, 1.2], [2.4, 2.0, 0.2], CREAM),
                                           box([-1.1, 0, 0], [0.2, 2.0, 2.18], CREAM), box([1.1, 0, 0], [0.2, 2.0, 2.18], CREAM)],
             402, oppositeDirection=True, targets=[403, 404, 405]),
        window("Annex_Window_Front", [0, 1.25, 1.3], 403, False, "S"),
        window("Annex_Window_Side", [1.2, 1.25, 0], 404, True, oppositeDirection=True),
        part("Annex_Roof", [0, 2.22, 0], [box([0, 0, 0], [2.8, 0.2, 2.8], SLATE)], 405, allDirection=True, targets=[406, 407]),
        part("Weather_Vane", [0.6, 3.0, -0.6], [cyl([0, 0, 0], [0.14, 1.4, 0.14], IRON), box([0.3, 0.5, 0], [0.8, 0.3, 0.06], BRASS),
                                                 cone([0, 0.85, 0], [0.3, 0.4, 0.3], BRASS)], 406, allDirection=True),
        part("Roof_Garden", [-0.5, 2.47, 0.4], [box([0, 0, 0], [1.2, 0.3, 0.8], DARK_WOOD), box([0, 0.25, 0], [1.0, 0.25, 0.6], LEAF)], 407,
             defaultLock=True),
        part("Wood_Pile", [-1.35, 0.3, 1.6], [cyl([0, 0, 0], [0.35, 1.0, 0.35], TRUNK, rot=[0, 0, 90]),
                                               cyl([0, 0, 0.35], [0.35, 1.0, 0.35], TRUNK, rot=[0, 0, 90]),
                                               cyl([0, 0.3, 0.17], [0.35, 1.0, 0.35], WOOD, rot=[0, 0, 90])], 409),
        lamp("Annex_Lamp", [0.8, 0.9, 1.6], 410, height=1.4),
        part("Rain_Barrel", [1.3, 0.5, 1.7], [cyl([0, 0, 0], [0.7, 1.0, 0.7], WOOD), cyl([0, 0.5, 0], [0.6, 0.05, 0.6], WATER)], 408,
             allDirection=True),
    ]
    return building("Observatory", "observatory", [
        section("Garden", garden, [0, 0, 0], []),
        section("Library", library, [-4.2, 0.4, -1.2], [base("Library_Base", [0, -0.2, 0.5], [5.4, 0.4, 5.0])]),
        section("Annex", annex, [5.7, 0.4, -1.0], [base("Annex_Base", [0, -0.2, 0], [3.6, 0.4, 3.6])]),
        section("Telescope_Tower", tower, [1.6, 0.4, -1.4], [base("Tower_Base", [0, -0.2, 0], [4.6, 0.4, 4.6])]),
    ], [node("Cliff", [0, -0.05, 0], [box([0, 0, 0], [16, 0.1, 11], GRASS)]),
        node("Night_Sea", [0, -0.8, 7.0], [box([0, 0, 0], [20, 0.1, 4], WATER)])], 12.5, [0.6, 2.2, 0.8], size_box=1.2)
