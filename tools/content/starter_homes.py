"""The homes of the first age that have models of their own: the garden cottage, the corner
townhouse with its round turret and the harbour house on stilts."""

from kit import *  # noqa: F401,F403  (the kit is this folder's vocabulary)


def garden_cottage():
    """A long, low cottage under a mossy roof, with a glasshouse, a well and a rose arch."""
    garden = [
        part("Garden_Path", [0, 0.05, 2.9], [box([0, 0, 0], [1.1, 0.06, 2.2], PAVING)], 101, "N", allDirection=True),
        part("Well_Base", [-3.0, 0.45, 2.2], [cyl([0, 0, 0], [1.1, 0.8, 1.1], STONE), cyl([0, 0.41, 0], [0.8, 0.04, 0.8], WATER)],
             102, allDirection=True, targets=[103]),
        part("Well_Roof", [-3.0, 1.75, 2.2], [box([-0.45, -0.4, 0], [0.12, 1.0, 0.12], DARK_WOOD),
                                              box([0.45, -0.4, 0], [0.12, 1.0, 0.12], DARK_WOOD),
                                              wedge([0, 0.3, 0], [1.4, 0.6, 1.2], TERRACOTTA)], 103, oppositeDirection=True),
        part("Rose_Arch", [0, 1.1, 3.9], [box([-0.7, -0.2, 0], [0.15, 1.8, 0.15], WHITE), box([0.7, -0.2, 0], [0.15, 1.8, 0.15], WHITE),
                                          box([0, 0.75, 0], [1.6, 0.3, 0.3], LEAF), box([-0.4, 0.8, 0.1], [0.3, 0.3, 0.3], PINK),
                                          box([0.45, 0.85, 0.1], [0.3, 0.3, 0.3], CORAL)], 104, "S"),
        part("Glasshouse", [3.1, 0.75, 1.9], [box([0, 0, 0], [1.6, 1.3, 1.8], GLASS, lit=WARM),
                                              box([0, 0.0, 0], [1.66, 0.1, 1.86], WHITE),
                                              wedge([0, 0.9, 0], [1.7, 0.5, 1.9], WHITE)], 105, oppositeDirection=True),
        part("Vegetable_Bed", [1.4, 0.15, 3.2], [box([0, 0, 0], [1.6, 0.3, 0.8], DARK_WOOD), box([-0.4, 0.25, 0], [0.4, 0.3, 0.4], LEAF),
                                                 box([0.3, 0.25, 0], [0.4, 0.3, 0.4], LEAF)], 106),
    ]
    house, _, _ = walled_block("", 201, 5.4, 3.4, 2.0, SAND, front_windows=2, side_windows=1, back_windows=2, roof=MOSS,
                               roof_height=2.0,
                               chimney=BRICK)
    lantern = lamp("Porch_Lamp", [-0.8, 1.1, 2.1], 250, height=1.6)
    return building("Garden Cottage", "garden_cottage", [
        section("Garden", garden, [0, 0, 0], [base("Garden_Ground", [0, 0.02, 2.8], [8.5, 0.04, 2.6], LAWN)]),
        section("Cottage", house + [lantern], [0, 0, -0.9], [base("Cottage_Base", [0, 0.07, 0], [5.9, 0.14, 3.8])]),
    ], [node("Lawn", [0, -0.05, 0.5], [box([0, 0, 0], [11, 0.1, 9], GRASS)])], 8.5, [0, 1.0, 0.6])


