"""The drive's lights, speaker, cab controls, teleports, trigger volumes, panels and culled
objects, appended to the driving scene by tools/make_driving_scene.py (add_objects).

Layers: trigger volumes sit on layer 10 ("Triggers"); the parked traffic car is on layer 9
("Traffic"), which assets/config/physics.json keeps out of trigger volumes, so traffic never
teleports the truck or opens a panel.
"""

TRIGGERS, TRAFFIC = 10, 9
TRUCK = "truck"
CANVAS = "canvas"

# Where the three town buttons and the teleports send the truck.
TOWNS = {"town1Spot": [0, 1.2, 0], "town2Spot": [400, 1.2, 0], "town3Spot": [-400, 1.2, 300]}

LED_COLOURS = [[1, 0, 0, 1], [1, 0.5, 0, 1], [0, 1, 0, 1], [0, 0.4, 1, 1], [0.7, 0, 1, 1]]


def _button(oid, name, bindings, position):
    return {"id": oid, "name": name, "parent": CANVAS, "position": list(position),
            "components": [{"type": "Button", "onClick": bindings}]}


def _volume(oid, name, position, size, component):
    return {"id": oid, "name": name, "layer": TRIGGERS, "position": list(position),
            "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                           component]}


def _lights():
    return [
        {"id": "ledStripL", "name": "LedEsquerda", "parent": TRUCK, "position": [-1.07, -0.15, -0.85],
         "scale": [0.05, 0.08, 3.2],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "LED"}]},
        {"id": "ledStripR", "name": "LedDireita", "parent": TRUCK, "position": [1.07, -0.15, -0.85],
         "scale": [0.05, 0.08, 3.2],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "LED"}]},
        # The slider shows how far the current LED colour has run; its range ends at 2.
        {"id": "ledSlider", "name": "LedTempo", "parent": CANVAS, "position": [-560, 300, 0],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 2}]},
        {"id": "ledController", "name": "LedRGB", "parent": TRUCK,
         "components": [dict({"type": "LedRGB", "Velocidade": 1, "Material": "ledStripL",
                              "Value": "ledSlider"},
                             **{f"Cor{i + 1}": c for i, c in enumerate(LED_COLOURS)})]},
        {"id": "cabinLight", "name": "LuzCabine", "parent": TRUCK, "position": [0.6, 1.45, 2.2],
         "scale": [0.3, 0.15, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "materialName": "LuzCabine"},
                        {"type": "CorRandom", "tempoParaTrocar": 1.5, "velocidadeCor": 3}]},
        {"id": "beacon", "name": "Giroflex", "parent": TRUCK, "position": [-0.5, 1.5, 1.8],
         "scale": [0.25, 0.1, 0.25],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materialName": "Giroflex",
                         "color": [1, 0.6, 0, 1]},
                        {"type": "Rotate", "x": 0, "y": 180, "z": 0}]},
    ]


def _speaker():
    return [
        {"id": "speakerBox", "name": "CaixaSom", "parent": TRUCK, "position": [0, 0.6, -2.55],
         "rotation": [90, 0, 0],
         "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": True,
                         "playOnAwake": True, "volume": 0.3, "music": True},
                        {"type": "AudioSourceGetSpectrumDataExample", "speaker": "speakerCone",
                         "excursion": 0.05}]},
        {"id": "speakerCone", "name": "Cone", "parent": "speakerBox", "scale": [0.7, 0.04, 0.7],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materialName": "Cone",
                         "color": [0.1, 0.1, 0.1, 1]}]},
    ]


