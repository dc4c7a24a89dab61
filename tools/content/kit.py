"""The building kit: colours, meshes, nodes, parts and the small assemblies the buildings share.

Every function returns plain dictionaries in the shape of docs/building-format.md, so a building is
a list of calls. Sizes are metres; y is up and the "S" side (+z) faces the camera.
"""

CREAM, SAND, SAGE, PINK, SKY = "#F3E3C3", "#E8D3A9", "#B9C9A7", "#E6BDB5", "#B9D3E3"
TERRACOTTA, SLATE, MOSS = "#C8664B", "#6D7A8C", "#7E8F5A"
WOOD, DARK_WOOD, WHITE, GLASS, WARM = "#B98B5E", "#8B5A3C", "#FFFFFF", "#9FB4C7", "#FFD36E"
STONE, GRASS, BRICK, LEAF, TRUNK = "#C9C2B5", "#A8C98A", "#A0523D", "#6FA35A", "#7A5233"
# Colours the later ages add: the sea and its sand, painted trims, metal and the brass of clocks.
WATER, BEACH, RED, NAVY, IRON, BRASS = "#7FB7CF", "#EAD9B0", "#C9544A", "#4F5F7A", "#5E6670", "#E0B84C"
LAWN, HEDGE, PAVING, CANVAS, CORAL = "#B7D69A", "#5E8F4E", "#D8D0C2", "#F6EEDC", "#E98A6C"
SPOT = "#C4CAD4"


def mesh(shape, pos, scale, color, rot=None, lit=None):
    m = {"shape": shape, "position": pos, "scale": scale, "color": color}
    if rot:
        m["rotation"] = rot
    if lit:
        m["lit"] = lit
    return m


def box(pos, scale, color, **kw):
    return mesh("box", pos, scale, color, **kw)


def cyl(pos, scale, color, **kw):
    return mesh("cylinder", pos, scale, color, **kw)


def cone(pos, scale, color, **kw):
    return mesh("cone", pos, scale, color, **kw)


def wedge(pos, scale, color, **kw):
    return mesh("wedge", pos, scale, color, **kw)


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
    return node(name, pos, [box([0, 0, 0], scale, SPOT)])


def base(name, pos, scale, color=STONE):
    """A section's fixed plinth, kept in view while the section is built."""
    return node(name, pos, [box([0, 0, 0], scale, color)], tag="Assembly")


def window(name, pos, iD, facing_x, direction=None, **flags):
    """A window in a wall that runs along z (facing_x) or along x."""
    if facing_x:
        frame, glass = [0.12, 0.9, 1.0], [0.14, 0.7, 0.8]
    else:
        frame, glass = [1.0, 0.9, 0.12], [0.8, 0.7, 0.14]
    return part(name, pos, [box([0, 0, 0], frame, WHITE), box([0, 0, 0], glass, GLASS, lit=WARM)], iD, direction,
                **flags)


def tall_window(name, pos, iD, facing_x, width=0.6, height=1.3, **flags):
    """A narrow window with a glowing pane and a sill, in a wall along z (facing_x) or along x."""
    if facing_x:
        frame, glass, sill = [0.12, height, width], [0.14, height - 0.2, width - 0.2], [0.2, 0.1, width + 0.1]
    else:
        frame, glass, sill = [width, height, 0.12], [width - 0.2, height - 0.2, 0.14], [width + 0.1, 0.1, 0.2]
    return part(name, pos, [box([0, 0, 0], frame, WHITE), box([0, 0, 0], glass, GLASS, lit=WARM),
                            box([0, -height / 2, 0], sill, WHITE)], iD, **flags)


def round_window(name, pos, iD, diameter=1.0, **flags):
    """A round window facing +z: a white ring around a glowing pane."""
    return part(name, pos, [cyl([0, 0, 0], [diameter, 0.12, diameter], WHITE, rot=[90, 0, 0]),
                            cyl([0, 0, 0.02], [diameter * 0.8, 0.14, diameter * 0.8], GLASS, rot=[90, 0, 0], lit=WARM)],
                iD, **flags)


def door(name, pos, iD, width=0.95, height=1.5, color=DARK_WOOD, facing_x=False, **flags):
    """A door with a brass knob and a grey spot that shows where it goes."""
    if facing_x:
        leaf, knob, out, slab = [0.1, height, width], [0.06, 0.1, 0.1], [0.07, 0, width * 0.3], [0.02, height, width]
        mask_at = [pos[0] - 0.04 if pos[0] > 0 else pos[0] + 0.04, pos[1], pos[2]]
    else:
        leaf, knob, out, slab = [width, height, 0.1], [0.1, 0.1, 0.06], [width * 0.3, 0, 0.07], [width, height, 0.02]
        mask_at = [pos[0], pos[1], pos[2] - 0.04]
    return part(name, pos, [box([0, 0, 0], leaf, color), box(out, knob, BRASS)], iD,
                masks=[spot(name + "_Spot", mask_at, slab)], **flags)


