"""The words on the scenes' widgets: every button gets the string-table key of its caption
(assets/strings/<language>.json) and every fixed label the key of its text, from the object's
name or the label's text. The scene generators run words(objects) on their objects before
writing, so a caption never falls back to an object name."""
import re

# Object name (a trailing number taken off and passed as {0}) -> caption key.
BUTTONS = {
    "MaisDinheiro": "button.moreMoney",
    "Proximo": "button.next",
    "Anterior": "button.previous",
    "Oficina": "button.workshop",
    "Estrada": "button.road",
    "FecharAnuncio": "button.closeAd",
    "Anuncio": "button.showAd",
    "AssistirAnuncio": "button.watchAd",
    "Começar": "button.drive",
    "Comprar": "button.buy",
    "Sobre": "button.about",
    "MostrarFPS": "button.fps",
    "Abastecer": "button.refuel",
    "Recuperar": "button.recover",
    "BotaoCamera": "button.camera",
    "Garagem": "button.garage",
    "Pausa": "button.pause",
    "Ajustes": "button.settings",
    "GPS": "button.gps",
    "Destino Cidade": "button.destinationTown",
    "Destino Depósito": "button.destinationDepot",
    "Destino Posto": "button.destinationFuel",
    "Destino Garagem": "button.destinationGarage",
    "Cidade": "button.teleportTown",
    "Carga": "button.cargo",
    "Carga Soja": "cargo.soja",
    "Carga Milho": "cargo.milho",
    "Carga Café": "cargo.cafe",
    "Carga Madeira": "cargo.madeira",
    "Carga Combustível": "cargo.combustivel",
    "Carga Contêiner": "cargo.conteiner",
    "Carga Carros": "cargo.carros",
    "EntregarCarga": "button.deliver",
    "PagarPedagio": "button.payToll",
    "Porta": "button.trunk",
    "BotaoPorta": "button.door",
    "BotaoBuzina": "button.horn",
    "SoltarBuzina": "button.releaseHorn",
    "BotaoAbafador": "button.muffler",
    "Continuar": "button.resume",
    "VoltarGaragem": "button.garage",
    "FecharAviso": "button.ok",
    "EntrarAdesivos": "button.stickers",
    "EntrarAdesivosP": "button.stickerFamily",
    "EntrarPx": "button.px",
    "EntrarAerofolio": "button.spoiler",
    "AnteriorRodas": "button.previous",
    "ProximoRodas": "button.next",
    "ComprarRodas": "button.buy",
    "EquiparRodas": "button.equip",
    "AnteriorAdesivos": "button.previous",
    "ProximoAdesivos": "button.next",
    "ComprarAdesivos": "button.buy",
    "UsarAdesivos": "button.use",
    "SairAdesivos": "button.back",
    "AnteriorAdesivosP": "button.previous",
    "ProximoAdesivosP": "button.next",
    "ComprarAdesivosP": "button.buy",
    "UsarAdesivosP": "button.use",
    "SairAdesivosP": "button.back",
    "AnteriorPx": "button.previous",
    "ProximoPx": "button.next",
    "ComprarPx": "button.buy",
    "UsarPx": "button.use",
    "SairPx": "button.back",
    "AnteriorAerofolio": "button.previous",
    "ProximoAerofolio": "button.next",
    "ComprarAerofolio": "button.buy",
    "UsarAerofolio": "button.use",
    "SairAerofolio": "button.back",
    "Som": "settings.masterVolume",
    "Música": "settings.musicVolume",
    "km/h ou mph": "settings.unit",
    "Mostrar FPS": "settings.fps",
    "Teclas padrão": "settings.defaultKeys",
    "Idioma do aparelho": "settings.deviceLanguage",
    "Português": "language.pt_BR",
    "English": "language.en_US",
    "Español": "language.es_ES",
    "Gráficos baixos": "settings.qualityLow",
    "Gráficos médios": "settings.qualityMedium",
    "Gráficos altos": "settings.qualityHigh",
    "Trânsito": "settings.traffic",
    # The driving screen's own.
    "ToqueBotoes": "hud.touchButtons",
    "ToqueVolante": "hud.touchWheel",
}

# A fixed label's text (a pattern; its groups become the arguments) -> text key.
LABELS = [
    (r"Posto", "label.fuelStation", []),
    (r"Pausa", "label.paused", []),
    (r"Carregando", "label.loading", []),
    (r"Sem combustível!.*", "label.outOfFuel", []),
    (r"Recuperando o caminhão\.\.\.", "label.recovering", []),
    (r"Multa por excesso de velocidade!", "label.fine", []),
    (r"Rodas", "label.wheels", []),
    (r"Dinheiro insuficiente", "label.notEnoughMoney", []),
    (r"Depósito Cidade (\d+): cargas", "label.depotTitle", ["{}"]),
    (r"Pedágio: (\d+)", "label.tollPrice", ["money:{}"]),
]


def _split(name):
    m = re.fullmatch(r"(.*?)\s*(\d+)%?", name)
    return (m.group(1), m.group(2)) if m else (name, None)


def caption_key(name):
    """(key, args) of a button's caption from its object's name; KeyError when unknown."""
    if name in BUTTONS:
        return BUTTONS[name], []
    base, number = _split(name)
    if base in BUTTONS and number is not None:
        return BUTTONS[base], [str(int(number))]
    raise KeyError(f"no caption key for a button named {name!r} (add it to tools/interface_words.py)")


def words(objects):
    """Sets captionKey/captionArgs on every button (but one written with no words: an icon) and
    textKey/textArgs on every fixed label."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "Button" and "captionKey" not in c and c.get("caption") != "":
                key, args = caption_key(o["name"])
                c.pop("caption", None)
                c["captionKey"] = key
                if args:
                    c["captionArgs"] = args
            elif c["type"] == "Text" and c.get("text") and "textKey" not in c:
                for pattern, key, args in LABELS:
                    m = re.fullmatch(pattern, c["text"])
                    if m:
                        c["textKey"] = key
                        if args:
                            c["textArgs"] = [a.format(*m.groups()) for a in args]
                        break
    return objects
