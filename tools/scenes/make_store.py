#!/usr/bin/env python3
"""Writes the garage scene assets/scenes/Store.json: the turntable with the four car models, a
details panel per car (name, parameter bars, upgrade items), the car menu's buttons, the level
select with a card per level, the coin balance, the pop-up, the loading fade and the advertising
facade. Deterministic: the same script writes the same bytes.

    python3 tools/scenes/make_store.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

# Garage order: object name (= ownership key "InCollection" + name), shown name, price in coins.
CARS = [("Car1", "HATCHBACK", 0), ("Car2", "MUSCLE", 60), ("Car3", "PICK-UP", 250), ("Car4", "WEDGE", 600)]
PAINTS = ["red", "blue", "yellow", "green", "orange", "purple", "black", "white"]
LEVELS = ["GREEN HILLS", "RED CANYON", "FROST", "DUSK HILLS"]
LEVEL_TAGS = ["SWEEPERS AND A CHICANE", "TECHNICAL HAIRPINS", "FAST STRAIGHTS", "CLIMBS AND CRESTS"]
LEVEL_COLOURS = [[0.22, 0.52, 0.26, 1], [0.62, 0.27, 0.13, 1], [0.55, 0.7, 0.86, 1], [0.36, 0.23, 0.46, 1]]
# Upgrade items, the same on every panel (their keys are the player's, not a car's).
ITEMS = [("Turbo", 0, 60, "TURBO +60"), ("Spoiler", 1, 50, "SPOILER +50"), ("Grip", 2, 20, "GRIP +20")]

HAVE_MODELS = os.path.exists(os.path.join(ASSETS, "templates", "cars", "Car1.json"))
COLOURS = ["textures/paint/%s.png" % p for p in PAINTS] if HAVE_MODELS else ["white", "checker"]

GREEN = [0.13, 0.55, 0.27, 1]
BLUE = [0.16, 0.36, 0.7, 1]
GREY = [0.3, 0.32, 0.38, 1]
GOLD = [0.95, 0.75, 0.15, 1]
CARD = [0.08, 0.1, 0.16, 0.9]


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def obj(name, pos=None, comps=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0] if len(pos) == 2 else list(pos)
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"ref": path}


def sprite(w, h, color, depth, **more):
    return comp("Sprite", width=w, height=h, color=color, depth=depth, **more)


def label(text, size, w, h, depth, **more):
    return comp("Label", text=text, fontSize=size, width=w, height=h, depth=depth, **more)


def button(name, pos, w, h, text, op, color, depth=20, size=28, back=False):
    b = comp("Button", target=ref("Garage"), operation=op, width=w, height=h, depth=depth)
    if back:
        b["fields"]["isBackButton"] = True
    return obj(name, pos, [sprite(w, h, color, depth), label(text, size, w, h, depth + 1), b])


def window(name, children, depth=0, active=True, backdrop=None):
    """A window: the UI's focus walks the buttons of the topmost one with the arrow keys, so it has
    the screen's size. Its element stays at the top-left corner, so that its contents are laid out
    in screen px from there."""
    inner = ([backdrop] if backdrop else []) + children
    return obj(name, (0, 0), [comp("Panel", width=1280, height=720, anchor=6, depth=depth)], inner, active=active)


def car_model(index, name):
    wheels = []
    for wx, wz, wname in ((-0.8, 1.3, "FrontLeft"), (0.8, 1.3, "FrontRight"), (-0.8, -1.3, "BackLeft"),
                          (0.8, -1.3, "BackRight")):
        mesh = "meshes/cars/wheel.obj" if HAVE_MODELS else "wheel"
        wheels.append(obj(wname + "Tyre", (wx, -0.7, wz), [comp("MeshRenderer", mesh=mesh), comp("CustomWheels")]))
    custom = comp("CustomCars", MyColours=COLOURS, MyPrice=CARS[index][2])
    if HAVE_MODELS:
        o = obj(name, None, [custom], wheels, active=(index == 0), template="templates/cars/%s.json" % name)
    else:
        body = obj("Paint", (0, -0.3, 0), [comp("MeshRenderer", mesh="box", texture="white",
                                                 colour=[0.9, 0.2 + 0.2 * index, 0.2, 1])],
                   scale=[1.7, 0.6, 4.2 - 0.2 * index])
        cabin = obj("Cabin", (0, 0.2, -0.3), [comp("MeshRenderer", mesh="box", colour=[0.15, 0.17, 0.2, 1])],
                    scale=[1.4, 0.5, 2.0])
        o = obj(name, None, [custom], [body, cabin] + wheels, active=(index == 0))
    o["rotation"] = [0, 210, 0]
    return o


def details_panel(index, name, shown_name):
    path = "StoreMenu/Details%d" % (index + 1)
    bars = []
    for row, (caption, field) in enumerate((("ACCELERATION", "accelerationSlider"), ("SPEED", "speedSlider"),
                                            ("HANDLING", "handlingSlider"))):
        y = -80 + row * 56
        bars.append(obj(caption.title() + "Caption", (0, y - 16), [label(caption, 18, 300, 24, 12)]))
        bars.append(obj(caption.title() + "Bar", (0, y + 8),
                        [comp("ProgressBar", width=300, height=14, color=[0.2, 0.22, 0.28, 1], barColor=GOLD,
                              depth=12)]))
    items = []
    for row, (item, effect, value, text) in enumerate(ITEMS):
        y = 122 + row * 44
        items.append(obj("Item" + item, (0, y), [
            sprite(300, 40, [0.18, 0.2, 0.26, 1], 12),
            label(text, 20, 240, 40, 13),
            comp("ShopItemParams", itemName=item, effectName=effect, effectValue=value,
                 check=ref(path + "/Item" + item + "/Check"), barsController=ref(path)),
            comp("Button", target=ref(path + "/Item" + item), operation="OnClick", width=300, height=40, depth=12),
        ], [obj("Check", (125, 0), [sprite(26, 26, GREEN, 14)], active=False)]))
    # Our car's engine torque (600) is past the default best (420): a best of 900 leaves the
    # acceleration bar room to show the turbo.
    bars_comp = comp("MenuBarsController", carTemplate="templates/Car.json", bestTorque=900,
                     accelerationSlider=ref(path + "/AccelerationBar"), speedSlider=ref(path + "/SpeedBar"),
                     handlingSlider=ref(path + "/HandlingBar"))
    return obj("Details%d" % (index + 1), (200, 380), [bars_comp], [
        obj("Card", None, [sprite(340, 520, CARD, 10)]),
        obj("Name", (0, -210), [label(shown_name, 40, 320, 56, 12)]),
        obj("Upgrades", (0, 78), [label("UPGRADES", 18, 300, 24, 12, color=[0.7, 0.75, 0.85, 1])]),
    ] + bars + items, active=(index == 0))


def store_menu():
    children = [details_panel(i, n, s) for i, (n, s, _) in enumerate(CARS)]
    children += [
        button("Previous", (470, 600), 80, 80, "<", "Previous", GREY, size=44),
        button("Next", (1050, 600), 80, 80, ">", "Next", GREY, size=44),
        button("Select", (760, 650), 320, 72, "START RACE", "Select", GREEN, size=32),
        button("NextColour", (1170, 300), 180, 60, "PAINT", "NextColour", BLUE),
        button("FreeCoins", (1170, 380), 180, 60, "FREE COINS", "FreeCoins", [0.7, 0.5, 0.1, 1], size=24),
        obj("Lock1", (760, 150), [sprite(200, 56, [0.75, 0.12, 0.1, 0.95], 16), label("LOCKED", 30, 200, 56, 17)],
            active=False),
        obj("PriceTag", (760, 560), [sprite(220, 52, [0.05, 0.05, 0.08, 0.85], 16)], [
            obj("Coin", (-80, 0), [sprite(30, 30, GOLD, 17)]),
        ], active=False),
        obj("Price", (775, 560), [label("0", 30, 150, 52, 18)], active=False),
    ]
    children.append(button("Back", (110, 50), 160, 56, "BACK", "Back", GREY, depth=50, size=24, back=True))
    # The select button's label is what StoreController writes ("BUY" / "START RACE").
    return window("StoreMenu", children)


def level_menu():
    cards = []
    for i, title in enumerate(LEVELS):
        picture = "textures/levels/level%d.png" % (i + 1)
        have_picture = os.path.exists(os.path.join(ASSETS, picture))
        pic = sprite(400, 260, [1, 1, 1, 1], 31, spriteName=picture) if have_picture else \
            sprite(400, 260, LEVEL_COLOURS[i], 31)
        cards.append(obj("Level%d" % (i + 1), (0 if i == 0 else 230, 0), [sprite(440, 400, CARD, 30)], [
            obj("Picture", (0, -50), [pic], [
                obj("Big", (0, -20), [label(str(i + 1), 150, 200, 170, 32, color=[1, 1, 1, 0.35])]),
                obj("Tag", (0, 100), [sprite(400, 60, [0, 0, 0, 0.35], 32),
                                      label(LEVEL_TAGS[i], 24, 380, 60, 33)]),
            ]),
            obj("Number", (0, 110), [label("LEVEL %d" % (i + 1), 22, 400, 30, 32, color=[0.7, 0.75, 0.85, 1])]),
            obj("Title", (0, 150), [label(title, 36, 400, 48, 32)]),
        ], active=(i == 0)))
    return window("LevelMenu", depth=25, active=False,
                  backdrop=obj("Backdrop", (640, 360), [sprite(1280, 720, [0.02, 0.03, 0.06, 0.85], 25, anchor=10)]),
                  children=[
        obj("Title", (640, 125), [label("SELECT LEVEL", 44, 600, 60, 30)]),
        obj("Cards", (640, 375), None, cards),
        obj("Lock2", (640, 325), [sprite(240, 64, [0.75, 0.12, 0.1, 0.95], 40), label("LOCKED", 34, 240, 64, 41)],
            active=False),
        button("P", (330, 375), 80, 80, "<", "PrevLevel", GREY, depth=35, size=44),
        button("N", (950, 375), 80, 80, ">", "NextLevel", GREY, depth=35, size=44),
        button("StartRace", (640, 650), 320, 72, "START", "StartGame", GREEN, depth=35, size=32),
        button("Back", (110, 50), 160, 56, "BACK", "Back", GREY, depth=50, size=24, back=True),
    ])


def scene():
    models = [car_model(i, n) for i, (n, _, _) in enumerate(CARS)]
    store = comp("StoreController",
                 CarsToDisplay=[ref("Turntable/Cars/" + n) for n, _, _ in CARS],
                 CarsDetails=[ref("StoreMenu/Details%d" % (i + 1)) for i in range(len(CARS))],
                 status=ref("StoreMenu/Select"), Lock1=ref("StoreMenu/Lock1"), PriceTag=ref("StoreMenu/PriceTag"),
                 Price=ref("StoreMenu/Price"), TotalCoins=ref("TopBar/Coins/Balance"), Notify=ref("Popup"),
                 loading=ref("Loading"), StoreMenu=ref("StoreMenu"), LevelMenu=ref("LevelMenu"),
                 Levels=[ref("LevelMenu/Cards/Level%d" % (i + 1)) for i in range(len(LEVELS))],
                 N=ref("LevelMenu/N"), P=ref("LevelMenu/P"), Lock2=ref("LevelMenu/Lock2"))
    objects = [
        obj("StoreSettings", None, [comp("SceneLighting", skyTop=[0.05, 0.06, 0.1], skyHorizon=[0.25, 0.27, 0.33],
                                         groundColour=[0.2, 0.2, 0.22], shadows=True)]),
        obj("MainCamera", (0, 2.4, -7.4), [comp("Camera", mainCamera=True, fieldOfView=50, farClip=200)],
            rotation=[12, 0, 0]),
        obj("Floor", (0, -0.05, 0), [comp("MeshRenderer", mesh="box", colour=[0.22, 0.23, 0.26, 1])],
            scale=[60, 0.1, 60]),
        obj("Turntable", (0.9, 0, 0), None, [
            obj("Disc", (0, 0.05, 0), [comp("MeshRenderer", mesh="cylinder", colour=[0.1, 0.11, 0.13, 1])],
                scale=[5.2, 0.1, 5.2]),
            obj("Cars", (0, 1.12, 0), None, models),
        ]),
        obj("Ads", None, [comp("AdsManager")]),
        obj("Loading", (640, 360), [comp("LoadingScreen", coveredAtStart=True)], [
            obj("Cover", None, [sprite(1280, 720, [0, 0, 0, 1], 500, anchor=10),
                                {"type": "AlphaTween", "enabled": False,
                                 "fields": {"from": 0, "to": 1, "duration": 0.6, "ease": 3}}]),
            obj("ObjectsToHide", None, [label("LOADING...", 40, 400, 60, 501, anchor=1)]),
        ]),
        obj("Garage", None, [store]),
        store_menu(),
        level_menu(),
        obj("TopBar", (0, 0), [comp("Panel", width=0, height=0, anchor=6)], [
            obj("Title", (330, 50), [label("GARAGE", 44, 260, 60, 50)]),
            obj("Coins", (1130, 50), [sprite(240, 56, [0.05, 0.05, 0.08, 0.85], 50)], [
                obj("Coin", (-90, 0), [sprite(32, 32, GOLD, 51)]),
                obj("Balance", (15, 0), [label("0", 32, 170, 56, 52)]),
            ]),
        ]),
        obj("Popup", None, [comp("Notification", myVisualObj=ref("Popup/Box"), MyLabel=ref("Popup/Box/Text"))], [
            obj("Box", (640, 210), [sprite(520, 72, [0.05, 0.05, 0.08, 0.92], 200)], [
                obj("Text", None, [label("", 34, 500, 72, 201)]),
            ], active=False),
        ]),
    ]
    return {"objects": objects}


def main():
    out = os.path.join(ASSETS, "scenes", "Store.json")
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT), "(car models: %s)" % ("templates" if HAVE_MODELS else "boxes"))


if __name__ == "__main__":
    main()