def _cab_controls():
    return [
        # The trunk's button is found by its name, "Porta".
        _button("portaButton", "Porta", [], (-560, -200, 0)),
        {"id": "trunkLid", "name": "Tampa", "parent": TRUCK, "position": [0, 1.8, -2.5],
         "scale": [2.1, 0.08, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "Cabine"}]},
        {"id": "trunk", "name": "PortaMala", "parent": TRUCK,
         "components": [{"type": "PortaMala", "RotacIncial": [-75, 0, 0], "RotacFinal": [0, 0, 0],
                         "PortaMalas": "trunkLid"}]},
        _button("doorButton", "BotaoPorta", [], (-560, -280, 0)),
        {"id": "doorLeft", "name": "PortaEsquerda", "parent": TRUCK, "position": [-1.02, 0.4, 1.75],
         "scale": [0.04, 1.2, 1.1],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "Cabine"},
                        {"type": "botaotest", "yourButton": "doorButton",
                         "rotacAberto": [0, -70, 0], "rotacFechado": [0, 0, 0],
                         "som": "speakerBox", "volumeFechado": 0.3, "volumeAberto": 1}]},
        {"id": "horn", "name": "Buzina", "parent": TRUCK, "position": [0, 0.4, 2.4],
         "components": [{"type": "AudioSource", "clip": "sounds/horn.wav", "playOnAwake": False},
                        {"type": "CarHorn"}]},
        _button("hornButton", "BotaoBuzina",
                [{"target": "horn", "component": "CarHorn", "operation": "PlayHorn"}],
                (-400, -280, 0)),
        _button("hornStopButton", "SoltarBuzina",
                [{"target": "horn", "component": "CarHorn", "operation": "stopHorn"}],
                (-400, -200, 0)),
        {"id": "exhaust", "name": "Escapamento", "parent": TRUCK, "position": [0.8, -0.4, -2.4],
         "components": [{"type": "AudioSource", "toneFrequency": 45, "toneSeconds": 2,
                         "toneAmplitude": 0.3, "loop": True}]},
        _button("mufflerButton", "BotaoAbafador", [], (-240, -280, 0)),
        {"id": "muffler", "name": "Abafador", "parent": TRUCK,
         "components": [{"type": "Abafador", "Audio": "exhaust", "Botao": "mufflerButton"}]},
    ]


def _teleports():
    objects = [{"id": oid, "name": oid, "position": pos} for oid, pos in TOWNS.items()]
    objects += [
        _volume("teleportToTown2", "Teleporte2", (0, 1, 80), (10, 4, 4),
                {"type": "Teleporting", "teleportTarget": "town2Spot", "thePlayer": TRUCK}),
        _volume("teleportToTown1", "Teleporte1", (400, 1, 80), (10, 4, 4),
                {"type": "Teleporting", "teleportTarget": "town1Spot", "thePlayer": TRUCK}),
        {"id": "tpButtons", "name": "TP", "parent": CANVAS,
         "components": [{"type": "TP_Script", "Target": TRUCK, "TPLoc1": "town1Spot",
                         "TPLoc2": "town2Spot", "TPLoc3": "town3Spot"}]},
    ]
    for i in (1, 2, 3):
        objects.append(_button(f"city{i}Button", f"Cidade{i}",
                               [{"target": "tpButtons", "component": "TP_Script",
                                 "operation": f"City{i}"}], (560, 200 - 80 * i, 0)))
    # Parked traffic inside the town-2 teleport: its layer keeps it from setting it off.
    objects.append({"id": "trafficCar", "name": "Trafego", "tag": "Traffic", "layer": TRAFFIC,
                    "position": [400, 1, 80],
                    "components": [{"type": "RigidBody", "kind": "Kinematic"},
                                   {"type": "BoxCollider", "size": [2, 1.5, 4]},
                                   {"type": "MeshRenderer", "mesh": "car", "materialName": "Carro"}]})
    return objects


def _volumes_and_panels():
    return [
        {"id": "gasSign", "name": "PlacaPosto", "active": False, "position": [25, 3, 40],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "Placa"}]},
        _volume("gasSignZone", "MostrarPlaca", (20, 1, 40), (12, 4, 12),
                {"type": "Trigger", "Objeto": "gasSign"}),
        {"id": "fuelPanel", "name": "PainelPosto", "parent": CANVAS, "active": False,
         "components": [{"type": "Text", "text": "Posto"}]},
        _volume("fuelPanelZone", "PainelZona", (-20, 1, 40), (12, 4, 12),
                {"type": "OffCanvas", "Canvas1": "fuelPanel"}),
    ]


def _culling():
    trees = []
    for i in range(10):
        trees.append({"id": f"tree{i}", "name": "Arvore", "position": [-12, 0, 20 * i + 10],
                      "components": [{"type": "MeshRenderer", "mesh": "tree",
                                      "materialName": "Arvore", "color": [0.1, 0.5, 0.1, 1]}]})
    trees.append({"id": "culling", "name": "Otimizacao",
                  "components": [{"type": "Otimizacao", "_OBJETOS": [t["id"] for t in trees],
                                  "DistanciaMaxima": 60}]})
    return trees


def add_objects(objects):
    ids = {o["id"] for o in objects}
    for needed in (TRUCK, CANVAS):
        if needed not in ids:
            raise SystemExit(f"driving_scene_extras: the scene has no '{needed}' object")
    for group in (_lights(), _speaker(), _cab_controls(), _teleports(), _volumes_and_panels(),
                  _culling()):
        objects.extend(group)
