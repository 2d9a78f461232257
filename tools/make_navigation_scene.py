#!/usr/bin/env python3
"""Writes assets/scenes/navigation.json: the GPS at the world origin with its road points (a
four-by-four town grid, a highway east to a second town, a one-way dead end), the player's
truck and its minimap icon, a destination, the GPS hook-up, the minimap camera and the icons it
keeps turned. The road points are written twice, as PointEdit children of the GPS object and
baked into the GPS's points exactly as GPS.LoadGPSData bakes them. Run it again after changing
the roads; its output is committed."""
import pathlib

from scene_file import write_scene

SPACING = 40.0   # town blocks
COLUMNS = 4
ROWS = 4
HIGHWAY_X = [180.0, 240.0, 300.0, 360.0, 420.0]
HIGHWAY_Z = 40.0
ROUTE_LAYER = 8  # the GPS route line
ICON_LAYER = 9


def town_index(row, column):
    return row * COLUMNS + column


def road_points():
    """Positions, weights and directed neighbour lists of every road point, in child order."""
    points = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            points.append({"name": f"Rua {row}-{column}",
                           "position": [column * SPACING, 0.0, row * SPACING],
                           "weight": 0, "neighbours": []})

    def two_way(a, b):
        points[a]["neighbours"].append(b)
        points[b]["neighbours"].append(a)

    def one_way(a, b):
        points[a]["neighbours"].append(b)

    for row in range(ROWS):
        for column in range(COLUMNS):
            here = town_index(row, column)
            if column + 1 < COLUMNS:
                two_way(here, town_index(row, column + 1))
            if row + 1 < ROWS:
                two_way(here, town_index(row + 1, column))
    # The market square slows the search down through the middle of town.
    points[town_index(2, 1)]["weight"] = 500

    # Highway east from the town's edge, then a short road up to the second town.
    previous = town_index(1, COLUMNS - 1)
    for x in HIGHWAY_X:
        points.append({"name": f"Rodovia km {int(x)}", "position": [x, 0.0, HIGHWAY_Z],
                       "weight": 0, "neighbours": []})
        two_way(previous, len(points) - 1)
        previous = len(points) - 1
    points.append({"name": "Cidade B", "position": [HIGHWAY_X[-1], 0.0, 100.0], "weight": 0,
                   "neighbours": []})
    two_way(previous, len(points) - 1)

    # A one-way lane into a dead end west of town: no way out, so no route from there.
    points.append({"name": "Beco", "position": [-40.0, 0.0, 3 * SPACING], "weight": 0,
                   "neighbours": []})
    one_way(town_index(ROWS - 1, 0), len(points) - 1)
    return points


def baked(points):
    # What GPS.LoadGPSData makes of the PointEdit children below: index == child position.
    return [{"origin": 0, "neighbours": list(p["neighbours"]), "position": list(p["position"]),
             "weight": p["weight"]} for p in points]



def main():
    points = road_points()
    objects = [
        {"id": "gps", "name": "GPS", "position": [0, 0, 0], "components": [
            {"type": "RouteDrawer", "materialLinha": {"name": "LinhaGPS",
                                                      "color": [0.1, 0.55, 1.0, 1.0]},
             "larguraLinha": 4},
            {"type": "GPS", "playerReal": "player", "playerIcone": "playerIcon",
             "distanciadestino": 20, "points": baked(points)},
        ]},
    ]
    for i, p in enumerate(points):
        objects.append({"id": f"p{i}", "name": p["name"], "parent": "gps",
                        "position": p["position"], "components": [
                            {"type": "PointEdit", "origin": None,
                             "neighbours": [f"p{n}" for n in p["neighbours"]],
                             "position": p["position"], "weight": p["weight"], "index": i}]})
    objects += [
        {"id": "player", "name": "Caminhao", "tag": "Player", "position": [2, 0, -3],
         "rotation": [0, 90, 0], "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
        {"id": "destination", "name": "Destino", "position": [HIGHWAY_X[-1] + 2, 0, 98],
         "components": []},
        {"id": "gpsHook", "name": "ExemploGPS", "components": [
            {"type": "ExemploGPS", "origem": "player", "destino": "destination", "gps": "gps"}]},
        {"id": "minimapCamera", "name": "CameraMinimapa", "position": [210, 400, 40],
         "rotation": [90, 0, 0], "components": [
             {"type": "Camera", "orthographic": True, "orthographicSize": 160, "depth": 1,
              "cullingMask": (1 << ROUTE_LAYER) | (1 << ICON_LAYER)}]},
        {"id": "minimap", "name": "Minimapa"},
        {"id": "playerIcon", "name": "IconeJogador", "parent": "minimap", "layer": ICON_LAYER,
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "IconeJogador"}]},
        {"id": "destinationIcon", "name": "IconeDestino", "parent": "minimap",
         "layer": ICON_LAYER, "position": [HIGHWAY_X[-1] + 2, 0, 98],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "IconeDestino"}]},
        {"id": "townIconA", "name": "IconeCidadeA", "parent": "minimap", "layer": ICON_LAYER,
         "position": [60, 0, 60],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "IconeCidade"}]},
        {"id": "townIconB", "name": "IconeCidadeB", "parent": "minimap", "layer": ICON_LAYER,
         "position": [HIGHWAY_X[-1], 0, 110],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "IconeCidade"}]},
        {"id": "icons", "name": "Icones", "components": [
            {"type": "BillBoardIcones", "icones": ["destinationIcon", "townIconA", "townIconB"],
             "cameraMinimapa": "minimapCamera"}]},
    ]
    scene = {"name": "navigation", "objects": objects}
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "navigation.json"
    write_scene(out, scene)


if __name__ == "__main__":
    main()