def lamp(name, pos, iD, height=2.0, **flags):
    """A street lamp: a slate post and a glowing lantern head, big enough to read in its card."""
    return part(name, pos, [cyl([0, 0, 0], [0.14, height, 0.14], SLATE),
                            box([0, height / 2 + 0.2, 0], [0.4, 0.45, 0.4], WARM, lit=WARM),
                            box([0, height / 2 + 0.48, 0], [0.5, 0.1, 0.5], SLATE)], iD, allDirection=True, **flags)


def tree(name, pos, iD, height=2.6, crown=LEAF, **flags):
    """A trunk and a cone crown in one part."""
    return part(name, pos, [cyl([0, 0, 0], [0.3, height * 0.4, 0.3], TRUNK),
                            cone([0, height * 0.45, 0], [height * 0.6, height * 0.7, height * 0.6], crown)], iD,
                allDirection=True, **flags)


def bench(name, pos, iD, **flags):
    return part(name, pos, [box([0, 0, 0], [1.4, 0.1, 0.45], WOOD), box([0, 0.35, -0.2], [1.4, 0.4, 0.08], WOOD),
                            box([-0.6, -0.15, 0], [0.1, 0.3, 0.4], DARK_WOOD),
                            box([0.6, -0.15, 0], [0.1, 0.3, 0.4], DARK_WOOD)], iD, **flags)


def crates(name, pos, iD, color=WOOD, **flags):
    """A small stack of crates."""
    return part(name, pos, [box([0, 0, 0], [0.7, 0.7, 0.7], color), box([0.75, -0.1, 0.1], [0.5, 0.5, 0.5], DARK_WOOD),
                            box([0.2, 0.6, 0], [0.5, 0.5, 0.5], color)], iD, **flags)


def planter(name, pos, iD, flowers=PINK, **flags):
    return part(name, pos, [box([0, 0, 0], [1.0, 0.45, 0.5], DARK_WOOD), box([0, 0.3, 0], [0.85, 0.2, 0.38], flowers)],
                iD, **flags)


