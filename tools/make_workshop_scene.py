#!/usr/bin/env python3
"""Writes assets/scenes/workshop.json: the store, the wallet, the truck on show with sixty wheel
objects (fifteen sets of four), four sticker families of nine, the Px part and the spoiler; the
wheel shop's buttons and its insufficient-money notice; the workshop's menu with one panel per
family; a button back to the garage. Run it again after changing the layout or the prices; its
output is committed."""
import math
import pathlib

from interface_words import words
from scene_file import write_scene

WHEEL_SETS = 15
WHEEL_PRICES = [8000, 12000, 18000, 25000, 35000]  # only the first five sets are for sale
WHEEL_PLACES = [("DianteiraEsquerda", (-1.1, 0.5, 2.4)), ("DianteiraDireita", (1.1, 0.5, 2.4)),
                ("TraseiraEsquerda", (-1.1, 0.5, -2.2)), ("TraseiraDireita", (1.1, 0.5, -2.2))]

# (id suffix, operation suffix, shown name, prices, place of the stickers on the truck)
STICKER_FAMILIES = [
    ("Stickers", "Adesivos", "Lateral", [1000, 1200, 1500, 1800, 2000, 2500, 3000, 3500, 4000],
     (1.3, 1.6, 0)),
    ("StickersP1", "AdesivosP1", "Porta", [1500, 1800, 2100, 2400, 2700, 3000, 3500, 4000, 4500],
     (1.3, 1.8, 2.0)),
    ("StickersP2", "AdesivosP2", "Capô", [2000, 2300, 2600, 3000, 3400, 3800, 4200, 4600, 5000],
     (0, 1.9, 2.8)),
    ("StickersP3", "AdesivosP3", "Traseira", [2500, 2800, 3200, 3600, 4000, 4500, 5000, 5500, 6000],
     (0, 1.6, -3.0)),
]
# (id suffix, operation suffix, shown name, price, place on the truck)
ADD_ONS = [("Px", "Px", "Px", 15000, (0, 2.9, 1.6)),
           ("Spoiler", "Aerofolio", "Aerofólio", 20000, (0, 3.1, 1.2))]


def button(oid, name, parent, bindings, active=True, position=(0, 0, 0)):
    return {"id": oid, "name": name, "parent": parent, "active": active, "position": list(position),
            "components": [{"type": "Button", "onClick": bindings}]}