def corner_townhouse():
    """A narrow three-storey house on a corner, its corner held by a round turret under a cone."""
    turret = [
        part("Turret_Base", [0, 1.25, 0], [cyl([0, 0, 0], [1.7, 2.3, 1.7], SKY)], 101, "N", allDirection=True, targets=[102, 104]),
        part("Turret_Middle", [0, 3.45, 0], [cyl([0, 0, 0], [1.7, 2.1, 1.7], SKY), cyl([0, -1.1, 0], [1.85, 0.12, 1.85], WHITE)],
             102, allDirection=True, targets=[103, 105]),
        part("Turret_Top", [0, 5.45, 0], [cyl([0, 0, 0], [1.7, 1.9, 1.7], SKY), cyl([0, -1.0, 0], [1.85, 0.12, 1.85], WHITE)],
             103, allDirection=True, targets=[106, 107]),
        tall_window("Turret_Window_1", [0, 1.4, 0.86], 104, False, 0.6, 1.1, direction="S"),
        tall_window("Turret_Window_2", [0, 3.5, 0.86], 105, False, 0.6, 1.1, direction="S", customDir=[{"iD": 104, "direction": "S"}]),
        tall_window("Turret_Window_3", [0, 5.5, 0.86], 106, False, 0.6, 1.1, direction="S", customDir=[{"iD": 105, "direction": "S"}]),
        part("Turret_Roof", [0, 7.4, 0], [cone([0, 0, 0], [2.1, 2.0, 2.1], SLATE), cyl([0, 1.1, 0], [0.25, 0.4, 0.25], BRASS)], 107,
             allDirection=True),
    ]
    ground, nid, _ = walled_block("Shop_", 201, 3.6, 3.2, 2.3, PINK, door_width=1.1, front_windows=1, side_windows=1,
                                 back_windows=1)
    _shop_window(next(p for p in ground if p["name"] == "Shop_Window_Front_1"))
    upper_floor = part("Upper_Floor", [0, 2.65, 0], [box([0, 0, 0], [3.8, 0.14, 3.2], WOOD)], nid, targets=[nid + 1])
    upper = part("Upper_Walls", [0, 3.75, 0], [box([0, 0, -1.5], [3.6, 2.0, 0.2], CREAM), box([0, 0, 1.5], [3.6, 2.0, 0.2], CREAM),
                                              box([-1.7, 0, 0], [0.2, 2.0, 2.78], CREAM), box([1.7, 0, 0], [0.2, 2.0, 2.78], CREAM)],
                 nid + 1, oppositeDirection=True, targets=[nid + 2, nid + 3, nid + 4])
    top = [
        upper_floor, upper,
        window("Upper_Window_1", [-0.8, 3.85, 1.6], nid + 2, False, "S"),
        window("Upper_Window_2", [0.8, 3.85, 1.6], nid + 3, False, "S", customDir=[{"iD": nid + 2, "direction": "S"}]),
        part("Roof", [0, 5.55, 0], [wedge([0, 0, 0], [4.1, 1.9, 3.7], SLATE)], nid + 4, targets=[nid + 5, nid + 6]),
        part("Dormer", [-0.6, 5.5, 1.0], [box([0, 0, 0], [0.9, 0.8, 0.8], CREAM), wedge([0, 0.55, 0], [1.1, 0.4, 1.0], SLATE),
                                          box([0, 0, 0.42], [0.55, 0.5, 0.06], GLASS, lit=WARM)], nid + 5, "S"),
        part("Chimney", [1.0, 6.1, -0.7], [box([0, 0, 0], [0.5, 1.4, 0.5], BRICK)], nid + 6, allDirection=True),
        part("Shop_Sign", [-1.0, 2.2, 1.75], [box([0, 0, 0], [1.2, 0.45, 0.1], NAVY), box([0, 0, 0.06], [0.9, 0.2, 0.04], BRASS)],
             nid + 7, "S", defaultLock=True),
    ]
    return building("Corner Townhouse", "corner_townhouse", [
        section("Turret", turret, [2.1, 0, 1.3], [base("Turret_Base_Stone", [0, 0.08, 0], [2.0, 0.16, 2.0])]),
        section("House", ground + top, [-0.6, 0, -0.3], [base("House_Base", [0, 0.07, 0], [4.0, 0.14, 3.6])]),
    ], [node("Street", [0, -0.05, 0.6], [box([0, 0, 0], [11, 0.1, 9], PAVING)]),
        node("Corner_Lamp", [3.6, 1.0, 2.9], [cyl([0, 0, 0], [0.12, 2.0, 0.12], SLATE), box([0, 1.15, 0], [0.35, 0.4, 0.35], WARM, lit=WARM)])],
        10.5, [0.2, 2.4, 0.4])


def _shop_window(pane):
    """The shop's front window, widened into a glowing display."""
    pane["meshes"] = [box([0, 0, 0], [1.0, 1.0, 0.12], WHITE), box([0, 0, 0], [0.8, 0.8, 0.14], GLASS, lit=WARM)]
    pane["name"] = "Shop_Display"
    return pane


