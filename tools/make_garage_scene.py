#!/usr/bin/env python3
"""Writes assets/scenes/garage.json: the store, the wallet, twenty display models, twenty
drivable trucks, a start and a buy button per truck, browse buttons, the price label, the
lock overlay and the buttons to the workshop and the road. Run it again after changing the
layout or the prices; its output is committed."""
import importlib.util
import pathlib

from interface_words import words
from scene_file import write_scene

def _models():
    spec = importlib.util.spec_from_file_location(
        "make_models", pathlib.Path(__file__).resolve().parent / "make_models.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


MODELS = _models()

PRICES = [0, 15000, 30000, 45000, 60000, 80000, 100000, 120000, 140000, 160000,
          185000, 210000, 235000, 260000, 290000, 320000, 350000, 385000, 420000, 460000]
NAMES = ["Leve", "Carroceria", "Baú", "Cavalo 4x2", "Prancha", "Cavalo 6x2", "Frigorífico",
         "Tanque", "Sider", "Canavieiro", "Porta-contêiner", "Leiteiro", "Bitrem", "Florestal",
         "Rodotrem", "Combustível", "Graneleiro", "Químico", "Baú 6x4", "Baú 8x4"]

# The trucks' wheelbases, as tools/make_models.py builds them (front axle to rear axle).
WHEELBASES = [3.6, 3.6, 3.8, 3.8, 4.0, 4.0, 4.0, 4.2, 4.2, 4.2, 4.4, 4.4, 4.4, 4.6, 4.6, 4.6,
              4.8, 4.8, 5.0, 5.2]


def start_op(i):
    return f"Começar{i + 1:02d}"


def buy_op(i):
    return "Comprar0" if i == 0 else f"Comprar{i:02d}"


def button(oid, name, parent, bindings, active=True, position=(0, 0, 0)):
    return {"id": oid, "name": name, "parent": parent, "active": active, "position": list(position),
            "components": [{"type": "Button", "onClick": bindings}]}


def main():
    objects = [
        {"id": "store", "name": "DataStore", "tag": "DATA", "components": [{"type": "DataGame"}]},
        {"id": "canvas", "name": "Canvas"},
        {"id": "garageUI", "name": "GarageUI", "parent": "canvas",
         "components": [{"type": "ActiveSwitch"}]},
        {"id": "wallet", "name": "Wallet", "parent": "canvas", "position": [-560, 320, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 28},
                        {"type": "Dinheiro", "DinheiroUI": "wallet"}]},
        button("moreMoney", "MaisDinheiro", "canvas",
               [{"target": "wallet", "component": "Dinheiro", "operation": "MaisDinheiro"}],
               position=(-380, 320, 0)),
        {"id": "price", "name": "Price", "parent": "garageUI", "position": [0, -240, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 32}]},
        {"id": "lock", "name": "Cadeado", "parent": "garageUI", "position": [0, 0, 0]},
        button("next", "Proximo", "garageUI",
               [{"target": "selector", "component": "SelectionCar", "operation": "Proximo"}],
               position=(520, 0, 0)),
        button("previous", "Anterior", "garageUI",
               [{"target": "selector", "component": "SelectionCar", "operation": "Anterior"}],
               position=(-520, 0, 0)),
        # The ways out of the garage; the other scenes bring their own way back.
        {"id": "levelLoader", "name": "LevelLoader", "components": [{"type": "LevelLoader"}]},
        button("toWorkshop", "Oficina", "garageUI",
               [{"target": "levelLoader", "component": "LevelLoader", "operation": "LoadLevel",
                 "argument": "workshop"}],
               position=(520, 320, 0)),
        button("toRoad", "Estrada", "garageUI",
               [{"target": "levelLoader", "component": "LevelLoader", "operation": "LoadLevel",
                 "argument": "road"}],
               position=(520, 240, 0)),
        # Adverts: a banner and the full-screen formats are asked for at start; the buttons
        # show them when they are ready.
        {"id": "ads", "name": "AdManager", "components": [{"type": "AdManager"},
                                                          {"type": "AdOverlay", "closeButton": "adClose"}]},
        button("adClose", "FecharAnuncio", "canvas",
               [{"target": "ads", "component": "AdOverlay", "operation": "Close"}],
               active=False, position=(600, 340, 0)),
        button("showInterstitial", "Anuncio", "garageUI",
               [{"target": "ads", "component": "AdManager", "operation": "ShowInterstitial"}],
               position=(-520, 240, 0)),
        button("watchAd", "AssistirAnuncio", "garageUI",
               [{"target": "ads", "component": "AdManager", "operation": "WatchAd"}],
               position=(-520, 160, 0)),
        {"id": "showroom", "name": "Vitrine"},
        {"id": "drivable", "name": "CarrosProgramados", "active": False},
    ]
    # What the player looks at: a yard with the selected model in it, seen by the camera.
    objects += [
        {"id": "garageCamera", "name": "CameraGaragem", "tag": "MainCamera",
         "position": [0, 3.4, -12], "rotation": [9, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"id": "yardFloor", "name": "Piso", "scale": [40, 1, 40],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "PisoGaragem",
                         "color": [0.42, 0.44, 0.4, 1]}]},
        {"id": "platform", "name": "Plataforma", "position": [0, 0.05, 0], "scale": [12, 0.1, 12],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                         "materialName": "Plataforma", "color": [0.75, 0.75, 0.78, 1]}]},
        {"id": "backWall", "name": "Parede", "position": [0, 3.9, 16], "scale": [60, 8, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "Parede",
                         "color": [0.8, 0.72, 0.6, 1]}]},
    ]
    for i in range(20):
        # The model's origin is on the ground under its front axle: the body and the wheels
        # sit around the platform's centre.
        half = WHEELBASES[i] / 2
        objects.append({"id": f"model{i}", "name": f"Modelo {NAMES[i]}", "parent": "showroom",
                        "position": [0, 0.1, 0], "rotation": [0, 150, 0]})
        objects.append({"id": f"model{i}Body", "name": "Carroceria", "parent": f"model{i}",
                        "position": [0, 0, half],
                        "components": [{"type": "MeshRenderer", "mesh": f"truck{i:02d}"}]})
        if MODELS.has_trailer(i):
            # Its semi-trailer (a model of its own) on the fifth wheel.
            front, back = MODELS.trailer_span(i)
            objects.append({"id": f"model{i}Trailer", "name": "Carreta", "parent": f"model{i}Body",
                            "position": [0, MODELS.HITCH_HEIGHT, round((front + back) / 2, 3)],
                            "components": [{"type": "MeshRenderer",
                                            "mesh": f"truck{i:02d}_trailer"}]})
        for w, (x, z) in enumerate([(-1.1, half), (1.1, half), (-1.1, -half), (1.1, -half)]):
            objects.append({"id": f"model{i}Wheel{w}", "name": "Roda", "parent": f"model{i}",
                            "position": [x, 0.52, z],
                            "components": [{"type": "MeshRenderer", "mesh": "wheel00"}]})
    for i in range(20):
        objects.append({"id": f"truck{i}", "name": f"Caminhão {NAMES[i]}", "parent": "drivable",
                        "active": i == 0})
    for i in range(20):
        objects.append(button(
            f"start{i}", f"Começar{i}", "garageUI",
            [{"target": "selector", "component": "SelectionCar", "operation": start_op(i)},
             {"target": "garageUI", "component": "ActiveSwitch", "operation": "Hide"}],
            active=i == 0, position=(0, -300, 0)))
    for i in range(20):
        objects.append(button(
            f"buy{i}", f"Comprar{i}", "lock",
            [{"target": "bar", "component": "BarBloqueio", "operation": buy_op(i)}],
            active=False, position=(0, -300, 0)))
    # The selector runs before the bar: for a locked truck the bar has the last word on the
    # start buttons both of them set.
    objects.append({"id": "selector", "name": "Selector", "components": [{
        "type": "SelectionCar",
        "BotaoProximo": "next", "BotaoAnterior": "previous",
        "Veiculos": [f"model{i}" for i in range(20)],
        "VeiculosProgramados": [f"truck{i}" for i in range(20)],
        "BotaoComeçar": [f"start{i}" for i in range(20)],
        "CarrosProgramadosObject": "drivable",
        "QuantidadeVeiculos": 19}]})
    objects.append({"id": "bar", "name": "PurchaseBar", "components": [{
        "type": "BarBloqueio",
        "BotoesComecar": [f"start{i}" for i in range(20)],
        "BotoesComprar": [f"buy{i}" for i in range(20)],
        "BlocksCar": "lock",
        "BoolsCars": [i == 0 for i in range(20)],
        "ValorVeiculos": PRICES,
        "ValorVeiculoUI": "price"}]})
    scene = {"name": "garage", "objects": words(objects)}
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "garage.json"
    write_scene(out, scene)


if __name__ == "__main__":
    main()
