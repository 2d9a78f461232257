#!/usr/bin/env python3
"""Writes assets/scenes/driving.json: a test drive on flat ground. The truck (id "truck",
tag "Player") drives on the vehicle controller; three views are switched by the camera
button: the chase camera ("chaseCam"), an orbit camera riding on the truck ("orbitCam") and
the vehicle's follow camera ("followCam"), whose distance the zoom slider ("zoomSlider") sets.
UI lives under "canvas". A minimap camera ("minimapCamera", top right) looks down on the
layers 8 (the route ribbon "minimapRoute") and 9 (icons), which the driving views leave out.

Other objects of the drive (lights, speaker, cab controls, teleports, triggers, culling) come
from tools/driving_scene_extras.py when it exists: its add_objects(objects) appends to the list.
Run it again after changing the layout; its output is committed."""
import importlib.util
import pathlib

from interface_words import words
from scene_file import write_scene

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent

# Wheel centres in the truck's frame: front left, front right, rear left, rear right.
HALF_TRACK, FRONT_AXLE, REAR_AXLE = 0.9, 1.6, -1.6
WHEEL_HEIGHT = -0.9  # mount height minus the suspension at rest, roughly where they settle


def button(oid, name, parent, bindings, position):
    return {"id": oid, "name": name, "parent": parent, "position": list(position),
            "components": [{"type": "Button", "onClick": bindings}]}


MINIMAP_LAYERS = (1 << 8) | (1 << 9)


def camera(fov=60):
    return {"type": "Camera", "fieldOfView": fov, "cullingMask": -1 & ~MINIMAP_LAYERS}


def main():
    wheels = [("wheelFL", -HALF_TRACK, FRONT_AXLE), ("wheelFR", HALF_TRACK, FRONT_AXLE),
              ("wheelRL", -HALF_TRACK, REAR_AXLE), ("wheelRR", HALF_TRACK, REAR_AXLE)]
    objects = [
        {"id": "ground", "name": "Chao", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},
        # The ground's top face as a 2 km plane; the collider's scale stays 1.
        {"id": "groundSurface", "name": "Asfalto", "parent": "ground", "position": [0, 0.5, 0],
         "scale": [200, 1, 200],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "Asfalto",
                         "color": [0.25, 0.25, 0.27, 1]}]},
        {"id": "truck", "name": "Caminhao", "tag": "Player", "position": [0, 1.2, 0],
         "components": [
             {"type": "RigidBody", "mass": 1500, "angularDrag": 0.05},
             {"type": "BoxCollider", "size": [2.0, 1.2, 5.0], "center": [0, 0.4, 0]},
             {"type": "VehicleController", "halfTrack": HALF_TRACK, "frontAxle": FRONT_AXLE,
              "rearAxle": REAR_AXLE, "wheelObjects": [w[0] for w in wheels]},
             {"type": "MeshRenderer", "mesh": "truck", "materialName": "Cabine",
              "color": [0.8, 0.1, 0.1, 1]}]},
    ]
    for oid, x, z in wheels:
        objects.append({"id": oid, "name": "Roda", "parent": "truck",
                        "position": [x, WHEEL_HEIGHT, z],
                        "components": [{"type": "MeshRenderer", "mesh": "wheel",
                                        "materialName": "Pneu", "color": [0.1, 0.1, 0.1, 1]}]})
    objects += [
        # View 0: the chase camera, behind the truck from the first frame.
        {"id": "chaseCam", "name": "CameraChase", "tag": "MainCamera", "position": [0, 2.6, -6.4],
         "components": [camera(), {"type": "CamConfig", "car": "truck"}]},
        # View 1: orbits the truck while the pointer is held; rides along as its child.
        {"id": "orbitCam", "name": "CameraOrbit", "tag": "MainCamera", "parent": "truck",
         "active": False, "position": [0, 2.5, -8], "rotation": [10, 0, 0],
         "components": [camera(), {"type": "CameraScript", "target": "truck", "minFov": 20,
                                   "maxFov": 90, "sensitivity": 10}]},
        # View 2: the vehicle's own follow camera.
        {"id": "followCam", "name": "CameraFollow", "tag": "MainCamera", "active": False,
         "position": [0, 3, -8],
         "components": [camera(), {"type": "VehicleCamera", "target": "truck", "distance": 8}]},
        {"id": "canvas", "name": "Canvas"},
        {"id": "camSwitch", "name": "TrocaCam", "parent": "canvas",
         "components": [{"type": "TrocaCam", "Camera1": "chaseCam", "Camera2": "orbitCam",
                         "Camera3": "followCam"}]},
        button("camButton", "BotaoCamera", "canvas",
               [{"target": "camSwitch", "component": "TrocaCam", "operation": "TrocarCam",
                 "argument": 1}], position=(560, 320, 0)),
        {"id": "zoomSlider", "name": "Zoom", "parent": "canvas", "position": [560, 0, 0],
         "components": [{"type": "Slider", "minValue": 4, "maxValue": 20, "value": 8}]},
        {"id": "zoom", "name": "ZoomCamera", "parent": "canvas",
         "components": [{"type": "zoomcamera", "camera": "followCam", "zoom": "zoomSlider"}]},
    ]

    objects += [
        {"id": "minimapCamera", "name": "CameraMinimapa", "position": [20, 200, 50],
         "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 70,
                         "depth": 1, "cullingMask": MINIMAP_LAYERS, "clearFlags": "SolidColor",
                         "backgroundColor": [0.13, 0.17, 0.15, 1],
                         "rect": [0.74, 0.6, 0.24, 0.37]}]},
        {"id": "minimapRoute", "name": "RotaMinimapa", "layer": 8,
         "components": [{"type": "LineRenderer", "widthMultiplier": 5,
                         "points": [[0, 0, 0], [0, 0, 60], [10, 0, 85], [40, 0, 100],
                                    [110, 0, 100]],
                         "material": {"name": "LinhaGPS", "color": [0.1, 0.55, 1.0, 1]}}]},
        {"id": "minimapPlayer", "name": "IconeJogador", "parent": "truck", "layer": 9,
         "position": [0, 20, 0], "scale": [0.9, 1, 0.9],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "IconeJogador",
                         "color": [1, 0.85, 0.1, 1]}]},
    ]
    extras = TOOLS / "driving_scene_extras.py"
    if extras.exists():
        spec = importlib.util.spec_from_file_location("driving_scene_extras", extras)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.add_objects(objects)

    scene = {"name": "driving", "objects": words(objects)}
    out = ROOT / "assets" / "scenes" / "driving.json"
    write_scene(out, scene)


if __name__ == "__main__":
    main()
