#!/usr/bin/env python3
"""Writes assets/scenes/road.json: a straight road along +z with the truck at its start, a toll
plaza (pay button, barrier arm and its trigger volume), a speed radar, the fuel gauge and the
refuelling station with their labels and refuel button, the seven cargo buttons and the deliver
button, the wallet, a car of traffic in the other lane and a button back to the garage. Run it
again after changing the layout or the prices; its output is committed."""
import pathlib

from interface_words import words
from scene_file import write_scene

TRIGGERS = 10  # layer names: assets/config/physics.json
TRAFFIC = 9

TOLL = 50.0
TOLL_Z = 100.0
RADAR_Z = 200.0
SPEED_LIMIT = 80.0  # km/h
FINE = 150.0
FUEL_PRICE = 6.0
TRUCK_Y = 1.52  # half the truck's height, and a little air to settle in
FUEL_RATE = 0.5  # gauge units per second: a full tank lasts 200 s
CARGO_PAY = [800, 1200, 1500, 2000, 2500, 3200, 4000]
CARGO_NAMES = ["Soja", "Milho", "Café", "Madeira", "Combustível", "Contêiner", "Carros"]


def call(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(oid, name, bindings, position, parent="canvas"):
    return {"id": oid, "name": name, "parent": parent, "position": list(position),
            "components": [{"type": "Button", "onClick": bindings}]}


def label(oid, name, position, text="", active=True, size=24, parent="canvas"):
    return {"id": oid, "name": name, "parent": parent, "active": active,
            "position": list(position), "components": [{"type": "Text", "text": text,
                                                        "fontSize": size}]}


def box(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "size": list(size), "center": list(center),
            "isTrigger": trigger}


def main():
    objects = [
        {"id": "store", "name": "DataStore", "tag": "DATA", "components": [{"type": "DataGame"}]},
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -14],
         "rotation": [15, 0, 0], "components": [{"type": "Camera"}]},
        {"id": "ground", "name": "Estrada", "position": [0, -0.5, 450],
         "components": [box((30, 1, 1000))]},
        # The truck's origin is the middle of its box (1.5 m up), its centre of mass.
        {"id": "truck", "name": "Caminhão", "tag": "Player", "position": [0, TRUCK_Y, 0],
         "components": [
             {"type": "RigidBody", "mass": 8000, "friction": 0, "angularDrag": 0.5},
             box((2.5, 3, 8)),
             {"type": "SpeedOMeter", "speedText": "speed", "previousText": "",
              "speedUnit": "kmh", "decimalPlaces": 0}]},
    ]
    for k in range(7):
        objects.append({"id": f"cargo{k + 1}", "name": f"Carga {CARGO_NAMES[k]}",
                        "parent": "truck", "active": False, "position": [0, 1.9, -1]})
    objects += [
        {"id": "traffic", "name": "Tráfego", "layer": TRAFFIC, "position": [-6, 0.75, RADAR_Z - 20],
         "components": [{"type": "RigidBody", "kind": "Kinematic"},
                        box((2, 1.5, 4))]},
        # Toll plaza: the booth, the post with its arm, and the volume the barrier watches.
        {"id": "tollBooth", "name": "Pedágio", "position": [8, 0, TOLL_Z],
         "components": [{"type": "Pedagio", "ValorPedagio": TOLL, "PedagioPago": False}]},
        {"id": "barrierPost", "name": "PosteCancela", "position": [4.5, 1, TOLL_Z]},
        {"id": "barrierArm", "name": "Cancela", "parent": "barrierPost"},
        {"id": "tollGate", "name": "TriggerCancela", "layer": TRIGGERS, "position": [0, 3, TOLL_Z],
         "components": [box((8, 6, 4), trigger=True),
                        {"type": "TriggerCancela", "Cancela": "barrierArm", "script": "tollBooth",
                         "RotateAberto": [0, 0, 80], "RotateFechado": [0, 0, 0],
                         "AbreCancela": False}]},
        # Speed radar across both lanes.
        {"id": "radar", "name": "Radar", "layer": TRIGGERS, "position": [-3, 3, RADAR_Z],
         "components": [box((20, 6, 4), trigger=True),
                        {"type": "Radar", "AvisoMulta": "fineWarning",
                         "VelocidadePermitida": SPEED_LIMIT, "Script": "truck",
                         "ValorMulta": FINE}]},
        # Fuel: the gauge burns while driving, the station fills once the tank is dry.
        {"id": "fuel", "name": "Gasolina", "components": [{
            "type": "Gasolina", "GasolinaTruck": 100, "Velocidade": FUEL_RATE,
            "PrecoLitro": FUEL_PRICE, "PrecoTotal": 0, "GasolinaUI": "fuelGauge",
            "AvisoAcabouGasolina": "fuelWarning", "Script": "station"}]},
        {"id": "station", "name": "Posto", "components": [{
            "type": "Abastecer", "enabled": False, "Script": "fuel", "Abastecendo": False,
            "ValorCombustivel": "fuelPrice", "TotalCombustivel": "fuelTotal"}]},
        {"id": "jobs", "name": "Trabalho", "components": [{
            "type": "Trabalho", "Cargas": [f"cargo{k + 1}" for k in range(7)], "IdCarga": 0,
            "ValorCargas": CARGO_PAY}]},
        {"id": "canvas", "name": "Canvas"},
        {"id": "wallet", "name": "Wallet", "parent": "canvas", "position": [-560, 320, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 28},
                        {"type": "Dinheiro", "DinheiroUI": "wallet"}]},
        button("moreMoney", "MaisDinheiro",
               [call("wallet", "Dinheiro", "MaisDinheiro")], (-380, 320, 0)),
        label("speed", "Velocimetro", (520, -300, 0), size=36),
        {"id": "fuelGauge", "name": "BarraGasolina", "parent": "canvas",
         "position": [-520, -300, 0],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 100,
                         "wholeNumbers": False, "value": 100}]},
        label("fuelWarning", "AvisoSemGasolina", (0, 200, 0), "Sem combustível! Abasteça.",
              active=False, size=32),
        label("fuelPrice", "ValorCombustivel", (-520, -240, 0)),
        label("fuelTotal", "TotalCombustivel", (-520, -200, 0)),
        button("refuel", "Abastecer", [call("station", "Abastecer", "AbastecerTruck")],
               (-360, -240, 0)),
        button("payToll", "PagarPedagio", [call("tollBooth", "Pedagio", "CobrarPedagio")],
               (360, 0, 0)),
        label("fineWarning", "AvisoMulta", (0, 140, 0), "Multa por excesso de velocidade!",
              active=False, size=32),
    ]
    for k in range(7):
        objects.append(button(f"cargoButton{k + 1}", f"Carga{k + 1}",
                              [call("jobs", "Trabalho", f"SetCarga{k + 1}")],
                              (-300 + 100 * k, 300, 0)))
    objects += [
        button("deliver", "EntregarCarga", [call("jobs", "Trabalho", "EntregarCarga")],
               (420, 300, 0)),
        {"id": "menu", "name": "Menu", "components": [{"type": "Menu"}]},
        button("toGarage", "Garagem", [call("menu", "Menu", "ChangeScene", "garage")],
               (560, 320, 0)),
    ]
    scene = {"name": "road", "objects": words(objects)}
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "road.json"
    write_scene(out, scene)


if __name__ == "__main__":
    main()