def harbour_house():
    """A fisher's house on stilts over the water, with its jetty, boat and nets."""
    harbour = [
        part("Harbour_Water", [0, 0.05, 0], [box([0, 0, 0], [7.0, 0.1, 3.0], WATER)], 101, "N", allDirection=True, water=True),
        part("Jetty_Posts", [0, 0.5, 0], [cyl([-2.4, 0, -0.4], [0.25, 1.0, 0.25], DARK_WOOD), cyl([-2.4, 0, 0.4], [0.25, 1.0, 0.25], DARK_WOOD),
                                          cyl([0, 0, -0.4], [0.25, 1.0, 0.25], DARK_WOOD), cyl([0, 0, 0.4], [0.25, 1.0, 0.25], DARK_WOOD),
                                          cyl([2.4, 0, -0.4], [0.25, 1.0, 0.25], DARK_WOOD), cyl([2.4, 0, 0.4], [0.25, 1.0, 0.25], DARK_WOOD)],
             102, oppositeDirection=True, targets=[103]),
        part("Jetty_Deck", [0, 1.05, 0], [box([0, 0, 0], [5.4, 0.12, 1.2], WOOD)], 103, oppositeDirection=True, targets=[104, 105, 106]),
        part("Boat", [1.2, 0.3, 1.1], [box([0, 0, 0], [2.2, 0.4, 0.8], RED), box([0, 0.25, 0], [2.3, 0.1, 0.9], WHITE),
                                       box([-0.3, 0.5, 0], [0.8, 0.5, 0.6], WHITE)], 104, allDirection=True),
        crates("Fish_Crates", [-1.8, 1.45, 0], 105, SKY),
        lamp("Jetty_Lamp", [2.4, 2.1, 0.4], 106, height=2.0),
    ]
    house, nid, _ = walled_block("", 201, 4.2, 3.2, 2.2, SKY, y=1.2, front_windows=1, side_windows=1, back_windows=1,
                                 roof=TERRACOTTA, roof_height=1.6, chimney=BRICK, rules="mixed")
    stilts = part("Stilts", [0, 0.55, 0], [cyl([-1.8, 0, -1.3], [0.3, 1.2, 0.3], DARK_WOOD), cyl([1.8, 0, -1.3], [0.3, 1.2, 0.3], DARK_WOOD),
                                           cyl([-1.8, 0, 1.3], [0.3, 1.2, 0.3], DARK_WOOD), cyl([1.8, 0, 1.3], [0.3, 1.2, 0.3], DARK_WOOD)],
                  200, "N", oppositeDirection=True, targets=[201])
    extras = [
        part("Porch", [0, 1.2, 2.25], [box([0, 0, 0], [2.2, 0.12, 1.0], WOOD), box([-1.0, 0.45, 0.42], [0.1, 0.8, 0.1], WHITE),
                                       box([1.0, 0.45, 0.42], [0.1, 0.8, 0.1], WHITE), box([0, 0.82, 0.42], [2.0, 0.1, 0.08], WHITE)], nid, "S"),
        part("Net_Rack", [-2.9, 1.0, 0.5], [box([0, 0, 0], [0.12, 2.0, 0.12], DARK_WOOD), box([0, 0.6, 0.6], [0.1, 0.12, 1.3], DARK_WOOD),
                                            box([0, 0.1, 0.7], [0.06, 1.0, 1.0], "#8FA58A")], nid + 1, defaultLock=True),
        lamp("Porch_Lamp", [1.4, 1.86, 2.5], nid + 2, height=1.2),
    ]
    return building("Harbour House", "harbour_house", [
        section("Jetty", harbour, [0, 0, 2.9], []),
        section("House", [stilts] + house + extras, [0, 0, -0.9], [base("House_Rocks", [0, 0.1, 0], [4.8, 0.2, 3.8], STONE)]),
    ], [node("Shore", [0, -0.05, -1.0], [box([0, 0, 0], [11, 0.1, 5], BEACH)]),
        node("Sea", [0, -0.06, 3.6], [box([0, 0, 0], [12, 0.1, 5], WATER)])], 9.0, [0, 1.4, 0.8])