def call(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def stack(anchor, vertical, modal=False):
    """Lines its object's children up from a side of the screen (engine "Stack")."""
    c = {"type": "Stack", "anchor": anchor, "vertical": vertical}
    if modal:
        c["modal"] = True
    return c


def status(oid, parent):
    """A panel's words on the item on show: which of how many, and its price or state."""
    return {"id": oid, "name": oid[0].upper() + oid[1:], "parent": parent,
            "components": [{"type": "Text", "fontSize": 24, "color": [1, 1, 1, 1],
                            "textKey": "shop.item", "textArgs": ["1", "1", ""]}]}


def yawed(v, yaw=150.0):
    """A point of the truck (turned by `yaw` about y) in the world."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return [round(v[0] * c + v[2] * s, 3), round(v[1], 3), round(-v[0] * s + v[2] * c, 3)]


def framings():
    """Per tab, where the camera stands and what it looks at: the part being chosen."""
    def at(target, offset):
        t = yawed(target)
        return [round(a + b, 3) for a, b in zip(t, yawed(offset))], t
    views = [([-5, 3.6, -11], [-0.57, 1.52, -0.04])]  # wheels: the whole truck, as it opens
    views += [at(pos, off) for pos, off in (((1.3, 1.6, 0), (11.0, 1.8, 1.0)),     # side
                                            ((1.3, 1.8, 2.0), (8.5, 1.2, 3.0)),    # door
                                            ((0, 1.9, 2.8), (2.5, 3.0, 9.0)),      # bonnet
                                            ((0, 1.6, -3.0), (2.5, 1.8, -11.0)))]  # rear
    views += [at((0, 2.9, 1.6), (5.0, 4.5, 8.0)), at((0, 3.1, 1.2), (5.0, 5.0, 7.5))]
    return views


def workshop(operation):
    return call("workshop", "Oficina", operation)


def sticker_id(suffix, k):
    return f"sticker{k}" if suffix == "Stickers" else f"sticker{suffix[-2:]}_{k}"


def scene(name="workshop", back_to="garage"):
    """The workshop scene; its way back leads to the scene `back_to`."""
    objects = [
        {"id": "store", "name": "DataStore", "tag": "DATA", "components": [{"type": "DataGame"}]},
        {"id": "canvas", "name": "Canvas"},
        {"id": "workshopTopLeft", "name": "WorkshopTopLeft", "parent": "canvas",
         "components": [stack("UpperLeft", True)]},
        {"id": "workshopTopRight", "name": "WorkshopTopRight", "parent": "canvas",
         "components": [stack("UpperRight", True)]},
        {"id": "workshopBottom", "name": "WorkshopBottom", "parent": "canvas",
         "components": [stack("LowerCenter", True)]},
        {"id": "wallet", "name": "Wallet", "parent": "workshopTopLeft", "position": [-560, 320, 0],
         "components": [{"type": "Text", "text": "", "fontSize": 28},
                        {"type": "Dinheiro", "DinheiroUI": "wallet"}]},
        button("moreMoney", "MaisDinheiro", "workshopTopLeft",
               [call("wallet", "Dinheiro", "MaisDinheiro")], position=(-380, 320, 0)),
        {"id": "menu", "name": "Menu", "components": [{"type": "Menu"}]},
        button("backToGarage", "VoltarGaragem", "workshopTopRight",
               [call("menu", "Menu", "ChangeScene", back_to)], position=(560, 320, 0)),
        {"id": "truck", "name": "CaminhãoOficina", "rotation": [0, 150, 0]},
        {"id": "wheels", "name": "Rodas", "parent": "truck"},
        # The shop floor, the truck's body and the camera that shows them.
        # A truck whose axles are where the wheel places are (tools/make_models.py).
        {"id": "truckBody", "name": "Carroceria", "parent": "truck", "position": [0, 0, 2.4],
         "components": [{"type": "MeshRenderer", "mesh": "truck15"}]},
        {"id": "shopFloor", "name": "PisoOficina", "scale": [6, 1, 6],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materialName": "PisoOficina",
                         "color": [0.55, 0.55, 0.52, 1]}]},
        {"id": "shopWall", "name": "ParedeOficina", "position": [0, 3.9, 12], "scale": [40, 8, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materialName": "ParedeOficina",
                         "color": [0.35, 0.45, 0.55, 1]}]},
        {"id": "workshopCamera", "name": "CameraOficina", "tag": "MainCamera",
         "position": [-5, 3.6, -11], "rotation": [10, 22, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}]},
    ]

    # The truck on show: sixty wheels, the stickers, the Px part and the spoiler.
    for m in range(WHEEL_SETS):
        for j, (place, pos) in enumerate(WHEEL_PLACES):
            objects.append({"id": f"wheel{4 * m + j}", "name": f"Roda{m} {place}",
                            "parent": "wheels", "active": m == 0, "position": list(pos),
                            "components": [{"type": "MeshRenderer", "mesh": f"wheel{m:02d}"}]})
    for suffix, _, shown, _, pos in STICKER_FAMILIES:
        for k in range(9):
            objects.append({"id": sticker_id(suffix, k), "name": f"Adesivo {shown} {k + 1}",
                            "parent": "truck", "active": False, "position": list(pos)})
    for suffix, _, shown, _, pos in ADD_ONS:
        objects.append({"id": f"{suffix[0].lower()}{suffix[1:]}0", "name": shown,
                        "parent": "truck", "active": False, "position": list(pos)})

    # The wheel shop: browse buttons get their listeners from the shop's start hook.
    objects += [
        {"id": "wheelShop", "name": "LojaRodas", "parent": "workshopBottom",
         "position": [-420, -200, 0],
         "components": [{"type": "ActiveSwitch"}, stack("LowerCenter", False)]},
        {"id": "wheelBuyItem", "name": "ComprarItem", "parent": "wheelShop",
         "position": [0, 60, 0], "components": [{"type": "Text", "text": "Rodas", "fontSize": 30,
                                                 "color": [1, 1, 1, 1]}]},
        button("wheelPrevious", "AnteriorRodas", "wheelShop", [], position=(-120, 0, 0)),
        status("wheelStatus", "wheelShop"),
        button("wheelNext", "ProximoRodas", "wheelShop", [], position=(120, 0, 0)),
        button("wheelBuy", "ComprarRodas", "wheelShop", [call("wheelSelector", "SeleçaoRodas",
                                                              "Comprar")], position=(-60, -60, 0)),
        button("wheelEquip", "EquiparRodas", "wheelShop",
               [call("wheelSelector", "SeleçaoRodas", "Equipar")], position=(60, -60, 0)),
        # Shown by the shop when a set cannot be bought; its own button puts it away.
        {"id": "noMoney", "name": "DinheiroInsuficiente", "parent": "canvas", "active": False,
         "components": [{"type": "ActiveSwitch"}, stack("MiddleCenter", True, modal=True)]},
        {"id": "noMoneyText", "name": "TextoDinheiroInsuficiente", "parent": "noMoney",
         "components": [{"type": "Text", "text": "Dinheiro insuficiente", "fontSize": 36,
                         "color": [1, 1, 1, 1]}]},
        button("noMoneyClose", "FecharAviso", "noMoney",
               [call("noMoney", "ActiveSwitch", "Hide")], position=(0, -60, 0)),
    ]

    # The workshop in tabs: wheels, the four sticker places, Px and spoiler. A tab leaves the
    # family on show, hides every panel and shows its own (entering its family); a panel's
    # way back leads to the wheels. The panel on show sits over the tabs at the bottom.
    families = [(s, op, shown) for s, op, shown, _, _ in STICKER_FAMILIES + ADD_ONS]
    panels = ["wheelShop"] + [f"panel{suffix}" for suffix, _, _ in families]
    leave_all = [workshop(f"Sair{op}") for _, op, _ in families]
    hide_all = [call(p, "ActiveSwitch", "Hide") for p in panels]
    for suffix, op, shown in families:
        panel = f"panel{suffix}"
        objects.append({"id": panel, "name": f"Painel {shown}", "parent": "workshopBottom",
                        "active": False, "position": [420, -200, 0],
                        "components": [{"type": "ActiveSwitch"}, stack("LowerCenter", False)]})
        objects += [
            button(f"previous{suffix}", f"Anterior{op}", panel, [workshop(f"Anterior{op}")],
                   position=(-120, 0, 0)),
            status(f"status{suffix}", panel),
            button(f"next{suffix}", f"Proximo{op}", panel, [workshop(f"Proximo{op}")],
                   position=(120, 0, 0)),
            button(f"buy{suffix}", f"Comprar{op}", panel, [workshop(f"Comprar{op}")],
                   position=(-60, -60, 0)),
            button(f"use{suffix}", f"Usar{op}", panel, [workshop(f"Usar{op}")],
                   position=(-60, -60, 0)),
            button(f"leave{suffix}", f"Sair{op}", panel,
                   [workshop(f"Sair{op}"), call(panel, "ActiveSwitch", "Hide"),
                    call("wheelShop", "ActiveSwitch", "Show")], position=(0, -120, 0)),
        ]
    objects.append({"id": "workshopMenu", "name": "MenuOficina", "parent": "workshopBottom",
                    "position": [420, -200, 0],
                    "components": [{"type": "ActiveSwitch"}, stack("LowerCenter", False)]})
    objects.append(button("enterWheels", "EntrarRodas", "workshopMenu",
                          leave_all + hide_all + [call("wheelShop", "ActiveSwitch", "Show")]))
    for suffix, op, shown in families:
        panel = f"panel{suffix}"
        objects.append(button(
            f"enter{suffix}", f"Entrar{op}", "workshopMenu",
            leave_all + hide_all + [workshop(f"Entrar{op}"), call(panel, "ActiveSwitch", "Show")]))
        objects[-1]["components"][0]["captionKey"] = f"tab.{suffix[0].lower()}{suffix[1:]}"
    objects[-1 - len(families)]["components"][0]["captionKey"] = "tab.wheels"
    views = framings()
    objects.append({"id": "showcase", "name": "VitrineOficina", "components": [{
        "type": "VitrineOficina", "Abas": ["enterWheels"] + [f"enter{s}" for s, _, _ in families],
        "Paineis": panels,
        "Estados": ["wheelStatus"] + [f"status{s}" for s, _, _ in families],
        "Loja": "workshop", "Rodas": "wheelSelector", "Camera": "workshopCamera",
        "Posicoes": [v[0] for v in views], "Alvos": [v[1] for v in views]}]})

    objects.append({"id": "wheelSelector", "name": "SeleçaoRodas", "components": [{
        "type": "SeleçaoRodas",
        "Rodas": [f"wheel{i}" for i in range(4 * WHEEL_SETS)],
        "BotaoComprar": "wheelBuy", "BotaoEquipar": "wheelEquip",
        "ValorRodas": WHEEL_PRICES,
        "ComprarItem": "wheelBuyItem", "DinheiroInsuficiente": "noMoney",
        "BotaoProximo": "wheelNext", "BotaoAnterior": "wheelPrevious"}]})
    oficina = {"type": "Oficina"}
    for suffix, op, _, prices, _ in STICKER_FAMILIES:
        oficina["Valor" + op] = prices
    oficina["ValorPx"] = ADD_ONS[0][3]
    oficina["ValorAerofolio"] = ADD_ONS[1][3]
    for suffix, op, _, _, _ in STICKER_FAMILIES:
        oficina[op] = [sticker_id(suffix, k) for k in range(9)]
    oficina["Px"] = ["px0"]
    oficina["Aerofolio"] = ["spoiler0"]
    oficina.update({
        "BotaoProximoAdesivos": "nextStickers", "BotaoAnteriorAdesivos": "previousStickers",
        "BotaoProximoPx": "nextPx", "BotaoAnteriorPx": "previousPx",
        "BotaoProximoAerofolio": "nextSpoiler", "BotaoAnteriorAerofolio": "previousSpoiler",
        "QuantidadeAdesivos": 8, "QuantidadePx": 0, "QuantidadeAerofolio": 0,
        "BotaoComprarAdv": "buyStickers", "BotaoUsarAdv": "useStickers",
        "BotaoComprarAdvP1": "buyStickersP1", "BotaoUsarAdvP1": "useStickersP1",
        "BotaoComprarAdvP2": "buyStickersP2", "BotaoUsarAdvP2": "useStickersP2",
        "BotaoComprarAdvP3": "buyStickersP3", "BotaoUsarAdvP3": "useStickersP3",
        "BotaoComprarPx": "buyPx", "BotaoUsarPx": "usePx",
        "BotaoComprarAero": "buySpoiler", "BotaoUsarAero": "useSpoiler"})
    objects.append({"id": "workshop", "name": "Oficina", "components": [oficina]})
    # Browse limits the two screens leave to the scene: the wheel sets and families P1..P3.
    limits = {"type": "LimitesLoja", "BotaoProximoRodas": "wheelNext",
              "BotaoAnteriorRodas": "wheelPrevious", "QuantidadeRodas": WHEEL_SETS - 1,
              "Loja": "workshop", "QuantidadeAdesivosP": 8}
    for n in (1, 2, 3):
        limits[f"BotaoProximoP{n}"] = f"nextStickersP{n}"
        limits[f"BotaoAnteriorP{n}"] = f"previousStickersP{n}"
    objects.append({"id": "limits", "name": "LimitesLoja", "components": [limits]})

    return {"name": name, "objects": objects}


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "workshop.json"
    made = scene()
    words(made["objects"])
    write_scene(out, made)


if __name__ == "__main__":
    main()