def walled_block(prefix, iD, w, d, h, wall, y=0.2, door_width=0.95, door_height=1.6, front_windows=0, side_windows=1,
                 back_windows=0, roof=None, roof_height=1.5, chimney=None, floor=True, lock_door=False, rules=None):
    """A storey of four walls (with a door opening in the front wall when door_width > 0) on an
    optional floor, its door, windows and an optional gable roof with a chimney.

    Parts come out in a playable order: the floor unlocks the walls, each wall its windows, the
    front wall the door, the walls together the roof and the roof the chimney. The identifiers run
    from iD upwards. rules picks the facings: "plain" (front and door face S, the rest drawn),
    "mixed" (side windows also fit turned half round, front windows share spots, the chimney fits
    any facing). Returns (parts, next free identifier, identifier of the roof or None).
    """
    rules = rules or "plain"
    t = 0.2
    top = y + 0.06
    cy = top + h / 2
    ids = iter(range(iD, iD + 100))
    f_id = next(ids) if floor else None
    back_id, left_id, right_id, front_id = next(ids), next(ids), next(ids), next(ids)
    door_id = next(ids) if door_width > 0 else None
    fw_ids = [next(ids) for _ in range(front_windows)]
    sw_ids = [next(ids) for _ in range(2 * side_windows)]
    bw_ids = [next(ids) for _ in range(back_windows)]
    roof_id = next(ids) if roof else None
    chimney_id = next(ids) if roof and chimney else None
    roof_t = [roof_id] if roof_id else []
    win_w = min(1.0, w * 0.22)
    win_h = min(0.9, h * 0.4)

    def xs(n, avoid_centre):
        if n == 0:
            return []
        if avoid_centre and n == 1:
            return [w * 0.3]
        if avoid_centre:
            step = (w / 2 - door_width / 2) / (n // 2 + (n % 2))
            left = [-(door_width / 2 + step * (k + 0.5)) for k in range((n + 1) // 2)]
            right = [door_width / 2 + step * (k + 0.5) for k in range(n // 2)]
            return sorted(left + right)
        return [-w / 2 + w * (k + 0.5) / n for k in range(n)]

    def zs(n):
        inner = d - 2 * t
        return [-inner / 2 + inner * (k + 0.5) / n for k in range(n)]

    parts = []
    if floor:
        parts.append(part(prefix + "Floor", [0, y, 0], [box([0, 0, 0], [w + 0.2, 0.12, d], WOOD)], f_id, "N",
                          targets=[back_id, left_id, right_id, front_id]))
    parts.append(part(prefix + "Wall_Back", [0, cy, -(d / 2 - t / 2)], [box([0, 0, 0], [w, h, t], wall)], back_id,
                      targets=bw_ids + roof_t))
    parts.append(part(prefix + "Wall_Left", [-(w / 2 - t / 2), cy, 0], [box([0, 0, 0], [t, h, d - 2 * t - 0.02], wall)],
                      left_id, targets=sw_ids[:side_windows] + roof_t))
    parts.append(part(prefix + "Wall_Right", [w / 2 - t / 2, cy, 0], [box([0, 0, 0], [t, h, d - 2 * t - 0.02], wall)],
                      right_id, targets=sw_ids[side_windows:] + roof_t))
    if door_width > 0:
        side = (w - door_width) / 2
        front_meshes = [box([-(w + door_width) / 4, 0, 0], [side, h, t], wall),
                        box([(w + door_width) / 4, 0, 0], [side, h, t], wall),
                        box([0, door_height / 2, 0], [door_width, h - door_height, t], wall)]
    else:
        front_meshes = [box([0, 0, 0], [w, h, t], wall)]
    parts.append(part(prefix + "Wall_Front", [0, cy, d / 2 - t / 2], front_meshes, front_id, "S",
                      targets=([door_id] if door_id else []) + fw_ids + roof_t))
    if door_id:
        flags = {"defaultLock": True} if lock_door else {}
        parts.append(door(prefix + "Door", [0, top + door_height / 2 - 0.04, d / 2 + 0.04], door_id, door_width - 0.05,
                          door_height - 0.08, direction="S", **flags))
    wy = cy + h * 0.08
    for k, x in enumerate(xs(front_windows, door_width > 0)):
        flags = {}
        if rules == "mixed" and k > 0:
            flags["customDir"] = [{"iD": fw_ids[0], "direction": "S"}]
        parts.append(_pane(prefix + "Window_Front_%d" % (k + 1), [x, wy, d / 2], fw_ids[k], False, win_w, win_h,
                           direction="S", **flags))
    for k, z in enumerate(zs(side_windows)):
        flags = {"oppositeDirection": True} if rules == "mixed" else {}
        parts.append(_pane(prefix + "Window_Left_%d" % (k + 1), [-w / 2, wy, z], sw_ids[k], True, win_w, win_h, **flags))
    for k, z in enumerate(zs(side_windows)):
        flags = {"oppositeDirection": True} if rules == "mixed" else {}
        parts.append(_pane(prefix + "Window_Right_%d" % (k + 1), [w / 2, wy, z], sw_ids[side_windows + k], True, win_w,
                           win_h, **flags))
    for k, x in enumerate(xs(back_windows, False)):
        parts.append(_pane(prefix + "Window_Back_%d" % (k + 1), [x, wy, -d / 2], bw_ids[k], False, win_w, win_h))
    if roof:
        parts.append(part(prefix + "Roof", [0, top + h + roof_height / 2 - 0.05, 0],
                          [wedge([0, 0, 0], [w + 0.5, roof_height, d + 0.5], roof)], roof_id,
                          targets=[chimney_id] if chimney_id else []))
    if chimney_id:
        flags = {"allDirection": True} if rules == "mixed" else {}
        parts.append(part(prefix + "Chimney", [w * 0.28, top + h + roof_height * 0.55, -d * 0.2],
                          [box([0, 0, 0], [0.5, roof_height + 0.2, 0.5], chimney),
                           box([0, roof_height / 2 + 0.15, 0], [0.62, 0.12, 0.62], STONE)], chimney_id, **flags))
    return parts, next(ids), roof_id


def _pane(name, pos, iD, facing_x, width, height, **flags):
    if facing_x:
        frame, glass = [0.12, height, width], [0.14, height * 0.78, width * 0.8]
    else:
        frame, glass = [width, height, 0.12], [width * 0.8, height * 0.78, 0.14]
    return part(name, pos, [box([0, 0, 0], frame, WHITE), box([0, 0, 0], glass, GLASS, lit=WARM)], iD, **flags)


def section(name, parts, position=None, scenery=None, size=1.0):
    s = {"name": name, "size": size}
    if position is not None:
        s["position"] = position
    s["scenery"] = scenery or []
    s["parts"] = parts
    return s


def building(name, seed, sections, ground, camera_size, camera_target, size_box=1.0):
    return {
        "name": name,
        "seed": seed,
        "sizeBox": size_box,
        "completeDirection": "S",
        "cameraSize": camera_size,
        "cameraTarget": camera_target,
        "ground": ground,
        "sections": sections,
    }
