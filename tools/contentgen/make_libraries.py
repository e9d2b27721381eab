#!/usr/bin/env python3
"""Writes the animation-library descriptions under content/libraries/ (the symbols the screens
find by name). The output is committed; run again after a change:
    tools/contentgen/make_libraries.py [CONTENT_DIR]"""

import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")

WOOD = ["#b07a45", "#7a4e2d"]
PARCHMENT = ["#fbf1dc", "#e9d3a8"]
INK = "#4d4134"


class Library:
    def __init__(self, archive):
        self.archive = archive
        self.images = {}
        self.movies = {}

    def image(self, name, width, height, draw, origin=None, **extra):
        desc = {"width": width, "height": height, "draw": draw}
        if origin:
            desc["origin"] = origin
        desc.update(extra)
        self.images[name] = desc
        return name

    def placeholder(self, name, width, height, origin=None):
        self.images[name] = {"width": width, "height": height, "placeholder": True}
        if origin:
            self.images[name]["origin"] = origin
        return name

    def movie(self, name, layers):
        self.movies[name] = {"layers": layers}
        return name

    def write(self, file_name):
        doc = {"archive": self.archive, "frameRate": 24, "scales": [1, 2], "images": self.images,
               "movies": self.movies}
        path = os.path.join(ROOT, "libraries", file_name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def layer(name, ref=None, x=0, y=0, **kw):
    out = {"name": name}
    if ref:
        out["ref"] = ref
    if x or y:
        out["loc"] = [x, y]
    out.update(kw)
    return out


def linked(name, x, y, scale):
    """A layer holding the place of a symbol of the linked library, centred on (x, y): the 16-point
    placeholder square scaled to the symbol's size, its origin at its top-left corner like the
    symbols that replace it, so the symbol lands on the placeholder's box."""
    return layer(name, "LinkPlaceholder", x - 8 * scale[0], y - 8 * scale[1], scale=scale)


def shade(hex_colour, f):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    clamp = lambda v: max(0, min(255, int(v * f)))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def button(lib, name, w, h, colour, content=None, radius=None, top_left=False):
    """A four-state button movie: the frames "up", "over", "down" and "off", centred on its origin,
    or with its full box from the origin down and right when top_left (the linked buttons, which
    take the place of top-left placeholders)."""
    radius = h / 2 if radius is None else radius
    states = {"up": (colour, 1.0, 0), "over": (shade(colour, 1.18), 1.0, 0), "down": (shade(colour, 0.82), 1.0, 2),
              "off": ("#9a9a9a", 1.0, 0)}
    keyframes = []
    for state, (c, _, dy) in states.items():
        draw = [{"op": "panel", "x": 2, "y": 4 + dy, "w": w - 4, "h": h - 6, "radius": radius,
                 "fill": [shade(c, 1.15), shade(c, 0.8)], "stroke": shade(c, 0.5), "line": 3},
                {"op": "panel", "x": 8, "y": 7 + dy, "w": w - 16, "h": (h - 12) * 0.4, "radius": radius * 0.6,
                 "fill": "#ffffff40"}]
        for op in content or []:
            op = dict(op)
            if "y" in op:
                op["y"] = op["y"] + dy
            draw.append(op)
        if top_left:
            img = lib.image(f"{name}_{state}", w, h, draw, trim=False)
        else:
            img = lib.image(f"{name}_{state}", w, h, draw, origin=[w / 2, h / 2])
        keyframes.append({"ref": img, "label": state})
    return lib.movie(name, [{"name": "skin", "keyframes": keyframes}])


def linked_library():
    lib = Library("art/ui/LinkedLibrary")
    x_mark = [{"op": "polygon", "points": [[15, 19], [19, 15], [40, 36], [36, 40]], "fill": "#ffffff"},
              {"op": "polygon", "points": [[36, 15], [40, 19], [19, 40], [15, 36]], "fill": "#ffffff"}]
    button(lib, "Close_btn", 56, 56, "#c0392b", x_mark, radius=28, top_left=True)
    button(lib, "Continue_btn", 220, 70, "#4caf50", radius=22, top_left=True)
    button(lib, "Buy_btn", 220, 70, "#d0506e", [{"op": "emoji", "char": "🌹", "x": 190, "y": 35, "size": 30}],
           radius=22, top_left=True)
    plus = [{"op": "panel", "x": 15, "y": 24, "w": 22, "h": 6, "fill": "#ffffff"},
            {"op": "panel", "x": 23, "y": 16, "w": 6, "h": 22, "fill": "#ffffff"}]
    button(lib, "AddCurrency_btn", 52, 52, "#2e86c1", plus, radius=26, top_left=True)
    tick = [{"op": "polygon", "points": [[10, 26], [17, 19], [24, 27], [38, 10], [45, 17], [24, 40]],
             "fill": "#2e7d32"}]
    box = [{"op": "panel", "x": 4, "y": 4, "w": 44, "h": 44, "radius": 8, "fill": PARCHMENT, "stroke": "#8b5e34",
            "line": 3}]
    lib.movie("CheckBox", [{"name": "box", "keyframes": [
        {"ref": lib.image("CheckBox_up", 52, 52, box, trim=False), "label": "up"},
        {"ref": lib.image("CheckBox_on", 52, 52, box + tick, trim=False), "label": "on"},
        {"ref": lib.image("CheckBox_off", 52, 52, box, trim=False), "label": "off"}]}])
    lib.image("Gem", 48, 48, [{"op": "emoji", "char": "💎", "x": 24, "y": 24, "size": 40}])
    lib.image("GoldCoin", 48, 48, [{"op": "emoji", "char": "🪙", "x": 24, "y": 24, "size": 40}])
    lib.image("Rose", 48, 48, [{"op": "emoji", "char": "🌹", "x": 24, "y": 24, "size": 40}])
    tool = lambda emoji, colour: [
        {"op": "circle", "x": 48, "y": 48, "r": 44, "fill": {"radial": [shade(colour, 1.3), colour]},
         "stroke": shade(colour, 0.5), "line": 4},
        {"op": "emoji", "char": emoji, "x": 48, "y": 48, "size": 54}]
    lib.image("ToolMagnifyingGlass", 96, 96, tool("🔍", "#5dade2"))
    lib.image("ToolSwapper", 96, 96, tool("🔄", "#58d68d"))
    lib.image("ToolMultiplier", 96, 96, [
        {"op": "circle", "x": 48, "y": 48, "r": 44, "fill": {"radial": ["#f9e79f", "#f39c12"]}, "stroke": "#9c640c",
         "line": 4},
        {"op": "text", "text": "x2", "x": 48, "y": 48, "size": 44, "font": "serif-bold", "color": "#ffffff",
         "align": "center", "outline": "#9c640c"}])
    lib.write("LinkedLibrary.json")


def town_expansion(lib, W, H):
    """The requirements of the next land expansion: a row each for sun gems, crowns and gold with its
    mark (a tick on the frame "check", a get-more button "Button" on the frame "button"), then the
    expand and expand-now buttons in one place (one of them shows)."""
    cx, cy = W / 2, H / 2
    lib.placeholder("RequirementPlaceholder", 250, 64)
    tick = lib.image("ExpandTick", 56, 56, [
        {"op": "circle", "x": 28, "y": 28, "r": 26, "fill": "#66bb6a", "stroke": "#2e7d32", "line": 3},
        {"op": "polygon", "points": [[14, 29], [24, 39], [43, 18], [47, 22], [24, 46], [10, 33]], "fill": "#ffffff"}],
        origin=[28, 28])
    more = button(lib, "ExpandMoreBtn", 150, 44, "#42a5f5", radius=14)
    lib.movie("ExpansionCheck", [{"name": "tick", "keyframes": [{"ref": tick, "label": "check"}, {"label": "button"}]},
                                 {"name": "Button", "keyframes": [{}, {"ref": more, "loc": [75, 22]}]}])
    for name, emoji in (("ExpandGemIcon", "☀️"), ("ExpandCrownIcon", "👑"), ("ExpandCoinIcon", "🪙")):
        lib.image(name, 48, 48, [{"op": "emoji", "char": emoji, "x": 24, "y": 24, "size": 40}], origin=[24, 24])
    lib.image("FacebookMoney", 60, 60, [
        {"op": "circle", "x": 30, "y": 30, "r": 28, "fill": {"radial": ["#fff3e0", "#ffcc80"]}, "stroke": "#8b5e34",
         "line": 3}, {"op": "emoji", "char": "🌹", "x": 30, "y": 30, "size": 36}], origin=[30, 30])
    rows = []
    for i, (icon, text, mark) in enumerate((("ExpandGemIcon", "gemsTxt", "check1"),
                                            ("ExpandCrownIcon", "crownsTxt", "check2"),
                                            ("ExpandCoinIcon", "coinsTxt", "check3"))):
        y = 140 + 72 * i
        rows += [layer(f"{text}Icon", icon, 90, y), layer(text, "RequirementPlaceholder", 130, y - 32),
                 layer(mark, "ExpansionCheck", W - 130, y)]
    lib.movie("TownExpansion", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Expand Your Town", "TitlePlaceholder", cx - 180, 4),
        layer("Expansion requirements:", "TitlePlaceholder", cx - 180, 66),
        *rows,
        layer("FacebookMoney", "FacebookMoney", cx - 160, H - 40),
        linked("Expand_btn_link_Continue_btn", cx, H - 40, [13.75, 4.375]),
        linked("BuyBtn_link_Buy_btn", cx, H - 40, [13.75, 4.375]),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])


def sale_packs(lib):
    """The daily sale: three content slots with their labels, the price and the buy button."""
    W, H = 720, 480
    lib.image("SaleBoard", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8},
        {"op": "panel", "x": 150, "y": -8, "w": W - 300, "h": 74, "radius": 18, "fill": WOOD, "stroke": "#5a3a1a",
         "line": 4}], origin=[W / 2, H / 2])
    lib.image("SaleSlot", 170, 150, [
        {"op": "panel", "x": 0, "y": 0, "w": 170, "h": 150, "radius": 20, "fill": "#fff8e1", "stroke": "#c49a6c",
         "line": 4}], origin=[85, 75])
    lib.placeholder("SaleTitle", 420, 56, origin=[210, 28])
    lib.placeholder("SaleLine", 600, 44, origin=[300, 22])
    lib.placeholder("SaleLabel", 190, 56, origin=[95, 0])
    lib.placeholder("SaleButtonText", 200, 50, origin=[100, 25])
    layers = [layer("backgroundFadeLayer", "FadeLayer", W / 2, H / 2, alpha=0.44),
              layer("Panel", "SaleBoard", W / 2, H / 2), layer("TitleTxt", "SaleTitle", W / 2, 28),
              layer("SubtitleTxt", "SaleLine", W / 2, 100)]
    for n, x in ((1, 150), (2, 360), (3, 570)):
        layers += [layer(f"SaleSlotFrame{n}", "SaleSlot", x, 220), layer(f"SalePack{n}", "SaleSlot", x, 220),
                   layer(f"IconFrame{n}TextBox", "SaleLabel", x, 305)]
    layers += [linked("BuyBtn_link_Continue_btn", W / 2, 420, [13.75, 4.375]),
               layer("BuyTxt", "SaleButtonText", W / 2, 416),
               linked("closeBtn_link_Close_btn", W - 30, 30, [3.5, 3.5])]
    lib.movie("SalePacks", layers)


def generic_popup():
    lib = Library("art/ui/GenericPopup")
    W, H = 620, 420
    lib.image("Popup_panel", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8},
        {"op": "frame", "x": 14, "y": 14, "w": W - 28, "h": H - 28, "radius": 20, "color": "#c49a6c", "line": 4},
        # The title's plaque: light enough for the dark brown title to read on it.
        {"op": "panel", "x": 120, "y": -6, "w": W - 240, "h": 70, "radius": 18, "fill": ["#fbe6b4", "#ecca88"],
         "stroke": "#8b5e34", "line": 4}], origin=[W / 2, H / 2])
    lib.image("FadeLayer", 32, 32, [{"op": "panel", "x": 0, "y": 0, "w": 32, "h": 32, "fill": "#000000"}],
              origin=[16, 16], trim=False)
    lib.image("CurrencyFrame", 200, 56, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 56, "radius": 18,
                                          "fill": ["#6d4c2f", "#4a3220"], "stroke": "#2e1f12", "line": 3}],
              origin=[100, 28])
    lib.image("GoldIcon", 44, 44, [{"op": "emoji", "char": "🪙", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("roseIcon", 44, 44, [{"op": "emoji", "char": "🌹", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("LinkPlaceholder", 16, 16, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#ff00ff80"}],
              trim=False)
    lib.placeholder("TitlePlaceholder", 360, 50)
    lib.placeholder("MessagePlaceholder", 520, 170, origin=[260, 85])
    lib.placeholder("CostPlaceholder", 120, 46)
    flair = ["🚪", "🪙", "🌹", "🌹", "🖋", "🔍", "✨", "✨", "🔒", "🖥", "🗺", "🎒"]
    frames = []
    for i, emoji in enumerate(flair):
        frames.append({"ref": lib.image(f"Flair_{i}", 120, 120, [
            {"op": "circle", "x": 60, "y": 60, "r": 56, "fill": {"radial": ["#fff8e1", "#f5cba7"]},
             "stroke": "#8b5e34", "line": 4},
            {"op": "emoji", "char": emoji, "x": 60, "y": 60, "size": 70}], origin=[60, 60])})
    lib.movie("FlairGraphics", [{"name": "picture", "keyframes": frames}])
    # The tutorial's pointer arrow bobs towards what it points at (the tip is its origin).
    arrow = lib.image("ArrowShape", 60, 90, [{"op": "polygon", "points": [[30, 90], [0, 50], [18, 50], [18, 0],
                                                                          [42, 0], [42, 50], [60, 50]],
                                              "fill": ["#fff176", "#ff9800"], "stroke": "#8d5a00", "line": 3}],
                      origin=[30, 90])
    lib.movie("TutorialArrow", [{"name": "arrow", "keyframes": [
        {"ref": arrow, "duration": 6, "loc": [0, -20], "ease": 1}, {"ref": arrow, "duration": 6, "loc": [0, 0],
                                                                   "ease": -1}]}])
    # The small message box: children in stacking order. A popup is centred by half its size from
    # its origin, so the panel's top-left corner sits at the origin; positions are given about the
    # panel's centre (cx, cy).
    cx, cy = W / 2, H / 2
    lib.movie("Generic_Small", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("FlairGraphics", "FlairGraphics", 20, 20),
        layer("titleText", "TitlePlaceholder", cx - 180, 4),
        # The message is centred on its placeholder's position (the placeholder's centre).
        layer("messageText", "MessagePlaceholder", cx, cy - 30),
        layer("CurrencyFrame", "CurrencyFrame", cx, cy + 84),
        layer("costText", "CostPlaceholder", cx - 70, cy + 61),
        layer("GoldIcon", "GoldIcon", cx + 50, cy + 84),
        layer("roseIcon", "roseIcon", cx + 50, cy + 84),
        linked("ContinueBtn_link_Continue_btn", cx, cy + 160, [13.75, 4.375]),
        linked("BuyBtn_link_Buy_btn", cx, cy + 160, [13.75, 4.375]),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])
    sale_packs(lib)
    town_expansion(lib, W, H)
    beam = lib.image("SunBeam", 600, 400, [{"op": "polygon", "points": [[300, 0], [0, 400], [120, 400], [300, 0],
                                                                        [240, 400], [360, 400], [300, 0], [480, 400],
                                                                        [600, 400]],
                                            "fill": ["#fff59dc0", "#fff59d00"]}], origin=[300, 0])
    lib.movie("SunBeamAnim", [{"name": "beams", "keyframes": [
        {"ref": beam, "duration": 12, "alpha": 0.6, "tweened": True}, {"ref": beam, "duration": 12, "alpha": 1,
                                                                       "tweened": True}]}])
    account_options(lib, W, H)
    social_invitations(lib, W, H)
    cx, cy = W / 2, H / 2
    lib.placeholder("FigurePlaceholder", 110, 40)
    side = lambda prefix, x: [
        linked(f"{prefix}_btn_link_Continue_btn", x, cy + 150, [13.75, 4.375]),
        layer(f"{prefix}_txt", "CostPlaceholder", x - 60, cy + 127),
        layer(f"{prefix}Rose_txt", "FigurePlaceholder", x - 40, cy - 40),
        layer(f"{prefix}Fable_txt", "FigurePlaceholder", x - 40, cy + 10),
        layer(f"{prefix}Lvl_txt", "FigurePlaceholder", x - 55, cy + 60)]
    lib.movie("ConflictingAccounts", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Warning_txt", "TitlePlaceholder", cx - 180, 4),
        layer("WarningSubtitle_txt", "TitlePlaceholder", cx - 180, 64),
        *side("ThisDevice", cx - 150), *side("Facebook", cx + 150),
        layer("Reccomended_txt", "CostPlaceholder", cx - 210, cy + 90),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])
    lib.movie("iOSOutOfInk", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Title_txt", "TitlePlaceholder", cx - 180, 4),
        layer("Message_txt", "MessagePlaceholder", cx, cy - 50, scale=[1, 0.7]),
        linked("check_btn_link_CheckBox", 90, cy + 70, [3.25, 3.25]),
        layer("check_txt", "TitlePlaceholder", 130, cy + 45),
        linked("Continue_btn_link_Continue_btn", cx, cy + 150, [13.75, 4.375]),
        layer("Great_txt", "CostPlaceholder", cx - 60, cy + 127),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])
    ink_and_rose_popups(lib, W, H)
    explanations(lib, W, H)
    celebrations(lib)
    lib.write("GenericPopup.json")


def ink_and_rose_popups(lib, W, H):
    """The out-of-ink popup ("OutOfInk", with the bottle the ink flies from), the refill thanks
    ("EnergyRefill"), and the rose confirmations of a power-up five-pack ("PowerUpPurchase", with
    the picture of each of the three power-ups in "Hint_icon") and of a locked scene
    ("PurchaseScenePopup")."""
    cx, cy = W / 2, H / 2
    close = linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5])
    back = [layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44), layer("Panel", "Popup_panel", cx, cy)]
    lib.image("InkBottle", 90, 90, [{"op": "emoji", "char": "🖋", "x": 45, "y": 45, "size": 70}], origin=[45, 45])
    lib.placeholder("WideLine", 440, 40)
    lib.placeholder("ShortLine", 140, 40)
    lib.placeholder("MessageBand", 520, 76)
    lib.movie("OutOfInk", back + [
        layer("InkIcon", "InkBottle", cx, cy - 70),
        layer("titleText", "TitlePlaceholder", cx - 180, 4),
        layer("messageText", "MessagePlaceholder", cx, cy + 40, scale=[1, 0.6]),
        linked("BuyBtn_link_Buy_btn", cx, cy + 160, [13.75, 4.375]),
        linked("ContinueBtn_link_Continue_btn", cx, cy + 160, [13.75, 4.375]),
        close])
    lib.movie("EnergyRefill", back + [
        layer("InkIcon", "InkBottle", cx, cy - 70),
        layer("titleText", "TitlePlaceholder", cx - 180, 4),
        layer("messageText", "MessagePlaceholder", cx, cy + 40, scale=[1, 0.6]),
        linked("ContinueBtn_link_Continue_btn", cx, cy + 160, [13.75, 4.375]),
        layer("Thanks_Text", "CostPlaceholder", cx - 60, cy + 137)])
    pictures = [layer(name, lib.image(f"Powerup_{name}", 100, 100, [
        {"op": "circle", "x": 50, "y": 50, "r": 48, "fill": {"radial": ["#fff8e1", "#f5cba7"]}, "stroke": "#8b5e34",
         "line": 3}, {"op": "emoji", "char": char, "x": 50, "y": 50, "size": 60}], origin=[50, 50]))
                for name, char in (("magnifyingGlass", "🔍"), ("multiplier", "✖️"), ("swapper", "🔄"))]
    lib.movie("PowerupPictures", pictures)
    lib.movie("PowerUpPurchase", back + [
        layer("PurchaseHint_txt", "TitlePlaceholder", cx - 180, 4),
        layer("Hint_icon", "PowerupPictures", 130, cy - 40),
        layer("Amount_txt", "ShortLine", 60, cy + 20),
        layer("of_txt", "ShortLine", 60, cy + 50),
        layer("itemName_txt", "WideLine", 230, 80),
        layer("itemDesc_txt", "WideLine", 230, 125, scale=[1, 1.5]),
        layer("PurchaseFor_txt", "ShortLine", 230, 200),
        layer("Cost_txt", "ShortLine", 370, 200),
        layer("roseIcon", "roseIcon", 530, 220),
        layer("CurrentlyOwn_txt", "ShortLine", 230, 250),
        layer("RoseTotal_txt", "ShortLine", 370, 250),
        layer("roseIcon2", "roseIcon", 530, 270),
        linked("ContinueBtn_link_Buy_btn", cx, cy + 160, [13.75, 4.375]),
        close])
    lib.movie("PurchaseScenePopup", back + [
        layer("titleText", "TitlePlaceholder", cx - 180, 4),
        layer("messageText", "MessageBand", cx - 260, 76),
        layer("EnchantText", "ShortLine", cx - 70, 160),
        layer("ConstructMoreTxt", "WideLine", cx - 220, 195),
        layer("OrText", "ShortLine", cx - 70, 228),
        layer("BuySceneText", "WideLine", cx - 220, 258),
        layer("costText", "ShortLine", cx - 90, 292),
        layer("roseIcon", "roseIcon", cx + 70, 312),
        linked("BuyBtn_link_Buy_btn", cx, cy + 160, [13.75, 4.375]),
        layer("BuyText", "CostPlaceholder", cx - 60, cy + 137),
        close])


def explanations(lib, W, H):
    """The four explanation popups of the town's measures: enchantment (with its flares and the
    animation "EnchanAnim"), the two currencies, experience and ink."""
    cx, cy = W / 2, H / 2
    lib.placeholder("HintMessage", 520, 110, origin=[260, 55])
    lib.placeholder("HintButtonLabel", 200, 50)
    lib.image("FlareLarge", 160, 160, [{"op": "circle", "x": 80, "y": 80, "r": 78,
                                        "fill": {"radial": ["#fff59dd0", "#fff59d00"]}}], origin=[80, 80])
    lib.image("FlareSmall", 80, 80, [{"op": "circle", "x": 40, "y": 40, "r": 38,
                                      "fill": {"radial": ["#ffffffd0", "#ffffff00"]}}], origin=[40, 40])
    tree = [lib.image(f"EnchanTree_{i}", 120, 120, [
        {"op": "emoji", "char": "🌳", "x": 60, "y": 60, "size": 60 + 10 * i}], origin=[60, 60]) for i in range(4)]
    lib.movie("EnchanAnim", [{"name": "tree", "keyframes": [{"ref": t, "duration": 3} for t in tree]}])

    def hint(name, messages, extras=()):
        layers = [layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44), layer("Panel", "Popup_panel", cx, cy),
                  *extras, layer("titleText", "TitlePlaceholder", cx - 180, 4)]
        layers += [layer(child, "HintMessage", cx, y) for child, y in messages]
        layers += [linked("ContinueBtn_link_Continue_btn", cx, cy + 160, [13.75, 4.375]),
                   layer("btn_txt", "HintButtonLabel", cx - 100, cy + 135),
                   linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5])]
        lib.movie(name, layers)

    hint("UnlockMoreFables", [("messageText", cy + 40)],
         [layer("Flare_lg", "FlareLarge", cx, cy - 70), layer("Flare_sm", "FlareSmall", cx + 60, cy - 100),
          layer("EnchanAnim", "EnchanAnim", cx, cy - 70)])
    hint("HintPopup_Currency", [("messageText_gold", cy - 50), ("messageText_roses", cy + 60)])
    hint("HintPopup_XP", [("subtitleText", cy - 70), ("messageText", cy + 40)])
    hint("HintPopup_Ink", [("messageText", cy)])
    sponsored_offer(lib, W, H)


def sponsored_offer(lib, W, H):
    """The sponsored-offer panel that slides into the town HUD ("DodevedoroPopup") and the popup that
    thanks the player for the watched offer ("DodevedoroReward")."""
    lib.image("OfferPanel", 300, 230, [
        {"op": "panel", "x": 0, "y": 0, "w": 300, "h": 230, "radius": 22, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 5},
        {"op": "emoji", "char": "🎬", "x": 60, "y": 112, "size": 50},
        {"op": "emoji", "char": "🖋", "x": 240, "y": 112, "size": 44}])
    lib.placeholder("OfferText", 260, 44)
    lib.placeholder("OfferButtonLabel", 200, 44)
    watch = button(lib, "OfferWatch_btn", 200, 56, "#43a047", radius=18)
    lib.movie("DodevedoroPopup", [
        layer("panel", "OfferPanel"), layer("Body_txt", "OfferText", 20, 14), layer("Ink_txt", "OfferText", 20, 90),
        layer("GenericBtn", watch, 150, 190), layer("Btn_txt", "OfferButtonLabel", 50, 168)])
    cx, cy = W / 2, H / 2
    lib.movie("DodevedoroReward", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44), layer("Panel", "Popup_panel", cx, cy),
        layer("picture", "GoldIcon", cx, cy - 90, scale=[2, 2]),
        layer("Body_txt", "MessagePlaceholder", cx, cy + 10),
        layer("GenericBtn", watch, cx, cy + 150), layer("Btn_txt", "OfferButtonLabel", cx - 100, cy + 128),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5])])


def celebrations(lib):
    """The level-up popup "LevelUp" and the scene-unlocked / chapter-complete art "SceneUnlock"."""
    W, H = 820, 560
    lib.image("CelebrationPanel", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 36, "fill": PARCHMENT, "stroke": "#8b5e34", "line": 8},
        {"op": "frame", "x": 16, "y": 16, "w": W - 32, "h": H - 32, "radius": 24, "color": "#c49a6c", "line": 4}],
        origin=[W / 2, H / 2])
    lib.placeholder("BigText", 600, 96, origin=[300, 48])
    lib.placeholder("MidText", 500, 40, origin=[250, 20])
    lib.placeholder("LevelDigits", 200, 170, origin=[100, 85])
    lib.placeholder("FrameText", 190, 36, origin=[95, 18])
    lib.placeholder("ButtonLabel", 180, 44, origin=[90, 22])
    # The rabbit and the owl stand either side of the level number.
    lib.image("CastRabbit", 120, 120, [{"op": "emoji", "char": "🐇", "x": 60, "y": 60, "size": 100}], origin=[60, 60])
    lib.image("CastOwl", 120, 120, [{"op": "emoji", "char": "🦉", "x": 60, "y": 60, "size": 90}], origin=[60, 60])
    lib.movie("Characters", [layer("rabbit", "CastRabbit", -230, -40), layer("owl", "CastOwl", 230, -40)])
    lib.movie("LevelCharacters", [{"name": "cast", "keyframes": [
        {"ref": "Characters", "duration": 6, "loc": [0, 20], "alpha": 0, "tweened": True},
        {"ref": "Characters", "duration": 1, "loc": [0, 0], "alpha": 1}]},
        layer("Title", "BigText", 0, -214), layer("LevelUp", "MidText", 0, -134),
        layer("NowAvailableText", "MidText", 0, 54)])
    lib.image("LeafRow", 820, 120, [{"op": "emoji", "char": "🍃", "x": 60 + i * 140, "y": 60, "size": 60}
                                   for i in range(6)], origin=[410, 60])
    lib.movie("Leaves", [{"name": "leaves", "keyframes": [
        {"ref": "LeafRow", "duration": 8, "loc": [0, -20], "alpha": 0, "tweened": True},
        {"ref": "LeafRow", "duration": 1, "loc": [0, 0], "alpha": 1}]}])
    lib.image("RewardFrame", 100, 100, [{"op": "panel", "x": 0, "y": 0, "w": 100, "h": 100, "radius": 18,
                                         "fill": ["#fff8e1", "#ffe0b2"], "stroke": "#8b5e34", "line": 5}],
              origin=[50, 50])
    lib.image("HintReward", 70, 70, [{"op": "emoji", "char": "🔍", "x": 35, "y": 35, "size": 58}], origin=[35, 35])
    lib.image("RoseReward", 70, 70, [{"op": "emoji", "char": "🌹", "x": 35, "y": 35, "size": 58}], origin=[35, 35])
    lib.image("ObjectPlace", 70, 70, [{"op": "panel", "x": 0, "y": 0, "w": 70, "h": 70, "fill": "#00000000"}],
              origin=[35, 35], trim=False)
    lib.image("WideButtonFace", 220, 70, [{"op": "panel", "x": 0, "y": 0, "w": 220, "h": 70, "radius": 22,
                                           "fill": ["#66bb6a", "#2e7d32"], "stroke": "#1b5e20", "line": 4}],
              origin=[110, 35])
    lib.image("CloseFace", 56, 56, [{"op": "circle", "x": 28, "y": 28, "r": 27, "fill": "#c0392b", "stroke": "#7b241c",
                                     "line": 3},
                                    {"op": "polygon", "points": [[15, 19], [19, 15], [40, 36], [36, 40]], "fill": "#ffffff"},
                                    {"op": "polygon", "points": [[36, 15], [40, 19], [19, 40], [15, 36]], "fill": "#ffffff"}],
              origin=[28, 28])
    lib.movie("WideButton", [layer("face", "WideButtonFace"), layer("label", "ButtonLabel")])
    lib.movie("RoundClose", [layer("face", "CloseFace")])
    lib.movie("LevelUp", [
        layer("Panel", "CelebrationPanel", W / 2, H / 2),
        layer("SunBeam", "SunBeamAnim", W / 2, 0),
        layer("AnimLeaves", "Leaves", W / 2, 0),
        layer("animCharacters", "LevelCharacters", W / 2, H / 2),
        # The number grows in at twice its box's size from the box's corner.
        layer("LevelNumber", "LevelDigits", W / 2, 152),
        layer("IconFrame1", "RewardFrame", W / 2 - 210, 392), layer("Reward1", "HintReward", W / 2 - 210, 392),
        layer("IconFrame1TextBox", "FrameText", W / 2 - 210, 446),
        layer("IconFrame2", "RewardFrame", W / 2, 392), layer("Reward2", "RoseReward", W / 2, 392),
        layer("IconFrame2TextBox", "FrameText", W / 2, 446),
        layer("IconFrame3", "RewardFrame", W / 2 + 210, 392), layer("Reward3", "ObjectPlace", W / 2 + 210, 392),
        layer("IconFrame3TextBox", "FrameText", W / 2 + 210, 446),
        layer("shareBtn", "WideButton", W / 2, H - 40), layer("share_txt", "ButtonLabel", W / 2, H - 40),
        layer("closeBtn", "RoundClose", W - 30, 30),
    ])
    lib.image("ChapterPictureSpot", 400, 250, [{"op": "panel", "x": 0, "y": 0, "w": 400, "h": 250, "radius": 12,
                                                "fill": ["#d7ccc8", "#a1887f"]},
                                               {"op": "emoji", "char": "🖼", "x": 200, "y": 125, "size": 90}],
              origin=[200, 125], trim=False)
    lib.image("NameBack", 420, 44, [{"op": "panel", "x": 0, "y": 0, "w": 420, "h": 44, "radius": 14, "fill": WOOD}],
              origin=[210, 22])
    lib.image("Glow", 240, 90, [{"op": "ellipse", "x": 120, "y": 45, "rx": 118, "ry": 43,
                                 "fill": {"radial": ["#fff59dc0", "#fff59d00"]}}], origin=[120, 45])
    lib.image("MapIcon", 60, 60, [{"op": "emoji", "char": "🗺", "x": 30, "y": 30, "size": 50}], origin=[30, 30])
    sparkle = lib.image("FableSparkle", 120, 120, [{"op": "star", "x": 60, "y": 60, "r": 58, "points": 8, "inner": 0.4,
                                                     "fill": {"radial": ["#ffffffff", "#ffd54f00"]}}], origin=[60, 60])
    lib.movie("FableSparkles", [{"name": "spark", "keyframes": [
        {"ref": sparkle, "duration": 8, "scale": [0.2, 0.2], "tweened": True},
        {"ref": sparkle, "duration": 1, "scale": [1.5, 1.5], "alpha": 0}]}])
    lib.movie("SceneUnlock", [
        layer("NewFableBackground", "CelebrationPanel", W / 2, H / 2),
        layer("Title", "MidText", W / 2, 50, scale=[1, 1.6]),
        layer("SubTitle", "MidText", W / 2, 110),
        layer("chapterImage", "ChapterPictureSpot", W / 2, 270, alpha=0.5),
        layer("SceneNameBG", "NameBack", W / 2, 420), layer("SceneName", "MidText", W / 2, 420),
        layer("Anim", "FableSparkles", W / 2, 270),
        layer("FablesGlow", "Glow", W / 2 - 160, H - 60), layer("fablesBtn", "WideButton", W / 2 - 160, H - 60),
        layer("FablesIcon", "MapIcon", W / 2 - 250, H - 60), layer("Fables_txt", "ButtonLabel", W / 2 - 160, H - 60),
        layer("ContinueGlow", "Glow", W / 2 + 160, H - 60), layer("ContinueBtn", "WideButton", W / 2 + 160, H - 60),
        layer("Continue_txt", "ButtonLabel", W / 2 + 160, H - 60),
        layer("CloseBtn", "RoundClose", W - 30, 30),
    ])


def account_options(lib, W, H):
    """The account options: a title, the one action button with its label, and the controls that
    stay hidden (kept so that the screen finds every name it hides)."""
    cx, cy = W / 2, H / 2
    lib.movie("AccountOptions", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("AccountOptions_txt", "TitlePlaceholder", cx - 180, 4),
        linked("SignOutFacebook_btn_link_Continue_btn", cx, cy + 50, [13.75, 4.375]),
        layer("SignOut_txt", "CostPlaceholder", cx - 60, cy + 27),
        layer("Versions_txt", "CostPlaceholder", 30, H - 60), layer("HelpLink_txt", "CostPlaceholder", W - 150, H - 60),
        linked("SignOut_btn_link_Continue_btn", cx, cy - 40, [13.75, 4.375]),
        layer("SignOut_Generic_txt", "CostPlaceholder", cx - 60, cy - 63),
        linked("ConnectFacebook_btn_link_Continue_btn", cx, cy + 130, [13.75, 4.375]),
        linked("ChangePassword_btn_link_Continue_btn", cx, cy + 130, [13.75, 4.375]),
        layer("ChangePassword_txt", "CostPlaceholder", cx - 60, cy + 107),
        layer("FacebookPlay_txt", "CostPlaceholder", cx - 60, cy + 107),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])


def social_invitations(lib, W, H):
    """The invitation to connect the social network (with its options face and thank-you form) and
    the guide character's permission question."""
    cx, cy = W / 2, H / 2
    lib.image("RewardFrameFace", 150, 150, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 150, "radius": 22,
                                             "fill": ["#fff8e1", "#ffe0b2"], "stroke": "#8b5e34", "line": 5}],
              origin=[75, 75])
    lib.movie("RewardFrameMovie", [layer("face", "RewardFrameFace")])
    lib.image("OptionsPicture", 120, 120, [{"op": "emoji", "char": "🍄", "x": 60, "y": 60, "size": 96}],
              origin=[60, 60])
    lib.image("GiftPicture", 90, 90, [{"op": "emoji", "char": "🎁", "x": 45, "y": 45, "size": 76}], origin=[45, 45])
    lib.placeholder("BodyPlaceholder", 340, 190)
    lib.placeholder("WideLabelPlaceholder", 200, 46)
    lib.movie("FacebookUpsell", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Title_text", "TitlePlaceholder", cx - 180, 4),
        layer("Body_text", "BodyPlaceholder", 40, 80),
        layer("Options_text", "BodyPlaceholder", 40, 80),
        layer("RewardFrame", "RewardFrameMovie", W - 140, cy - 20),
        layer("RewardItem", "GiftPicture", W - 140, cy - 20),
        layer("Options_img", "OptionsPicture", W - 140, cy - 20),
        linked("FacebookBtn_link_Continue_btn", cx, cy + 150, [13.75, 4.375]),
        layer("Facebook_btn_text", "WideLabelPlaceholder", cx - 100, cy + 127),
        linked("GenericBtn_link_Continue_btn", cx, cy + 150, [13.75, 4.375]),
        layer("Generic_btn_text", "WideLabelPlaceholder", cx - 100, cy + 127),
        linked("CloseBtn_link_Close_btn", W - 30, 30, [3.5, 3.5]),
    ])
    # The guide's poses, one a frame; the service asks with the fourth.
    poses = ["🕰", "🎩", "🫖", "💬"]
    frames = [{"ref": lib.image(f"GuidePose_{i}", 160, 60, [
        {"op": "emoji", "char": pose, "x": 80, "y": 30, "size": 48}], origin=[80, 30])}
        for i, pose in enumerate(poses)]
    lib.image("RabbitPicture", 170, 200, [{"op": "emoji", "char": "🐇", "x": 85, "y": 100, "size": 150}],
              origin=[85, 100])
    lib.movie("GuideCharacter", [{"name": "pose", "keyframes": frames},
                                 layer("Rabbit", "RabbitPicture", 0, 90, visible=False)])
    # As wide as the panel's title plaque, inside its edges.
    lib.placeholder("HeaderPlaceholder", 360, 56)
    lib.placeholder("ContentPlaceholder", 360, 180)
    lib.movie("PermissionRequest", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Tutorial_PopUp", "GuideCharacter", 110, cy - 70),
        layer("TutorialHeader", "HeaderPlaceholder", cx - 180, 8),
        layer("Content_txt", "ContentPlaceholder", 220, 90),
        linked("Yes_btn_link_Continue_btn", cx - 130, cy + 150, [13.75, 4.375]),
        linked("No_btn_link_Continue_btn", cx + 130, cy + 150, [13.75, 4.375]),
    ])
    # The narrator's popup: one frame of the narrator per expression, a header, a text and one button.
    lib.movie("TutorialPopup", [
        layer("Panel", "Popup_panel", cx, cy),
        layer("Tutorial_PopUp", "GuideCharacter", 110, cy - 70),
        layer("TutorialHeader", "HeaderPlaceholder", cx - 180, 8),
        layer("Content_txt", "ContentPlaceholder", 220, 90),
        linked("Continue_btn_link_Continue_btn", cx, cy + 150, [13.75, 4.375]),
    ])


def stat_bar(lib, name, w, colours, icon):
    lib.image(name + "_frame", w + 16, 34, [{"op": "panel", "x": 0, "y": 0, "w": w + 16, "h": 34, "radius": 17,
                                             "fill": ["#3b2a1a", "#20160d"], "stroke": "#e0c090", "line": 2}])
    lib.image(name + "_fill", w, 22, [{"op": "panel", "x": 0, "y": 0, "w": w, "h": 22, "radius": 11,
                                       "fill": colours}], trim=False)
    lib.image(name + "_icon", 44, 44, [{"op": "emoji", "char": icon, "x": 22, "y": 22, "size": 38}], origin=[22, 22])


def generic_ui():
    lib = Library("art/ui/GenericUI")
    # Backdrops and plates are drawn small and stretched by their layers: the screens size them anyway.
    lib.image("Backdrop", 256, 192, [
        {"op": "panel", "x": 0, "y": 0, "w": 256, "h": 192, "fill": ["#5b3a22", "#2e1d10"]},
        {"op": "frame", "x": 4, "y": 4, "w": 248, "h": 184, "radius": 8, "color": "#8b5e34", "line": 4}],
        trim=False)
    lib.image("Tint", 64, 64, [{"op": "panel", "x": 0, "y": 0, "w": 64, "h": 64, "fill": "#000000a0"}], trim=False)
    lib.movie("Background", [layer("backdrop", "Backdrop", scale=[4, 4])])
    lib.movie("TintBackground", [layer("tint", "Tint", scale=[16, 12])])
    lib.image("TopBarPlate", 256, 92, [
        {"op": "panel", "x": 0, "y": 0, "w": 256, "h": 92, "fill": WOOD},
        {"op": "panel", "x": 0, "y": 84, "w": 256, "h": 8, "fill": "#3b2412"}], trim=False)
    for name, colours, icon in (("Appeal", ["#f5a3c7", "#c2185b"], "✨"), ("Ink", ["#90caf9", "#1565c0"], "🖋"),
                                ("XP", ["#fff59d", "#f9a825"], "⭐")):
        stat_bar(lib, name, 150, colours, icon)
    # The level number goes over the star at its box's left less half its width, its top less a
    # tenth of its height, in a 100 x 50 box: a 50-point-wide star with its origin at the top-left
    # corner gets the number on its middle.
    lib.image("LevelStar", 50, 44, [{"op": "star", "x": 25, "y": 24, "r": 23, "fill": ["#ffe082", "#ff8f00"],
                                     "stroke": "#8d5a00", "line": 2}], trim=False)
    lib.image("CurrencyPlate", 150, 40, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 40, "radius": 20,
                                          "fill": ["#3b2a1a", "#20160d"], "stroke": "#e0c090", "line": 2}])
    lib.image("GoldIcon", 44, 44, [{"op": "emoji", "char": "🪙", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("RoseIcon", 44, 44, [{"op": "emoji", "char": "🌹", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("LinkPlaceholder", 16, 16, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#ff00ff80"}],
              trim=False)
    lib.placeholder("TextPlaceholder", 110, 30)
    lib.placeholder("NamePlaceholder", 300, 40)

    def strip(name, parts):
        layers = [layer("TopBar", "TopBarPlate", scale=[4, 1])]
        # The strip is fitted to the window by its bounds, so nothing may reach past the plate: the
        # icons are centred on the bars' left ends, and the level number's box reaches 50 points left
        # of the experience bar.
        x = 50 if parts[0] == "xp" else 24
        if "appeal" in parts:
            layers += [layer("AppealFrame", "Appeal_frame", x, 12), layer("Appeal_progress", "Appeal_fill", x + 8, 18),
                       layer("AppealIcon", "Appeal_icon", x, 29)]
            x += 190
        if "ink" in parts:
            # The currency lists' strip names its ink icon "Inkwell_icon": bought ink flies to it.
            # The map strip's is "Ink_icon": ink used in the satchel flies to it.
            ink_icon = {"PurchaseUI": "Inkwell_icon", "MapUI": "Ink_icon"}.get(name, "InkIcon")
            layers += [layer("InkFrame", "Ink_frame", x, 12), layer("Ink_progress", "Ink_fill", x + 8, 18),
                       layer("InkText", "TextPlaceholder", x + 30, 14), layer(ink_icon, "Ink_icon", x, 29),
                       linked("addEnergy_btn_link_AddCurrency_btn", x + 178, 29, [2.5, 2.5])]
            x += 220
        if "xp" in parts:
            # The strip's own experience text ("XP_text") is the one the bar shows: no "LevelTxt",
            # which the bar would fill with the same figure.
            layers += [layer("XPFrame", "XP_frame", x, 12), layer("XP Progress Bar", "XP_fill", x + 8, 18),
                       layer("LevelIcon", "LevelStar", x - 25, 6), layer("XP_text", "TextPlaceholder", x + 40, 14)]
            x += 200
        if "name" in parts:
            layers += [layer("Name_txt", "NamePlaceholder", x, 10)]
            x += 310
        if "gold" in parts:
            layers += [layer("GoldPlate", "CurrencyPlate", x, 10), layer("GoldIcon", "GoldIcon", x, 30),
                       layer("Currency_txt", "TextPlaceholder", x + 26, 15),
                       linked("addGold_btn_link_AddCurrency_btn", x + 150, 30, [2.5, 2.5])]
            x += 190
        if "roses" in parts:
            layers += [layer("RosePlate", "CurrencyPlate", x, 10), layer("RoseIcon", "RoseIcon", x, 30),
                       layer("Rose_txt", "TextPlaceholder", x + 26, 15),
                       linked("addRoses_btn_link_AddCurrency_btn", x + 150, 30, [2.5, 2.5])]
            x += 170
        if "close" in parts:
            # Clear of the last add button; a strip that runs past the window's width gets a wider
            # plate and is fitted to the window as a whole.
            close_x = max(990, x + 36)
            layers.append(linked("Close_btn_link_Close_btn", close_x, 44, [3.5, 3.5]))
            if close_x + 34 > 1024:
                layers[0]["scale"] = [(close_x + 34) / 256, 1]
        lib.movie(name, layers)

    strip("MapUI", ["appeal", "ink", "xp", "gold", "roses", "close"])
    strip("PurchaseUI", ["ink", "xp", "gold", "roses", "close"])
    strip("BuildUI", ["appeal", "gold", "roses", "close"])
    strip("BuildMenuUi", ["appeal", "xp", "gold", "roses", "close"])
    strip("HogResultsUI", ["xp", "name", "gold", "roses", "close"])
    lib.write("GenericUI.json")


def construction_panels(lib):
    """The panels over the town's objects: the build timer, the staffing meter, the completion button,
    the appeal panel and the fog that fades from land just bought."""
    board = lambda name, w, h: lib.image(name, w, h, [
        {"op": "panel", "x": 0, "y": 0, "w": w, "h": h, "radius": 14, "fill": ["#4e342e", "#2b1b16"],
         "stroke": "#e0c090", "line": 3}], origin=[w / 2, h])
    board("BuildTimerBoard", 220, 130)
    lib.image("BuildCouter", 180, 16, [{"op": "panel", "x": 0, "y": 0, "w": 180, "h": 16, "radius": 8,
                                        "fill": ["#aed581", "#558b2f"]}], trim=False)
    lib.placeholder("PanelLine", 200, 26)
    lib.placeholder("PanelSmallLine", 120, 20)
    lib.placeholder("PanelNumber", 60, 26)
    button(lib, "BuildNowButton", 150, 40, "#d0506e", radius=14)
    lib.movie("BuildTimer", [
        layer("Panel", "BuildTimerBoard"), layer("Level_txt", "PanelSmallLine", -100, -128),
        layer("name_txt", "PanelLine", -100, -124), layer("BuildCouter", "BuildCouter", -90, -92),
        layer("time_txt", "PanelLine", -100, -98), layer("build_btn", "BuildNowButton", 0, -40),
        layer("Build_txt", "PanelSmallLine", -70, -58), layer("Rose_icn", "RoseIcon_Buildnow", 14, -54),
        layer("Cost_txt", "PanelNumber", 40, -54)])
    board("StaffingMeterBoard", 220, 150)
    button(lib, "AddStaffButton", 170, 44, "#2e86c1", radius=14)
    lib.image("StaffingAppeal", 30, 30, [{"op": "emoji", "char": "✨", "x": 15, "y": 15, "size": 26}])
    lib.movie("StaffingMeter", [
        layer("Panel", "StaffingMeterBoard"), layer("Level_txt", "PanelSmallLine", -100, -148),
        layer("name_txt", "PanelLine", -100, -144), layer("meter_txt", "PanelNumber", -80, -110),
        layer("AppealIcon", "StaffingAppeal", 10, -110), layer("Enchantment_txt", "PanelNumber", 40, -110),
        layer("staff_btn", "AddStaffButton", 0, -44), layer("staff_txt", "PanelLine", -100, -57)])
    board("BuildCompleteBoard", 200, 120)
    lib.movie("BuildComplete", [
        layer("Panel", "BuildCompleteBoard"), layer("Level_txt", "PanelSmallLine", -100, -118),
        layer("name_txt", "PanelLine", -100, -114), layer("AppealIcon", "StaffingAppeal", -40, -80),
        layer("Enchantment_txt", "PanelNumber", -5, -80), layer("complete_txt", "PanelLine", -100, -44)])
    board("EnchantmentBoard", 180, 80)
    lib.movie("EnchantmentHover", [
        layer("Panel", "EnchantmentBoard"), layer("Level_txt", "PanelSmallLine", -90, -78),
        layer("Title_txt", "PanelLine", -100, -74), layer("AppealIcon", "StaffingAppeal", -40, -40),
        layer("Appeal_txt", "PanelNumber", -5, -40)])


def iso_hud():
    lib = Library("art/ui/IsoHud")
    lib.image("IconGoldCoins", 40, 40, [{"op": "emoji", "char": "🪙", "x": 20, "y": 20, "size": 34}])
    lib.image("Experience_flyoff", 40, 40, [{"op": "star", "x": 20, "y": 20, "r": 18, "fill": ["#fff176", "#f9a825"],
                                             "stroke": "#8d5a00", "line": 2}])
    lib.image("RoseIcon_Buildnow", 40, 40, [{"op": "emoji", "char": "🌹", "x": 20, "y": 20, "size": 34}])
    # The fog over a plot being bought, which clears from it as the land becomes the player's.
    lib.image("FogofWar_Transition", 340, 200,
              [{"op": "circle", "x": x, "y": y, "r": r, "fill": {"radial": ["#ffffffdd", "#ffffff00"]}}
               for x, y, r in ((170, 100, 95), (90, 110, 70), (250, 110, 70), (170, 60, 60), (170, 150, 55))])
    # The appeal that flies from a finished building.
    lib.image("Tree", 40, 40, [{"op": "emoji", "char": "🌳", "x": 20, "y": 20, "size": 34}])
    # The arrows that frame a row of objects being moved, each pointing away along its axis of the grid.
    for name, (dx, dy) in (("IsoMoveArrow_SW", (-1, 1)), ("IsoMoveArrow_SE", (1, 1)), ("IsoMoveArrow_NW", (-1, -1)),
                           ("IsoMoveArrow_NE", (1, -1))):
        tip, side, base = (20 + 16 * dx, 12 + 8 * dy), (-dy * 0.5, dx), (20 - 4 * dx, 12 - 2 * dy)
        points = [[tip[0], tip[1]], [base[0] + 10 * side[0], base[1] + 5 * side[1]],
                  [base[0] - 10 * side[0], base[1] - 5 * side[1]]]
        lib.image(name, 40, 24, [{"op": "polygon", "points": points, "fill": "#ffe082", "stroke": "#5d4037",
                                  "line": 2}], origin=(20, 12))
    lib.image("HudPanel", 300, 80, [{"op": "panel", "x": 0, "y": 0, "w": 300, "h": 80, "radius": 16, "fill": WOOD,
                                     "stroke": "#3b2412", "line": 4}])
    lib.movie("HudPlaceholder", [layer("panel", "HudPanel")])
    quest_hud(lib)
    quest_log_symbols(lib)
    friend_chooser(lib)
    construction_panels(lib)
    hud_bars(lib)
    staffing_popup(lib)
    friends_screen(lib)
    visit_popup(lib)
    lib.write("IsoHud.json")


QUEST_FACE_EMOJI = {"Clockmaker": "🕰️", "FrogPrince": "🐸", "Godmother": "🧚", "Grandma": "👵", "Jack": "🧒",
                    "Mermaid": "🧜", "SnowQueen": "👸", "Stargazer": "🔭", "Tinker": "🔧", "WhiteRabbit": "🐇"}


def half_ring(cx, cy, r_out, r_in, start, end, steps=24):
    """The points of an annulus sector from angle start to end (radians, clockwise from 12 o'clock)."""
    outer = [start + (end - start) * i / steps for i in range(steps + 1)]
    pts = [[cx + r_out * math.sin(a), cy - r_out * math.cos(a)] for a in outer]
    pts += [[cx + r_in * math.sin(a), cy - r_in * math.cos(a)] for a in reversed(outer)]
    return [[round(x, 2), round(y, 2)] for x, y in pts]


def hud_button(lib, name, size, colour, emoji):
    """A round HUD button showing an emoji, or the drawing operations given in its place."""
    content = emoji if isinstance(emoji, list) else [
        {"op": "emoji", "char": emoji, "x": size / 2, "y": size / 2, "size": int(size * 0.5)}]
    return button(lib, name, size, size, colour, content, radius=size / 2)


# The build bar's Done tick and Cancel cross, white on their coloured faces (the emoji marks are dark
# grey and made the lit buttons look switched off), on the 84-unit face.
DONE_TICK = [{"op": "polygon", "points": [[22, 44], [30, 36], [38, 45], [57, 24], [65, 32], [38, 60]],
              "fill": "#ffffff", "stroke": "#1b5e20", "line": 2}]
CANCEL_CROSS = [{"op": "polygon", "points": [[26, 31], [31, 26], [58, 53], [53, 58]], "fill": "#ffffff",
                 "stroke": "#7f1d1d", "line": 2},
                {"op": "polygon", "points": [[53, 26], [58, 31], [31, 58], [26, 53]], "fill": "#ffffff",
                 "stroke": "#7f1d1d", "line": 2}]


def realm_map_art(lib, name):
    """The realms-map button: its four looks and, around it, the enchantment ring: the ring itself and
    a half-ring meter for each half, turning about the centre."""
    R = 66
    face = [{"op": "circle", "x": R, "y": R, "r": R - 14, "fill": {"radial": ["#9fd3f7", "#2e6fa7"]},
             "stroke": "#1b3d5c", "line": 3}, {"op": "emoji", "char": "🗺️", "x": R, "y": R, "size": 52}]
    states = []
    for state, tint in (("up", None), ("over", "#ffffff30"), ("down", "#00000030"), ("off", "#80808090")):
        draw = list(face)
        if tint:
            draw.append({"op": "circle", "x": R, "y": R, "r": R - 14, "fill": tint})
        states.append({"ref": lib.image(f"{name}Face_{state}", 2 * R, 2 * R, draw, origin=[R, R]), "label": state})
    if "Enchant_Circle_Bar" not in lib.images:
        lib.image("Enchant_Circle_Bar", 2 * R, 2 * R, [
            {"op": "polygon", "points": half_ring(R, R, R - 2, R - 13, 0, 2 * math.pi, 72), "fill": "#3b2a1a",
             "stroke": "#e0c090", "line": 2}], origin=[R, R], trim=False)
        lib.image("Enchant_Circle_Meter_01", 2 * R, 2 * R, [
            {"op": "polygon", "points": half_ring(R, R, R - 4, R - 11, math.pi, 2 * math.pi), "fill": "#f48fb1"}],
            origin=[R, R], trim=False)
        lib.image("Enchant_Circle_Meter_02", 2 * R, 2 * R, [
            {"op": "polygon", "points": half_ring(R, R, R - 4, R - 11, 0, math.pi), "fill": "#ec407a"}],
            origin=[R, R], trim=False)
        lib.movie("EnchantCircleArt", [layer("Enchant_Circle_Bar", "Enchant_Circle_Bar"),
                                       layer("Enchant_Circle_Meter_01", "Enchant_Circle_Meter_01"),
                                       layer("Enchant_Circle_Meter_02", "Enchant_Circle_Meter_02")])
    return lib.movie(name, [{"name": "skin", "keyframes": states}, layer("EnchantCircle", "EnchantCircleArt")])


def hud_bars(lib):
    """The town HUD's bars: the home bottom bar in three groups, the visit and build bars, the top left,
    top right and top centre panels, the idle hint arrow and the made-up friend's picture. Each bar is
    drawn about the point its corner or edge anchors: the bottom bars upward from 0, the right-hand
    group leftward from 0, the top panels downward."""
    lib.placeholder("HudLabel", 130, 30)
    lib.placeholder("HudWideLabel", 320, 40)
    lib.placeholder("HudFigure", 140, 32)
    lib.image("HudBubble", 40, 40, [{"op": "circle", "x": 20, "y": 20, "r": 18, "fill": ["#ef5350", "#b71c1c"],
                                     "stroke": "#ffffff", "line": 3}], origin=[20, 20])
    lib.image("HudTabPlate", 200, 110, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 110, "radius": 24,
                                         "fill": WOOD, "stroke": "#3b2412", "line": 4}], trim=False)
    lib.image("HudTopPlate", 200, 120, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 120, "radius": 20,
                                         "fill": WOOD, "stroke": "#3b2412", "line": 4}], trim=False)

    hud_button(lib, "HudFriendsBtn", 84, "#5c6bc0", "👥")
    hud_button(lib, "HudSatchelBtn", 84, "#8d6e63", "🎒")
    hud_button(lib, "HudInviteBtn", 84, "#43a047", "➕")
    hud_button(lib, "HudShopBtn", 110, "#f9a825", "🔨")
    hud_button(lib, "HudHomeBtn", 96, "#43a047", "🏠")
    realm_map_art(lib, "HudMapBtn")

    lib.movie("BottomButtons", [
        layer("FriendsBtn", "HudFriendsBtn", -110, -60), layer("Friends_txt", "HudLabel", -175, -135),
        layer("InventoryBtn", "HudSatchelBtn", 0, -60), layer("Satchel_txt", "HudLabel", -65, -135),
        layer("AddFriendsBtn", "HudInviteBtn", 110, -60), layer("AddFriends_txt", "HudLabel", 45, -135),
        layer("NotificationsBubble", "HudBubble", -80, -100)])
    lib.movie("BottomButtonsLeft", [
        layer("MapBtn", "HudMapBtn", 90, -130), layer("Realms_txt", "HudLabel", 25, -65),
        layer("NotificationsBubble_play", "HudBubble", 140, -165)])
    lib.movie("BottomButtonsRight", [
        layer("BuildBtn", "HudShopBtn", -95, -85), layer("Build_txt", "HudLabel", -160, -40),
        layer("NotificationsBubble_build", "HudBubble", -50, -135)])
    lib.movie("VisitTab", [
        layer("plate", "HudTabPlate", -200, -120, scale=[2, 1]), layer("HomeBtn", "HudHomeBtn", 0, -70),
        layer("ReturnHome_txt", "HudWideLabel", -160, -50)])

    # The build bar: its eight commands (the bar lays them out), their labels, and the map button that
    # rises above the bar after a build.
    commands = [("Cancel_Btn", "Cancel_txt", "#c62828", CANCEL_CROSS), ("MoveBtn", "Move_txt", "#1e88e5", "🖐️"),
                ("RotateBtn", "Rotate_txt", "#8e24aa", "🔄"), ("SelectRow_Btn", "SelectRow_txt", "#00897b", "↔️"),
                ("SellBtn", "Sell_txt", "#f9a825", "🪙"), ("InventoryBtn", "Inventory_txt", "#8d6e63", "🎒"),
                ("Shop_Btn", "Shop_txt", "#fb8c00", "🔨"), ("DoneBtn", "Done_txt", "#43a047", DONE_TICK)]
    build_layers = [layer("plate", "HudTabPlate", -440, -120, scale=[4.4, 1])]
    for i, (btn, txt, colour, emoji) in enumerate(commands):
        x = -367.5 + 105 * i
        hud_button(lib, "HudBuild" + btn, 84, colour, emoji)
        build_layers += [layer(btn, "HudBuild" + btn, x, -68), layer(txt, "HudLabel", x - 65, -30)]
    build_layers.append(layer("MapBtn", "HudMapBtn", 330, -120))
    lib.movie("BuildTab", build_layers)

    # Top left: gold, the ink bar, their get-more buttons, the quest book with the faces of the
    # characters who wait, its badge and the collect-reward flag.
    hud_button(lib, "HudAddBtn", 44, "#2e86c1", "➕")
    lib.image("IconGoldCoinsHud", 44, 44, [{"op": "emoji", "char": "🪙", "x": 22, "y": 22, "size": 38}],
              origin=[22, 22])
    lib.image("InkwellFull", 44, 44, [{"op": "emoji", "char": "🖋️", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("HudInkBar", 150, 22, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 22, "radius": 11,
                                      "fill": ["#90caf9", "#1565c0"]}], trim=False)
    lib.image("HudStatPlate", 180, 40, [{"op": "panel", "x": 0, "y": 0, "w": 180, "h": 40, "radius": 20,
                                         "fill": ["#3b2a1a", "#20160d"], "stroke": "#e0c090", "line": 2}])
    lib.image("QuestBookFace", 80, 80, [{"op": "circle", "x": 40, "y": 40, "r": 38, "fill": PARCHMENT,
                                         "stroke": "#7a4e2d", "line": 3},
                                        {"op": "emoji", "char": "📖", "x": 40, "y": 40, "size": 46}], origin=[40, 40])
    faces = [layer("quest_book", "QuestBookFace")]
    for who in QUEST_CHARACTERS:
        image = lib.image("QuestFace" + who, 80, 80, [
            {"op": "circle", "x": 40, "y": 40, "r": 38, "fill": PARCHMENT, "stroke": "#7a4e2d", "line": 3},
            {"op": "emoji", "char": QUEST_FACE_EMOJI[who], "x": 40, "y": 40, "size": 46}], origin=[40, 40])
        faces.append(layer("quest_" + who.lower(), image))
    lib.movie("QuestIconArt", faces)
    lib.image("HudBadge", 36, 36, [{"op": "circle", "x": 18, "y": 18, "r": 16, "fill": ["#ef5350", "#b71c1c"],
                                    "stroke": "#ffffff", "line": 2}], origin=[18, 18])
    lib.image("QuestRewardFlag", 300, 56, [{"op": "polygon", "points": [[0, 0], [300, 0], [280, 28], [300, 56],
                                                                         [0, 56]],
                                            "fill": ["#ffd54f", "#f57f17"], "stroke": "#6d4c00", "line": 3}])
    lib.movie("HudBadgeArt", [layer("badge", "HudBadge")])
    lib.movie("QuestRewardArt", [layer("flag", "QuestRewardFlag")])
    lib.movie("TopLeft", [
        layer("plate", "HudTopPlate", 0, 0, scale=[2.1, 1]),
        layer("stat_gold", "HudStatPlate", 40, 10), layer("Icon Gold Coins", "IconGoldCoinsHud", 40, 30),
        layer("Gold_txt", "HudFigure", 66, 14), layer("AddGold", "HudAddBtn", 215, 30),
        layer("AddGold_txt", "HudLabel", 150, 52),
        layer("Inkwell Full", "InkwellFull", 40, 85), layer("ProgressBar", "HudInkBar", 66, 74),
        layer("InkText", "HudLabel", 76, 70), layer("AddEnergy", "HudAddBtn", 240, 85),
        layer("AddEnergy_txt", "HudLabel", 175, 107),
        layer("Quest_reward", "QuestRewardArt", -200, 165),
        layer("QuestIcon", "QuestIconArt", 50, 190), layer("Quest_txt", "HudLabel", 0, 225),
        layer("NotificationIcon", "HudBadgeArt", 20, 110)])
    lib.image("HintArrow", 60, 60, [{"op": "polygon", "points": [[30, 0], [60, 30], [42, 30], [42, 60], [18, 60],
                                                                 [18, 30], [0, 30]],
                                     "fill": ["#fff59d", "#fbc02d"], "stroke": "#5d4037", "line": 3}],
              origin=[30, 0])
    lib.movie("HintArrowAnim", [{"name": "arrow", "keyframes": [
        {"ref": "HintArrow", "loc": [0, 12 - 12 * abs(math.cos(math.pi * i / 12))]} for i in range(24)]}])

    # Top right: experience and level, roses, the account button and the settings bar that slides
    # down with the switches and the zoom buttons.
    lib.image("HudXPBar", 150, 22, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 22, "radius": 11,
                                     "fill": ["#fff59d", "#f9a825"]}], trim=False)
    # Laid out like the strips' level star: the level number lands on its middle.
    lib.image("HudLevelStar", 50, 44, [{"op": "star", "x": 25, "y": 24, "r": 23, "fill": ["#ffe082", "#ff8f00"],
                                        "stroke": "#8d5a00", "line": 2}], trim=False)
    lib.image("XPGraphic", 40, 40, [{"op": "star", "x": 20, "y": 20, "r": 18, "fill": ["#fff176", "#f9a825"],
                                     "stroke": "#8d5a00", "line": 2}], origin=[20, 20])
    lib.image("RosesIconHud", 44, 44, [{"op": "emoji", "char": "🌹", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    hud_button(lib, "HudAccountBtn", 56, "#546e7a", "👤")
    hud_button(lib, "HudSyncBtn", 56, "#546e7a", "🔁")
    hud_button(lib, "HudFullScreenBtn", 56, "#546e7a", "🖥️")
    hud_button(lib, "HudSettingsBtn", 56, "#6d4c41", "⚙️")
    hud_button(lib, "HudZoomInBtn", 56, "#6d4c41", "🔍")
    hud_button(lib, "HudZoomOutBtn", 56, "#6d4c41", "➖")
    lib.movie("HudSwitch", [{"name": "box", "keyframes": [
        {"ref": lib.image("HudSwitch_on", 56, 56, [{"op": "circle", "x": 28, "y": 28, "r": 26, "fill": "#66bb6a",
                                                      "stroke": "#1b5e20", "line": 3},
                                                     {"op": "emoji", "char": "🔊", "x": 28, "y": 28, "size": 30}],
                          origin=[28, 28]), "label": "on"},
        {"ref": lib.image("HudSwitch_off", 56, 56, [{"op": "circle", "x": 28, "y": 28, "r": 26, "fill": "#9e9e9e",
                                                       "stroke": "#424242", "line": 3},
                                                      {"op": "emoji", "char": "🔇", "x": 28, "y": 28, "size": 30}],
                          origin=[28, 28]), "label": "off"}]}])
    lib.image("SettingsDrop", 76, 360, [{"op": "panel", "x": 0, "y": 0, "w": 76, "h": 360, "radius": 20,
                                         "fill": WOOD, "stroke": "#3b2412", "line": 3}], trim=False)
    lib.image("SettingsClosed", 76, 76, [{"op": "panel", "x": 0, "y": 0, "w": 76, "h": 76, "radius": 20,
                                          "fill": WOOD, "stroke": "#3b2412", "line": 3}], trim=False)
    lib.movie("SettingsInner", [
        layer("drop", "SettingsDrop", -38, -360), layer("Sound_btn", "HudSwitch", 0, -320),
        layer("Music_btn", "HudSwitch", 0, -255), layer("Anim_btn", "HudSwitch", 0, -190),
        layer("ZoomOut_btn", "HudZoomOutBtn", 0, -125), layer("ZoomIn_btn", "HudZoomInBtn", 0, -60)])
    lib.movie("SettingsBarArt", [
        layer("settingsBar", "SettingsInner", 0, 0), layer("closedBackground", "SettingsClosed", -38, -38),
        layer("settings_btn", "HudSettingsBtn", 0, 0)])
    lib.movie("TopRight", [
        layer("plate", "HudTopPlate", 0, 0, scale=[2.1, 1]),
        layer("XPGraphic", "XPGraphic", 40, 30), layer("XPBar", "HudXPBar", 70, 19),
        layer("LevelIcon", "HudLevelStar", 35, 7), layer("LevelTxt", "HudLabel", 90, 15),
        layer("stat_roses", "HudStatPlate", 40, 62), layer("RosesIcon", "RosesIconHud", 40, 82),
        layer("roseTxt", "HudFigure", 66, 66), layer("AddRoses", "HudAddBtn", 215, 82),
        layer("AddRoses_txt", "HudLabel", 150, 104),
        layer("Sync_txt", "HudLabel", 290, 130), layer("syncBtn", "HudSyncBtn", 330, 160),
        layer("accountSettingBtn", "HudAccountBtn", 260, 160),
        layer("fullScreenBtn", "HudFullScreenBtn", 260, 160), layer("FullScreen_txt", "HudLabel", 195, 190),
        layer("settingsBar", "SettingsBarArt", 370, 40), layer("Options_txt", "HudLabel", 305, 70)])

    # Top centre: the town's name, the enchantment bar's texts, the tree and, on a visit, the friend.
    lib.image("HudAppealBar", 220, 22, [{"op": "panel", "x": 0, "y": 0, "w": 220, "h": 22, "radius": 11,
                                         "fill": ["#f5a3c7", "#c2185b"]}], trim=False)
    lib.image("TopCenterPlate", 460, 110, [{"op": "panel", "x": 0, "y": 0, "w": 460, "h": 110, "radius": 24,
                                            "fill": WOOD, "stroke": "#3b2412", "line": 4}], trim=False)
    lib.image("TopCenterVisitPlate", 130, 130, [{"op": "circle", "x": 65, "y": 65, "r": 62, "fill": WOOD,
                                                 "stroke": "#3b2412", "line": 4}])
    lib.image("TreeIcon", 56, 56, [{"op": "emoji", "char": "🌳", "x": 28, "y": 28, "size": 48}], origin=[28, 28])
    lib.movie("TreeArt", [layer("tree", "TreeIcon")])
    lib.image("TreeTxtPlate", 150, 34, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 34, "radius": 12,
                                         "fill": "#000000a0"}])
    lib.image("FriendPicture", 96, 96, [{"op": "panel", "x": 0, "y": 0, "w": 96, "h": 96, "radius": 12,
                                         "fill": ["#cfd8dc", "#90a4ae"]}], trim=False)
    lib.image("FriendPictureBorder", 104, 104, [{"op": "frame", "x": 2, "y": 2, "w": 100, "h": 100, "radius": 14,
                                                 "color": "#e0c090", "line": 4}], trim=False)
    lib.image("Doz", 96, 96, [{"op": "panel", "x": 0, "y": 0, "w": 96, "h": 96, "radius": 12,
                               "fill": ["#b39ddb", "#5e35b1"]},
                              {"op": "emoji", "char": "🧙", "x": 48, "y": 48, "size": 70}], trim=False)
    lib.movie("TopCenter", [
        layer("TopCenterBackground", "TopCenterPlate", -230, 0, scale=[1, 1.3]),
        layer("TopCenterBackground_Visit", "TopCenterVisitPlate", 215, 20),
        layer("FriendBackground", "TopCenterVisitPlate", 215, 20),
        layer("FriendImage", "FriendPicture", 232, 37), layer("FriendImageBorder", "FriendPictureBorder", 228, 33),
        layer("TownName_txt", lib.placeholder("HudNameBox", 320, 40, origin=[160, 20]), 0, 58),
        layer("ProgressBar", "HudAppealBar", -110, 92),
        layer("Tree", "TreeArt", -150, 103), layer("TreeTxtBackground", "TreeTxtPlate", -225, 130),
        layer("TreeTxt", "HudLabel", -215, 132)])


def friend_chooser(lib):
    """The friend chooser: two tabs, a paged list of friends (5 rows by 2) and the select-all and Done
    buttons. A friend's panel is laid out from its top-left corner, as the panel list places it."""
    W, H = 1000, 660
    lib.image("ChooserBoard", W, H, [{"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": WOOD,
                                      "stroke": "#5a3a1a", "line": 8}], origin=[W / 2, H / 2])
    # The list clips to this background: as wide as one page of two columns, the next page outside.
    lib.image("ChooserListBg", 880, 400, [{"op": "panel", "x": 0, "y": 0, "w": 880, "h": 400, "radius": 20,
                                           "fill": PARCHMENT, "stroke": "#8b5e34", "line": 4}], origin=[440, 200])
    lib.image("ChooserTabMarker", 240, 10, [{"op": "panel", "x": 0, "y": 0, "w": 240, "h": 10, "radius": 5,
                                             "fill": "#ffca28"}], origin=[120, 5])
    lib.placeholder("ChooserHeaderBox", 520, 60, origin=[260, 30])
    lib.placeholder("ChooserTabText", 200, 40, origin=[100, 20])
    lib.placeholder("ChooserAnchor", 4, 4)
    lib.movie("ChooserPanelHolder", [layer("anchor", "ChooserAnchor")])
    button(lib, "ChooserTab_btn", 240, 56, "#8d6e63", radius=16)
    button(lib, "ChooserDone_btn", 200, 64, "#4caf50", radius=22)
    button(lib, "ChooserSelectAll_btn", 220, 56, "#2e86c1", radius=20)
    button(lib, "ChooserArrow_btn", 56, 80, "#2e86c1", [{"op": "polygon", "points": [[18, 20], [40, 40], [18, 60]],
                                                         "fill": "#ffffff"}], radius=14)
    lib.movie("FriendSelect", [
        layer("board", "ChooserBoard", W / 2, H / 2), layer("Header", "ChooserHeaderBox", W / 2, 50),
        layer("playingQLMBg", "ChooserTab_btn", 330, 115), layer("Playing QLM", "ChooserTabText", 330, 115),
        layer("allFriendsBg", "ChooserTab_btn", 670, 115), layer("All Friends", "ChooserTabText", 670, 115),
        layer("Tab_Active", "ChooserTabMarker", 330, 146), layer("bg", "ChooserListBg", W / 2, 355),
        layer("PanelContainer", "ChooserPanelHolder", 72, 175),
        layer("Left_btn", "ChooserArrow_btn", 28, 355, scale=[-1, 1]), layer("Right_btn", "ChooserArrow_btn", 972, 355),
        layer("SelectAllBtn", "ChooserSelectAll_btn", 330, 604), layer("DoneBtn", "ChooserDone_btn", 670, 604)])
    PW, PH = 380, 84
    lib.image("FriendsPanelCard", PW, PH, [{"op": "panel", "x": 0, "y": 0, "w": PW, "h": PH, "radius": 14,
                                            "fill": ["#fffaf0", "#f1e0bd"], "stroke": "#8b5e34", "line": 3}])
    lib.image("FriendsPanelFrame", 68, 68, [{"op": "panel", "x": 0, "y": 0, "w": 68, "h": 68, "radius": 10,
                                             "fill": "#ffffff", "stroke": "#3b5998", "line": 4}], origin=[34, 34])
    lib.image("FriendsPanelPicture", 56, 56, [{"op": "emoji", "char": "🙂", "x": 28, "y": 28, "size": 46}],
              origin=[28, 28])
    lib.image("FriendsPanelBox", 44, 44, [{"op": "panel", "x": 0, "y": 0, "w": 44, "h": 44, "radius": 8,
                                           "fill": "#ffffff", "stroke": "#5d4037", "line": 3}], origin=[22, 22])
    lib.image("FriendsPanelTick", 44, 44, [{"op": "emoji", "char": "✔", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.movie("FriendsPanel", [
        layer("card", "FriendsPanelCard"), layer("FriendBoarder", "FriendsPanelFrame", 46, PH / 2),
        layer("FriendImage", "FriendsPanelPicture", 46, PH / 2), layer("CheckBoxBorder", "FriendsPanelBox", PW - 36, PH / 2),
        layer("CheckMark", "FriendsPanelTick", PW - 36, PH / 2)])


def staffing_popup(lib):
    """A beacon's staffing popup: its name, the positions filled, a list of staff panels (4 rows that
    overlap a little) with a scroll bar, the help and hire-all buttons and the rewards of finishing it.
    A staff panel holds the position's title, the helper's picture and its frame."""
    W, H = 900, 640
    lib.image("StaffingBoardBg", W, H, [{"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": WOOD,
                                         "stroke": "#5a3a1a", "line": 8}])
    lib.image("StaffingListBg", 440, 380, [{"op": "panel", "x": 0, "y": 0, "w": 440, "h": 380, "radius": 18,
                                            "fill": PARCHMENT, "stroke": "#8b5e34", "line": 4}])
    lib.image("StaffingFade", 420, 30, [{"op": "panel", "x": 0, "y": 0, "w": 420, "h": 30, "radius": 0,
                                         "fill": ["#f1e0bd00", "#f1e0bd"]}])
    lib.image("StaffingThumb", 16, 60, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 60, "radius": 8,
                                         "fill": "#8b5e34"}])
    lib.image("StaffingRewardFrame", 220, 240, [{"op": "panel", "x": 0, "y": 0, "w": 220, "h": 240, "radius": 20,
                                                 "fill": "#fffaf0", "stroke": "#8b5e34", "line": 4}])
    lib.image("StaffingGoldIcon", 36, 36, [{"op": "emoji", "char": "🪙", "x": 18, "y": 18, "size": 30}],
              origin=[18, 18])
    lib.image("StaffingXpIcon", 36, 36, [{"op": "star", "x": 18, "y": 18, "r": 16, "fill": ["#fff176", "#f9a825"],
                                          "stroke": "#8d5a00", "line": 2}])
    lib.image("StaffingAppealIcon", 36, 36, [{"op": "emoji", "char": "🌳", "x": 18, "y": 18, "size": 30}])
    for name, w, h in (("StaffingTitleBox", 760, 60), ("StaffingLineBox", 600, 30), ("StaffingExplainBox", 340, 60),
                       ("StaffingLabelBox", 220, 40), ("StaffingHireBox", 150, 40), ("StaffingPriceBox", 88, 40), ("StaffingRewardBox", 100, 36),
                       ("StaffingIconBox", 160, 140), ("StaffingClip", 420, 360)):
        lib.placeholder(name, w, h)
    lib.placeholder("StaffingAnchor", 4, 4)
    lib.movie("StaffingBoardHolder", [layer("anchor", "StaffingAnchor")])
    button(lib, "StaffingClose_btn", 56, 56, "#c0392b", [{"op": "emoji", "char": "✖", "x": 28, "y": 28,
                                                            "size": 30}], radius=28)
    button(lib, "StaffingHelp_btn", 260, 64, "#2e86c1", radius=22)
    button(lib, "StaffingBuyAll_btn", 300, 64, "#4caf50", radius=22)
    lib.movie("StaffingUI", [
        layer("bg", "StaffingBoardBg"), layer("BeaconName_txt", "StaffingTitleBox", 70, 20),
        layer("PositionsFilled_txt", "StaffingLineBox", 150, 84), layer("listBg", "StaffingListBg", 40, 130),
        layer("Scrollbox", "StaffingClip", 50, 140), layer("StaffingBoard", "StaffingBoardHolder", 60, 140),
        layer("ListFadeout", "StaffingFade", 50, 470), layer("scrollbar", "StaffingThumb", 458, 150),
        layer("rewardBg", "StaffingRewardFrame", 580, 130), layer("IsoReward_icn", "StaffingIconBox", 610, 140),
        layer("xp_icon", "StaffingXpIcon", 596, 288), layer("XPReward_txt", "StaffingRewardBox", 636, 288),
        layer("appeal_icon", "StaffingAppealIcon", 596, 324), layer("AppealReward_txt", "StaffingRewardBox", 636, 324),
        layer("Explainer_txt", "StaffingExplainBox", 520, 380),
        layer("Help_btn", "StaffingHelp_btn", 230, 560), layer("Ask for Help", "StaffingLabelBox", 120, 540),
        layer("BuyAll_btn", "StaffingBuyAll_btn", 670, 560), layer("BuyAll_txt", "StaffingHireBox", 530, 540),
        layer("Gold_icn", "StaffingGoldIcon", 700, 560), layer("Gold_txt", "StaffingPriceBox", 722, 540),
        layer("close_btn", "StaffingClose_btn", W - 30, 30)])
    PW, PH = 400, 96
    lib.image("StaffingPanelCard", PW, PH, [{"op": "panel", "x": 0, "y": 0, "w": PW, "h": PH, "radius": 14,
                                             "fill": ["#fffaf0", "#f1e0bd"], "stroke": "#8b5e34", "line": 3}])
    lib.image("StaffingPanelFrame", 76, 76, [{"op": "panel", "x": 0, "y": 0, "w": 76, "h": 76, "radius": 10,
                                              "fill": "#ffffff00", "stroke": "#3b5998", "line": 4}])
    lib.image("StaffingPanelPicture", 64, 64, [{"op": "emoji", "char": "🙂", "x": 32, "y": 32,
                                                "size": 52}])
    lib.placeholder("StaffingPanelTitle", 280, 76)
    lib.movie("StaffingBoard", [
        layer("card", "StaffingPanelCard"), layer("PlayerAvatar", "StaffingPanelPicture", 16, 16),
        layer("PlayerFrame", "StaffingPanelFrame", 10, 10), layer("Staff Name PlayerName", "StaffingPanelTitle", 104, 10)])
def friends_screen(lib):
    """The friends screen: its three tabs, the list of friend, message and gift panels with its scroll
    bar, the sort and message buttons, and the panels themselves (laid out from their top-left corner,
    as the panel list places them)."""
    W, H = 1000, 700
    lib.image("FriendsBoard", W, H, [{"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": WOOD,
                                      "stroke": "#5a3a1a", "line": 8}], origin=[W / 2, H / 2])
    lib.image("FriendsListBg", 820, 480, [{"op": "panel", "x": 0, "y": 0, "w": 820, "h": 480, "radius": 20,
                                           "fill": PARCHMENT, "stroke": "#8b5e34", "line": 4}], origin=[410, 240])
    lib.placeholder("FriendsClip", 800, 460, origin=[400, 230])
    lib.placeholder("FriendsHeaderBox", 560, 64, origin=[280, 32])
    lib.placeholder("FriendsTabText", 170, 40, origin=[85, 20])
    lib.placeholder("FriendsCountText", 36, 36, origin=[18, 18])
    lib.image("FriendsRedTagFace", 40, 40, [{"op": "circle", "x": 20, "y": 20, "r": 19, "fill": "#d32f2f",
                                             "stroke": "#7f0000", "line": 3}], origin=[20, 20])
    lib.movie("FriendsRedTag", [layer("face", "FriendsRedTagFace")])
    lib.image("FriendsOpenTab", 200, 10, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 10, "radius": 5,
                                           "fill": "#ffca28"}], origin=[100, 5])
    button(lib, "FriendsTab_btn", 200, 56, "#8d6e63", radius=16)
    lib.movie("FriendsCategories", [
        layer("FriendsBtn", "FriendsTab_btn", -230, 0), layer("FriendTxt", "FriendsTabText", -230, 0),
        layer("MessagesBtn", "FriendsTab_btn", 0, 0), layer("MessageTxt", "FriendsTabText", 0, 0),
        layer("GiftBtn", "FriendsTab_btn", 230, 0), layer("GiftTxt", "FriendsTabText", 230, 0),
        layer("RedTag", "FriendsRedTag", 90, -24), layer("OpenTab", "FriendsOpenTab", -230, 32)])
    lib.placeholder("FriendsAnchor", 4, 4)
    lib.movie("FriendsListHolder", [layer("anchor", "FriendsAnchor")])
    lib.image("FriendsThumb", 18, 80, [{"op": "panel", "x": 0, "y": 0, "w": 18, "h": 80, "radius": 9,
                                        "fill": ["#c49a6c", "#8b5e34"], "stroke": "#5a3a1a", "line": 2}],
              origin=[9, 40])
    button(lib, "FriendsSmall_btn", 150, 48, "#2e86c1", radius=16)
    buttons = [("LevelSortBtn", 190), ("AlphabeticSortBtn", 350), ("LastVisitSortBtn", 510), ("Refresh_btn", 150),
               ("ClaimGifts_Btn", 310), ("Requests_btn", 530), ("Gifts_btn", 690), ("ViewAll_Btn", 850)]
    lib.movie("FriendsUI", [
        layer("board", "FriendsBoard", W / 2, H / 2), layer("Header", "FriendsHeaderBox", W / 2, 46),
        layer("FriendsPopupCategories", "FriendsCategories", W / 2, 118), layer("listBg", "FriendsListBg", W / 2, 390),
        layer("ScrollContainer", "FriendsListHolder", 100, 160),
        layer("ScrollContainerClipRect", "FriendsClip", W / 2 - 10, 390),
        layer("Scrollbar", "FriendsThumb", 890, 210)] +
        [layer(name, "FriendsSmall_btn", x, 662) for name, x in buttons])
    PW, PH = 780, 120
    lib.image("FriendPanelBg", PW, PH, [{"op": "panel", "x": 0, "y": 6, "w": PW, "h": PH - 12, "radius": 16,
                                         "fill": ["#fffaf0", "#f1e0bd"], "stroke": "#8b5e34", "line": 3}])
    lib.image("FriendPanelPicture", 80, 80, [{"op": "panel", "x": 0, "y": 0, "w": 80, "h": 80, "radius": 10,
                                              "fill": "#ffffff", "stroke": "#3b5998", "line": 4},
                                             {"op": "emoji", "char": "🙂", "x": 40, "y": 40, "size": 60}],
              origin=[40, 40])
    lib.image("Doz", 80, 80, [{"op": "circle", "x": 40, "y": 40, "r": 38, "fill": {"radial": ["#fff8e1", "#ffcc80"]},
                               "stroke": "#8d5a00", "line": 4},
                              {"op": "emoji", "char": "🦊", "x": 40, "y": 42, "size": 58}], origin=[40, 40])
    lib.placeholder("FriendPanelName", 380, 50)
    lib.placeholder("FriendPanelLine", 380, 30)
    lib.placeholder("FriendPanelVisitText", 200, 30, origin=[100, 15])
    button(lib, "FriendVisit_btn", 170, 56, "#4caf50", radius=20)
    icons = [("SwapIcon", "🔄"), ("MultiplierIcon", "✨"), ("MagnifyIcon", "🔍"), ("EnergyIcon", "🖋"),
             ("SunGemIcn", "💎")]
    for name, emoji in icons:
        lib.image("FriendPanel" + name, 56, 56, [{"op": "emoji", "char": emoji, "x": 28, "y": 28, "size": 48}],
                  origin=[28, 28])
    icon_layers = [layer(name, "FriendPanel" + name, 560, PH / 2) for name, _ in icons]
    lib.movie("FriendPanel", [
        layer("FriendBG", "FriendPanelBg"), layer("FBIcon", "FriendPanelPicture", 64, PH / 2),
        layer("RedIcon", "Doz", 64, PH / 2), layer("PrimaryTxt", "FriendPanelName", 120, 18),
        layer("SecondaryTxt", "FriendPanelLine", 120, 70)] + icon_layers[:4] + [
        layer("VisitBtn", "FriendVisit_btn", 680, PH / 2), layer("FriendTxt", "FriendPanelVisitText", 680, 18)])
    # A message's title and date are light texts: its card is darker than a friend's.
    lib.image("MessagePanelBg", PW, PH, [{"op": "panel", "x": 0, "y": 6, "w": PW, "h": PH - 12, "radius": 16,
                                          "fill": ["#a1887f", "#6d4c41"], "stroke": "#3e2723", "line": 3}])
    lib.movie("MessagePanel", [
        layer("bg", "MessagePanelBg"), layer("FBIcon", "FriendPanelPicture", 64, PH / 2),
        layer("RedIcon", "Doz", 64, PH / 2), layer("PrimaryTxt", "FriendPanelName", 120, 18),
        layer("SecondaryTxt", "FriendPanelLine", 120, 70)] + icon_layers + [
        layer("VisitBtn", "FriendVisit_btn", 680, PH / 2)])


def visit_popup(lib):
    """The visit reward popup: the welcome, the friend's picture, the two rewards with their amounts,
    the share and close buttons and the two looping movies. Positions are given from the panel's
    top-left corner, which sits at the popup's origin."""
    W, H = 760, 520
    lib.image("VisitPanel", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 34, "fill": PARCHMENT, "stroke": "#8b5e34", "line": 8},
        {"op": "frame", "x": 16, "y": 16, "w": W - 32, "h": H - 32, "radius": 22, "color": "#c49a6c", "line": 4}],
        origin=[W / 2, H / 2])
    lib.placeholder("VisitBigText", 560, 56, origin=[280, 28])
    lib.placeholder("VisitLineText", 600, 44, origin=[300, 22])
    lib.placeholder("VisitAmount", 90, 50, origin=[0, 25])
    lib.image("VisitFriendFrame", 110, 110, [{"op": "panel", "x": 0, "y": 0, "w": 110, "h": 110, "radius": 14,
                                              "fill": "#ffffff", "stroke": "#3b5998", "line": 5},
                                             {"op": "emoji", "char": "🙂", "x": 55, "y": 55, "size": 80}],
              origin=[55, 55])
    lib.image("VisitGold", 70, 70, [{"op": "emoji", "char": "🪙", "x": 35, "y": 35, "size": 60}], origin=[35, 35])
    lib.image("VisitInk", 70, 70, [{"op": "emoji", "char": "🖋", "x": 35, "y": 35, "size": 60}], origin=[35, 35])
    lib.image("VisitShareFace", 220, 70, [{"op": "panel", "x": 0, "y": 0, "w": 220, "h": 70, "radius": 22,
                                           "fill": ["#5c7cc4", "#3b5998"], "stroke": "#1d2f57", "line": 4}],
              origin=[110, 35])
    lib.image("VisitShareIcon", 44, 44, [{"op": "emoji", "char": "📣", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.placeholder("VisitShareText", 130, 40, origin=[65, 20])
    lib.movie("VisitShareButton", [layer("face", "VisitShareFace"), layer("Share_icon", "VisitShareIcon", -70, 0),
                                   layer("Share_txt", "VisitShareText", 20, 0)])
    lib.image("VisitCloseFace", 56, 56, [
        {"op": "circle", "x": 28, "y": 28, "r": 27, "fill": "#c0392b", "stroke": "#7b241c", "line": 3},
        {"op": "polygon", "points": [[15, 19], [19, 15], [40, 36], [36, 40]], "fill": "#ffffff"},
        {"op": "polygon", "points": [[36, 15], [40, 19], [19, 40], [15, 36]], "fill": "#ffffff"}], origin=[28, 28])
    lib.movie("VisitClose", [layer("face", "VisitCloseFace")])
    lib.image("VisitCast", 300, 160, [{"op": "emoji", "char": "🦔", "x": 70, "y": 100, "size": 90},
                                      {"op": "emoji", "char": "🐿", "x": 230, "y": 95, "size": 84}], origin=[150, 80])
    lib.movie("VisitCharacters", [{"name": "cast", "keyframes": [
        {"ref": "VisitCast", "duration": 8, "loc": [0, 0], "tweened": True},
        {"ref": "VisitCast", "duration": 8, "loc": [0, -10], "tweened": True}]}])
    lib.image("VisitLeafRow", 700, 90, [{"op": "emoji", "char": "🍂", "x": 50 + i * 120, "y": 45, "size": 50}
                                        for i in range(6)], origin=[350, 45])
    lib.movie("VisitLeaves", [{"name": "leaves", "keyframes": [
        {"ref": "VisitLeafRow", "duration": 10, "loc": [0, -10], "alpha": 0.6, "tweened": True},
        {"ref": "VisitLeafRow", "duration": 10, "loc": [0, 6], "alpha": 1, "tweened": True}]}])
    lib.movie("VisitPopup", [
        layer("Panel", "VisitPanel", W / 2, H / 2),
        layer("AnimLeaves", "VisitLeaves", W / 2, 40),
        layer("animCharacters", "VisitCharacters", W / 2, H - 40),
        layer("Welcome_txt", "VisitBigText", W / 2, 56),
        layer("VisitFriend_txt", "VisitLineText", W / 2, 110),
        layer("Friend_icon", "VisitFriendFrame", W / 2, 200),
        layer("GoldReward", "VisitGold", W / 2 - 150, 300), layer("GoldRewardText", "VisitAmount", W / 2 - 105, 300),
        layer("InkReward", "VisitInk", W / 2 + 60, 300), layer("InkRewardText", "VisitAmount", W / 2 + 105, 300),
        layer("VisitFriendGift_txt", "VisitLineText", W / 2, 366),
        layer("OkBtn", "VisitShareButton", W / 2, 430),
        layer("CloseBtn", "VisitClose", W - 30, 30)])


def leaderboard_entries(lib):
    """One entry of the scene leaderboard, a friend's and the player's own: the picture, the rank
    label and the score, laid out from the entry's top-left corner."""
    EW, EH = 250, 80
    for name, fill in (("FriendsPanel", ["#fffaf0", "#f1e0bd"]), ("FriendsPanelMe", ["#fff59d", "#ffd54f"])):
        lib.image(name + "Card", EW, EH, [{"op": "panel", "x": 0, "y": 4, "w": EW, "h": EH - 8, "radius": 14,
                                            "fill": fill, "stroke": "#8b5e34", "line": 3}])
        lib.image(name + "Photo", 56, 56, [{"op": "panel", "x": 0, "y": 0, "w": 56, "h": 56, "radius": 8,
                                             "fill": "#ffffff", "stroke": "#3b5998", "line": 3},
                                            {"op": "emoji", "char": "🙂", "x": 28, "y": 28, "size": 42}],
                  origin=[28, 28])
        lib.placeholder(name + "Line", 170, 30)
        lib.movie(name, [layer("card", name + "Card"), layer("Photo", name + "Photo", 38, EH / 2),
                         layer("Player_txt", name + "Line", 72, 10), layer("Score_txt", name + "Line", 72, 42)])


# The quest screens' art in the town HUD library.
QUEST_CHARACTERS = ["Clockmaker", "FrogPrince", "Godmother", "Grandma", "Jack", "Mermaid", "SnowQueen", "Stargazer",
                    "Tinker", "WhiteRabbit"]
QUEST_EXPRESSIONS = ["🙂", "😃", "😮", "😟"]
# layer name -> (image, emoji); the first two reuse the HUD's own icons.
QUEST_REWARD_ICONS = [("xp_icon", "Experience_flyoff", None), ("money_icon", "IconGoldCoins", None),
                      ("SungemIcon", "QuestSungem", "💎"), ("MagnifyingIcon", "QuestMagnifier", "🔍"),
                      ("SwapperIcon", "QuestSwapper", "🔄"), ("EnergyIcon", "QuestEnergy", "🖋️"),
                      ("MutliplierIcon", "QuestMultiplier", "✖️")]
QUEST_ICONS = [("build", "QuestIconBuild", "🔨"), ("crown", "QuestIconCrown", "👑"), ("hog", "QuestIconHog", "🔎"),
               ("money", "QuestIconMoney", "💰")]


def quest_panel(lib, name, w, h, radius, fill, stroke, line):
    return lib.image(name, w, h, [{"op": "panel", "x": 0, "y": 0, "w": w, "h": h, "radius": radius, "fill": fill,
                                   "stroke": stroke, "line": line}])


def quest_emoji(lib, name, size, char):
    return lib.image(name, size, size, [{"op": "emoji", "char": char, "x": size // 2, "y": size // 2,
                                         "size": int(size * 0.85)}])


def quest_hud(lib):
    """The quest conversation popup and the quest log's row template, with their faces and icons."""
    quest_panel(lib, "QuestConversationPanel", 640, 420, 16, ["#f4e3c1", "#d9b98a"], "#3b2412", 4)
    quest_panel(lib, "QuestFade", 64, 64, 0, ["#000000", "#000000"], "#000000", 4)
    quest_panel(lib, "QuestButtonFace", 180, 56, 16, ["#4f8a38", "#2f6317"], "#3b2412", 4)
    quest_emoji(lib, "QuestCloseFace", 44, "✖️")
    lib.placeholder("QuestContentBox", 380, 180)
    lib.placeholder("QuestRewardBox", 380, 40)
    lib.placeholder("QuestTitleBox", 460, 40)
    expressions = [quest_emoji(lib, f"QuestExpression_{i + 1}", 150, c) for i, c in enumerate(QUEST_EXPRESSIONS)]
    for _, image, char in QUEST_REWARD_ICONS:
        if char:
            quest_emoji(lib, image, 40, char)
    # A row of the log stands 0.75 of its height below the one before: its face fills the top 68 of
    # its 96, the rest is clear. 490 wide, inside the list's clip.
    for name, fill, stroke in (("QuestRowFace", ["#8a5a36", "#6b4226"], "#2e1a0c"),
                               ("QuestRowLocked", ["#7f7f7f", "#4f4f4f"], "#2f2f2f")):
        lib.image(name, 490, 96, [{"op": "panel", "x": 0, "y": 0, "w": 490, "h": 68, "radius": 12, "fill": fill,
                                   "stroke": stroke, "line": 3}], trim=False)
    lib.placeholder("QuestRowTitleBox", 230, 32)
    lib.placeholder("QuestRowStatusBox", 190, 28)
    quest_emoji(lib, "QuestNewBanner", 44, "🆕")
    quest_emoji(lib, "QuestArrowFace", 36, "▶️")
    quest_panel(lib, "QuestRewardFace", 120, 44, 12, ["#f6b26b", "#e69138"], "#3b2412", 3)
    quest_emoji(lib, "QuestClockFace", 30, "⏰")
    for _, image, char in QUEST_ICONS:
        quest_emoji(lib, image, 64, char)

    lib.movie("QuestCharacters", [{"name": who, "keyframes": [{"ref": e} for e in expressions]}
                                  for who in QUEST_CHARACTERS])
    lib.movie("QuestButton", [layer("face", "QuestButtonFace")])
    lib.movie("QuestCloseButton", [layer("face", "QuestCloseFace")])
    lib.movie("QuestRewardIconSet", [layer(name, image) for name, image, _ in QUEST_REWARD_ICONS])
    lib.movie("QuestConversation", [
        layer("backgroundFadeLayer", "QuestFade", 320, 210, alpha=0.44), layer("Panel", "QuestConversationPanel"),
        layer("Characters", "QuestCharacters", 40, 90), layer("Content_txt", "QuestContentBox", 220, 90),
        layer("QuestRewardIcons", "QuestRewardIconSet", 400, 280), layer("reward_txt", "QuestRewardBox", 220, 300),
        layer("Tutorial_txt", "QuestTitleBox", 90, 20), layer("Continue_btn", "QuestButton", 230, 350),
        layer("Close_btn", "QuestCloseButton", 590, 10)])
    lib.movie("QuestRowButton", [layer("face", "QuestRowFace")])
    lib.movie("QuestArrowButton", [layer("face", "QuestArrowFace")])
    lib.movie("QuestRewardButton", [layer("face", "QuestRewardFace")])
    lib.movie("QuestCharacterIcons", [layer(name, image) for name, image, _ in QUEST_ICONS])
    lib.movie("QuestTileTemplate", [
        layer("QuestRollover", "QuestRowButton"), layer("CharacterBackground", "QuestCharacterIcons", 12, 2),
        layer("QuestTitleText", "QuestRowTitleBox", 84, 4), layer("QuestStatusText", "QuestRowStatusBox", 84, 36),
        layer("Dembanger", "QuestNewBanner", 444, 2), layer("ArrowBtn", "QuestArrowButton", 280, 30),
        layer("GetRewardBtn", "QuestRewardButton", 320, 22), layer("ExpirationClock", "QuestClockFace", 300, 4),
        layer("QuestExpirationText", "QuestRowStatusBox", 300, 36), layer("Locked", "QuestRowLocked")])


# The quest book's leather: the quest screens print white text on it.
QUEST_LEATHER = ["#6b4226", "#4a2c17"]


def quest_log_symbols(lib):
    """The quest log ("QuestUI"), the quest details ("QuestDetailsUI") and its task row ("QuestTaskTile").
    They reuse the quest art of the conversation and the log's row (buttons, boxes, icons)."""
    lib.image("QuestLogPanel", 560, 400, [{"op": "panel", "x": 0, "y": 0, "w": 560, "h": 400, "radius": 18,
                                           "fill": QUEST_LEATHER, "stroke": "#2e1a0c", "line": 4}])
    lib.image("QuestLogFade", 16, 16, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#000000"}],
              origin=[8, 8])
    lib.image("QuestScrollThumb", 16, 40, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 40, "radius": 8,
                                            "fill": WOOD}], origin=[8, 20])
    lib.image("QuestScrollTrack", 16, 300, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 300, "radius": 8,
                                             "fill": "#d9c39a"}])
    lib.image("QuestLogBar", 199, 16, [{"op": "panel", "x": 0, "y": 0, "w": 199, "h": 16, "radius": 6,
                                        "fill": ["#8bc34a", "#558b2f"]}])
    lib.image("QuestDetailsBar", 277, 16, [{"op": "panel", "x": 0, "y": 0, "w": 277, "h": 16, "radius": 6,
                                            "fill": ["#8bc34a", "#558b2f"]}])
    lib.placeholder("QuestLogBox", 300, 30)
    lib.placeholder("QuestLogListBox", 500, 300)
    lib.placeholder("QuestIconFrame", 60, 60)
    lib.placeholder("QuestTaskBox", 260, 30)
    lib.placeholder("QuestTaskStatusBox", 76, 30)
    lib.placeholder("QuestSideBox", 176, 36)
    lib.image("QuestCheck", 36, 36, [{"op": "emoji", "char": "✔", "x": 18, "y": 18, "size": 30}])
    # Inside the details panel from where the rows start (x 242) to its right edge.
    lib.image("QuestTaskPanel", 340, 80, [{"op": "panel", "x": 0, "y": 0, "w": 340, "h": 80, "radius": 12,
                                           "fill": ["#8a5a36", "#6b4226"], "stroke": "#2e1a0c", "line": 2}])
    lib.movie("QuestDetailIcons", [layer(name, "QuestIcon" + face) for name, face in
                                   (("map", "Hog"), ("build", "Build"), ("crown", "Crown"), ("money", "Money"))])
    lib.movie("QuestLogList", [layer("area", "QuestLogListBox")])
    lib.movie("QuestUI", [
        layer("backgroundFadeLayer", "QuestLogFade", 320, 210, alpha=0.44),
        layer("Panel", "QuestLogPanel", 40, 10),
        layer("QuestsHeader", "QuestLogBox", 170, 20),
        layer("ScrollContainer", "QuestLogList", 60, 70),
        layer("ScrollContainerClipRect", "QuestLogListBox", 60, 70),
        layer("ScrollbarBackground", "QuestScrollTrack", 566, 70),
        layer("Scrollbar", "QuestScrollThumb", 574, 90),
        layer("QuestRewardText", "QuestLogBox", 60, 376),
        layer("QuestProgressBarFill", "QuestLogBar", 370, 382),
        layer("RewardIcon", "QuestIconFrame", 500, 350),
        layer("CloseButton", "QuestCloseButton", 580, 20),
    ])
    lib.movie("QuestTaskTile", [
        layer("Panel", "QuestTaskPanel"),
        layer("MiniRewardFrame", "QuestDetailIcons", 10, 10),
        layer("QuestTaskText", "QuestTaskBox", 70, 8),
        layer("QuestStatusText", "QuestTaskStatusBox", 70, 44),
        layer("CompleteCheck", "QuestCheck", 290, 20),
        layer("Skip_btn", "QuestButton", 148, 44, scale=[0.5, 0.5]),
        layer("Go_btn", "QuestButton", 244, 44, scale=[0.5, 0.5]),
    ])
    lib.movie("QuestDetailsUI", [
        layer("backgroundFadeLayer", "QuestLogFade", 320, 210, alpha=0.44),
        layer("Panel", "QuestLogPanel", 40, 10),
        layer("Character", "QuestCharacters", 60, 90),
        layer("ChapterTitleText", "QuestLogBox", 170, 20),
        layer("QuestTitleText", "QuestLogBox", 170, 50),
        layer("QuestDescriptionText", "QuestSideBox", 60, 300),
        layer("CompletionRewardText", "QuestSideBox", 60, 340),
        layer("Timer", "QuestDetailsBar", 242, 150),
        layer("RewardIcon", "QuestRewardIconSet", 60, 250),
        layer("Close_btn", "QuestCloseButton", 580, 20),
    ])


def hog_gui():
    lib = Library("art/ui/HogGui")
    lib.image("CrownGrey", 48, 40, [{"op": "polygon", "points": [[4, 34], [4, 10], [14, 20], [24, 4], [34, 20],
                                                                  [44, 10], [44, 34]],
                                     "fill": "#8a8a8a", "stroke": "#555555", "line": 2}], origin=[24, 20], trim=False)
    lib.image("CrownFill", 48, 40, [{"op": "emoji", "char": "👑", "x": 24, "y": 20, "size": 40}], trim=False)
    lib.image("CrownGlow", 64, 56, [{"op": "ellipse", "x": 32, "y": 28, "rx": 31, "ry": 27,
                                     "fill": {"radial": ["#fff59dff", "#fff59d00"]}}], origin=[32, 28])
    lib.movie("Crown", [layer("CrownFilledGlow", "CrownGlow"), layer("CrownEmpty", "CrownGrey"),
                        layer("CrownFilled", "CrownFill", -24, -20)])
    lib.movie("MasteryCrowns", [layer(f"Crown{i}", "Crown", 30 + (i - 1) * 56, 24) for i in range(1, 6)])
    # One power-up slot of the scene screens' bottom bar.
    lib.image("SlotPlate", 130, 130, [{"op": "panel", "x": 0, "y": 0, "w": 130, "h": 130, "radius": 24,
                                       "fill": WOOD, "stroke": "#3b2412", "line": 4}], origin=[65, 65])
    lib.image("WoodCover", 120, 120, [{"op": "panel", "x": 0, "y": 0, "w": 120, "h": 120, "radius": 20,
                                       "fill": ["#8d6e63", "#5d4037"]}], origin=[60, 60])
    lib.image("Ice", 120, 120, [{"op": "panel", "x": 0, "y": 0, "w": 120, "h": 120, "radius": 20,
                                 "fill": ["#e1f5fecc", "#81d4facc"]}], origin=[60, 60])
    for name, emoji in (("MagnifyingGlassIcon", "🔍"), ("SwapperIcon", "🔄"), ("MultiplierIcon", "✨")):
        lib.image(name, 80, 80, [{"op": "emoji", "char": emoji, "x": 40, "y": 40, "size": 64}], origin=[40, 40])
    lib.placeholder("BuyCaption", 110, 44)
    lib.movie("Buy_txt", [layer("Layer 1", "BuyCaption", -55, -22)])
    states = []
    for state, colour in (("up", "#d0506e"), ("over", "#e06a86"), ("down", "#a83c56"), ("off", "#9a9a9a")):
        states.append({"ref": lib.image(f"BuyPowerups_{state}", 110, 40, [
            {"op": "panel", "x": 0, "y": 0, "w": 110, "h": 40, "radius": 20, "fill": [shade(colour, 1.15), colour],
             "stroke": shade(colour, 0.5), "line": 3}], origin=[55, 20]), "label": state})
    lib.movie("BuyPowerupsButton", [{"name": "skin", "keyframes": states}, layer("Buy_txt", "Buy_txt")])
    # The scene screens put the owned quantity 30 below the slot's centre: the buy button stands
    # there, under the icon, so that it reads the quantity.
    lib.movie("PowerupSlot", [layer("plate", "SlotPlate"), layer("MagnifyingGlass", "MagnifyingGlassIcon", 0, -24),
                              layer("Swapper", "SwapperIcon", 0, -24), layer("Multiplier", "MultiplierIcon", 0, -24),
                              layer("woodCover", "WoodCover"), layer("CoolDownIce", "Ice"),
                              layer("BuyPowerups", "BuyPowerupsButton", 0, 34)])
    lib.movie("PowerupBar", [layer(f"Powerup{i}", "PowerupSlot", 80 + (i - 1) * 150, 75) for i in range(1, 4)])
    # The mark of a misclick, centred on the tap.
    # The black cover the root fades out over a newly built town.
    lib.image("blackPlaceholder", 64, 64, [{"op": "panel", "x": 0, "y": 0, "w": 64, "h": 64, "fill": "#000000"}],
              trim=False)
    lib.image("misclickSprite", 48, 48, [{"op": "star", "x": 24, "y": 24, "r": 22, "points": 8, "inner": 0.35,
                                          "fill": "#ff5252"}], origin=[24, 24])
    hog_entry_screen(lib)
    hog_results_screen(lib)
    hog_scene_gui(lib)
    leaderboard_entries(lib)
    lib.write("HogGui.json")


def hog_scene_gui(lib):
    """The scene HUD "HogSceneGui": the top strip (title, score, combo text and bar, home button,
    settings bar) with its origin at its top centre, the bottom strip (six object boxes, three
    power-up movies) with its origin at its bottom centre; the freeze of the misclick penalty and
    the bursts of a find."""
    W = 1031
    lib.image("SceneTopBar", W, 96, [{"op": "panel", "x": 0, "y": 0, "w": W, "h": 96, "radius": 18, "fill": WOOD,
                                      "stroke": "#3b2412", "line": 4}], origin=[W / 2, 0], trim=False)
    home = [{"op": "emoji", "char": "🏠", "x": 32, "y": 32, "size": 36}]
    button(lib, "HomeButton", 64, 64, "#8d6e63", home, radius=32)
    lib.placeholder("SceneTitleBox", 360, 44)
    lib.placeholder("SceneScoreBox", 170, 40)
    lib.placeholder("SceneScoreLabel", 170, 30)
    lib.placeholder("SceneComboBox", 90, 50)
    lib.image("ComboGlow", 120, 70, [{"op": "ellipse", "x": 60, "y": 35, "rx": 58, "ry": 33,
                                      "fill": {"radial": ["#fff59dff", "#fff59d00"]}}], origin=[60, 35])
    burst = lib.image("ComboBurst", 120, 120, [{"op": "star", "x": 60, "y": 60, "r": 58, "points": 12, "inner": 0.45,
                                                "fill": {"radial": ["#ffffffff", "#ffb30000"]}}], origin=[60, 60])
    lib.movie("MultiplierBurst", [{"name": "burst", "keyframes": [
        {"ref": burst, "duration": 1, "scale": [0.2, 0.2], "alpha": 0},
        {"ref": burst, "duration": 3, "scale": [0.3, 0.3], "alpha": 1, "tweened": True},
        {"ref": burst, "duration": 4, "scale": [1.2, 1.2], "alpha": 0.8, "tweened": True},
        {"ref": burst, "duration": 1, "scale": [1.4, 1.4], "alpha": 0}]}])
    # The combo bar: frame 0 full, the last frame empty.
    BW = 140
    frames = []
    for i in range(11):
        fill = BW * (10 - i) / 10
        draw = [{"op": "panel", "x": 0, "y": 0, "w": BW, "h": 16, "radius": 8, "fill": "#3e2723"}]
        if fill > 0:
            draw.append({"op": "panel", "x": 0, "y": 0, "w": max(fill, 8), "h": 16, "radius": 8,
                         "fill": ["#fff176", "#fbc02d"]})
        frames.append({"ref": lib.image(f"ComboTimer_{i}", BW, 16, draw, origin=[BW / 2, 8], trim=False)})
    lib.movie("ComboTimerBar", [{"name": "bar", "keyframes": frames}])
    for name, colour in (("ComboBarYellow", "#ffeb3b"), ("ComboBarOrange", "#ff9800"), ("ComboBarRed", "#f44336")):
        lib.image(name, BW + 8, 24, [{"op": "panel", "x": 0, "y": 0, "w": BW + 8, "h": 24, "radius": 12,
                                      "fill": colour + "c0"}], origin=[BW / 2 + 4, 12], trim=False)
    lib.movie("ComboTimerBack", [layer("ComboBar_Yellow", "ComboBarYellow"), layer("ComboBar_Orange", "ComboBarOrange"),
                                 layer("ComboBar_Red", "ComboBarRed")])
    # The settings bar: the gear, and above it the slider that moves down to show its switches.
    gear = [{"op": "emoji", "char": "⚙️", "x": 28, "y": 28, "size": 34}]
    button(lib, "SettingsButton", 56, 56, "#5d4037", gear, radius=28)
    # A switch's frames swap the picture below a clear cover that takes the touches, so that a
    # press stays on the same object whatever frame it shows.
    lib.image("SwitchCover", 52, 52, [{"op": "panel", "x": 0, "y": 0, "w": 52, "h": 52, "fill": "#ffffff01"}],
              origin=[26, 26], trim=False)
    switch = lambda name, emoji: lib.movie(name, [{"name": "face", "keyframes": [
        {"ref": lib.image(f"{name}_{state}", 52, 52, [
            {"op": "circle", "x": 26, "y": 26, "r": 24, "fill": colour, "stroke": "#3b2412", "line": 3},
            {"op": "emoji", "char": emoji, "x": 26, "y": 26, "size": 28}], origin=[26, 26]), "label": state}
        for state, colour in (("up", "#a1887f"), ("on", "#81c784"), ("off", "#9e9e9e"))]},
        layer("cover", "SwitchCover")])
    switch("SoundSwitch", "🔊")
    switch("MusicSwitch", "🎵")
    button(lib, "FullscreenButton", 52, 52, "#6d4c41", [{"op": "emoji", "char": "🖥", "x": 26, "y": 26, "size": 28}],
           radius=26)
    lib.image("SliderPlate", 70, 200, [{"op": "panel", "x": 0, "y": 0, "w": 70, "h": 200, "radius": 20, "fill": WOOD,
                                        "stroke": "#3b2412", "line": 3}], origin=[35, 200])
    # Shut, the slider hangs above the screen; it slides down 140 (100 without the full-screen button).
    lib.movie("SettingsSlider", [layer("plate", "SliderPlate"), layer("Music_btn", "MusicSwitch", 0, -28),
                                 layer("Sound_btn", "SoundSwitch", 0, -82), layer("Fullscreen_btn", "FullscreenButton", 0, -136)])
    lib.movie("SettingsBar", [layer("settingsBar", "SettingsSlider", -72, -4), layer("settings_btn", "SettingsButton", 0, 48)])
    lib.movie("HogSceneTop", [
        layer("TopBar", "SceneTopBar"), layer("Home_btn", "HomeButton", -470, 48),
        layer("ScnName_txt", "SceneTitleBox", -180, 8), layer("ScoreText", "SceneScoreLabel", 215, 6),
        layer("Score_txt", "SceneScoreBox", 215, 44), layer("ComboTimerActive", "ComboGlow", -330, 38),
        layer("Mult_txt", "SceneComboBox", -375, 8), layer("multiplierAnim", "MultiplierBurst", -330, 38),
        layer("ComboTimerBG", "ComboTimerBack", -330, 76), layer("ComboTimer", "ComboTimerBar", -330, 76),
        layer("settingsBar", "SettingsBar", 450, 0)])
    # The object boxes: open on frame 0, shut at "off", open again on the last frame.
    lids = []
    for i, shut in enumerate((0, 0.34, 0.67, 1)):
        draw = [{"op": "panel", "x": 0, "y": 0, "w": 155, "h": 46, "radius": 12, "fill": PARCHMENT,
                 "stroke": "#8b5e34", "line": 3}]
        if shut > 0:
            draw.append({"op": "panel", "x": 0, "y": 0, "w": 155, "h": 46 * shut, "radius": 12, "fill": WOOD,
                         "stroke": "#3b2412", "line": 3})
        lids.append(lib.image(f"HOBoxLid_{i}", 155, 46, draw, trim=False))
    order = [0, 1, 2, 3, 2, 1, 0]
    keys = [{"ref": lids[k]} for k in order]
    keys[3]["label"] = "off"
    lib.movie("ObjectBox", [{"name": "lid", "keyframes": keys}])
    # A power-up's movie: the face, the buy button, the ice of the recharge, the wooden cover and
    # the three icons (each button keeps its own).
    faces = []
    for state, colour in (("up", "#6d4c41"), ("over", "#8d6e63"), ("down", "#4e342e"), ("off", "#757575")):
        faces.append({"ref": lib.image(f"HintFace_{state}", 110, 110, [
            {"op": "circle", "x": 55, "y": 55, "r": 52, "fill": {"radial": [shade(colour, 1.3), colour]},
             "stroke": "#3b2412", "line": 4}], origin=[55, 55]), "label": state})
    lib.movie("HintFace", [{"name": "face", "keyframes": faces}])
    ice = []
    for i in range(6):
        a = 0.15 + 0.15 * i
        ice.append({"ref": lib.image(f"HintIce_{i}", 110, 110, [
            {"op": "circle", "x": 55, "y": 55, "r": 52, "fill": "#b3e5fc%02x" % int(a * 255)}], origin=[55, 55])})
    lib.movie("HintIce", [{"name": "ice", "keyframes": ice}])
    lib.movie("HintMovie", [layer("Powerup3", "HintFace"), layer("MagnifyingGlass", "MagnifyingGlassIcon"),
                            layer("Swapper", "SwapperIcon"), layer("Multiplier", "MultiplierIcon"),
                            layer("BuyPowerups", "BuyPowerupsButton", 0, 62), layer("woodCover", "WoodCover"),
                            layer("CoolDownIce", "HintIce")])
    lib.image("SceneBottomBar", W, 150, [{"op": "panel", "x": 0, "y": 0, "w": W, "h": 150, "radius": 18,
                                          "fill": WOOD, "stroke": "#3b2412", "line": 4}], origin=[W / 2, 150], trim=False)
    boxes = [layer(f"HOBox{i + 1}", "ObjectBox", -500 + (i % 3) * 170, -132 + (i // 3) * 62) for i in range(6)]
    hints = [layer(f"Hint{i}", "HintMovie", 90 + (i - 1) * 140, -80) for i in range(1, 4)]
    lib.movie("HogSceneBottom", [layer("BottomBar", "SceneBottomBar")] + boxes + hints)
    lib.movie("HogSceneGui", [layer("Top", "HogSceneTop"), layer("Bottom", "HogSceneBottom")])
    # The misclick penalty: the ice spreads over the screen and thaws; it closes at "thaw".
    lib.image("FreezeIce", 1024, 768, [{"op": "panel", "x": 0, "y": 0, "w": 1024, "h": 768,
                                        "fill": {"radial": ["#e1f5fe40", "#4fc3f7c0"]}}], trim=False)
    lib.image("CursedMark", 200, 200, [{"op": "emoji", "char": "❄️", "x": 100, "y": 100, "size": 160}],
              origin=[100, 100])
    lib.movie("FreezeCurse", [layer("Cursed", "CursedMark", 512, 384)])
    lib.movie("freezeAnim", [{"name": "ice", "keyframes": [
        {"ref": "FreezeIce", "duration": 8, "alpha": 0, "tweened": True},
        {"ref": "FreezeIce", "duration": 16, "alpha": 1, "label": "thaw", "tweened": True},
        {"ref": "FreezeIce", "duration": 1, "alpha": 0}]}, layer("Layer 1", "FreezeCurse")])
    lib.image("starburstCorruption", 160, 160, [{"op": "star", "x": 80, "y": 80, "r": 78, "points": 10, "inner": 0.4,
                                                 "fill": {"radial": ["#ffffffff", "#b388ff00"]}}], origin=[80, 80])
    lib.image("starburstOrange", 160, 160, [{"op": "star", "x": 80, "y": 80, "r": 78, "points": 12, "inner": 0.5,
                                             "fill": {"radial": ["#fff3e0ff", "#ff980000"]}}], origin=[80, 80])


def hog_results_screen(lib):
    """The results screen: the score card, the bottom bar with Replay and the power-ups, the
    leaderboard piece; and the cleared banner shown over it."""
    lib.image("CardPlate", 420, 420, [{"op": "panel", "x": 0, "y": 0, "w": 420, "h": 420, "radius": 28,
                                       "fill": PARCHMENT, "stroke": "#8b5e34", "line": 6}], origin=[210, 210])
    lib.image("ScoreBack", 300, 80, [{"op": "panel", "x": 0, "y": 0, "w": 300, "h": 80, "radius": 20,
                                      "fill": ["#6d4c2f", "#4a3220"]}], origin=[150, 40])
    lib.placeholder("ScoreBox", 280, 70, origin=[140, 35])
    lib.placeholder("TitleBox", 280, 40, origin=[140, 20])
    lib.placeholder("AmountBox", 110, 36, origin=[0, 18])
    lib.placeholder("SmallLabel", 110, 30, origin=[55, 15])
    lib.image("XpStar", 48, 48, [{"op": "star", "x": 24, "y": 24, "r": 22, "fill": ["#fff176", "#f9a825"],
                                  "stroke": "#8d5a00", "line": 2}], origin=[24, 24])
    lib.image("Coins", 48, 48, [{"op": "emoji", "char": "🪙", "x": 24, "y": 24, "size": 40}], origin=[24, 24])
    lib.image("Burst", 120, 120, [{"op": "star", "x": 60, "y": 60, "r": 58, "points": 10, "inner": 0.5,
                                   "fill": {"radial": ["#ffffffff", "#ffeb3b00"]}}], origin=[60, 60])
    for name, emoji in (("FablesArt", "🗺"), ("ShareArt", "📣")):
        lib.image(name, 64, 64, [{"op": "emoji", "char": emoji, "x": 32, "y": 32, "size": 54}], origin=[32, 32])
    lib.image("CardButtonFace", 110, 90, [{"op": "panel", "x": 0, "y": 0, "w": 110, "h": 90, "radius": 18,
                                           "fill": "#ffffff30", "stroke": "#8b5e34", "line": 3}], origin=[55, 45])
    lib.movie("CardButton", [layer("face", "CardButtonFace")])
    lib.movie("ScoreCardPiece", [
        layer("plate", "CardPlate"), layer("ScoreBG", "ScoreBack", 0, -110),
        layer("FinalScore_txt", "TitleBox", 0, -175), layer("Score_txt", "ScoreBox", 0, -110),
        layer("Xp_Burst", "Burst", -120, -20), layer("XP", "XpStar", -120, -20), layer("Xp_txt", "AmountBox", -90, -20),
        layer("Gold_Burst", "Burst", 60, -20), layer("GoldCoins", "Coins", 60, -20),
        layer("Gold_txt", "AmountBox", 90, -20)] +
        [layer(f"Crown{i}", "Crown", -112 + (i - 1) * 56, 55) for i in range(1, 6)] + [
        layer("FablesIcon", "FablesArt", -90, 140), layer("Fables_txt", "SmallLabel", -90, 180),
        layer("FablesBtn", "CardButton", -90, 150),
        layer("ShareIcon", "ShareArt", 90, 140), layer("share_txt", "SmallLabel", 90, 180),
        layer("ShareBtn", "CardButton", 90, 150)])
    lib.image("ReplayFace", 200, 80, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 80, "radius": 30,
                                       "fill": ["#81c784", "#388e3c"], "stroke": "#1b5e20", "line": 4}],
              origin=[100, 40])
    lib.image("InkDrop", 40, 40, [{"op": "emoji", "char": "🖋", "x": 20, "y": 20, "size": 32}], origin=[20, 20])
    lib.placeholder("ReplayLabel", 130, 40, origin=[65, 20])
    lib.movie("ReplayButton", [layer("face", "ReplayFace"), layer("Replay_txt", "ReplayLabel", -20, 0),
                               layer("ReplyIncIcon", "InkDrop", 70, 0)])
    lib.movie("ResultsBottomBar", [layer("plate", "BarPlate", scale=[4, 1]), layer("HintTools_txt", "ToolsBox", -300, -160)] +
              [layer(f"Powerup{i}", "PowerupSlot", -450 + (i - 1) * 150, -80, scale=[0.8, 0.8]) for i in range(1, 4)] +
              [layer("ReplayBtn", "ReplayButton", 330, -90)])
    lib.movie("HogResultsScreen", [
        layer("ScoreCard", "ScoreCardPiece", 400, 330),
        # Drawn at 1.3 times its size: its right edge stays inside the frame.
        layer("Leaderboard", "LeaderboardPiece", 812, 330),
        layer("BottomBar", "ResultsBottomBar", 512, 768),
    ])
    # The cleared banner: a leaf ribbon with its text, sized by the invisible guide "template".
    lib.image("BannerGuide", 64, 48, [{"op": "panel", "x": 0, "y": 0, "w": 64, "h": 48, "fill": "#00000000"}],
              trim=False)
    lib.image("Ribbon", 700, 160, [{"op": "polygon", "points": [[0, 30], [60, 0], [640, 0], [700, 30], [660, 80],
                                                                [700, 130], [640, 160], [60, 160], [0, 130], [40, 80]],
                                    "fill": ["#66bb6a", "#2e7d32"], "stroke": "#1b5e20", "line": 5}],
              origin=[350, 80])
    lib.placeholder("BannerText", 560, 90, origin=[280, 45])
    lib.movie("BannerLeaf", [layer("ribbon", "Ribbon"), layer("Layer 3", "BannerText")])
    lib.movie("HogWin", [layer("template", "BannerGuide", scale=[16, 16]),
                         {"name": "Leaf", "keyframes": [
                             {"ref": "BannerLeaf", "duration": 8, "loc": [512, 300], "scale": [0.1, 0.1], "tweened": True},
                             {"ref": "BannerLeaf", "duration": 8, "loc": [512, 300], "scale": [1.1, 1.1], "tweened": True},
                             {"ref": "BannerLeaf", "duration": 30, "loc": [512, 300], "scale": [1, 1], "tweened": True},
                             # The ribbon rises over the score card, where it stays until the reveal.
                             {"ref": "BannerLeaf", "duration": 1, "loc": [512, 68], "scale": [0.6, 0.6]}]}])


def leaderboard_piece(lib):
    """The leaderboard frame of the scene screens: a panel for the rows, its crop area and header."""
    lib.image("LeaderboardPlate", 300, 360, [{"op": "panel", "x": 0, "y": 0, "w": 300, "h": 360, "radius": 20,
                                              "fill": PARCHMENT, "stroke": "#8b5e34", "line": 5}], origin=[150, 180])
    lib.placeholder("LeaderboardRows", 260, 280, origin=[130, 140])
    lib.placeholder("LeaderboardTitle", 260, 40, origin=[130, 20])
    # The rows are laid out from the crop area's top-left corner; the scroll bar's thumb runs beside them.
    lib.placeholder("LeaderboardAnchor", 4, 4)
    lib.movie("LeaderboardRowsHolder", [layer("anchor", "LeaderboardAnchor")])
    lib.image("LeaderboardThumb", 14, 60, [{"op": "panel", "x": 0, "y": 0, "w": 14, "h": 60, "radius": 7,
                                            "fill": ["#c49a6c", "#8b5e34"], "stroke": "#5a3a1a", "line": 2}],
              origin=[7, 30])
    button(lib, "LeaderboardConnect_btn", 220, 64, "#3b5998", radius=20)
    lib.placeholder("LeaderboardConnectText", 190, 44, origin=[95, 22])
    lib.movie("LeaderboardPiece", [layer("plate", "LeaderboardPlate"),
                                   layer("LeaderboardPanel", "LeaderboardRowsHolder", -130, -120),
                                   layer("LeaderboardCropAsset", "LeaderboardRows", 0, 20),
                                   layer("LeaderboardHeader", "LeaderboardTitle", 0, -150),
                                   layer("scrollbar", "LeaderboardThumb", 138, -90),
                                   layer("Facebook_btn", "LeaderboardConnect_btn", 0, 20),
                                   layer("FacebookPlay_txt", "LeaderboardConnectText", 0, 20)])


def hog_entry_screen(lib):
    leaderboard_piece(lib)
    lib.image("EntryFade", 32, 32, [{"op": "panel", "x": 0, "y": 0, "w": 32, "h": 32, "fill": "#000000"}],
              origin=[16, 16], trim=False)
    lib.image("PlayRays", 360, 360, [{"op": "star", "x": 180, "y": 180, "r": 178, "points": 12, "inner": 0.55,
                                      "fill": {"radial": ["#fff59dc0", "#fff59d00"]}}], origin=[180, 180])
    lib.image("PlayRing", 260, 260, [{"op": "circle", "x": 130, "y": 130, "r": 124, "fill": "#00000000",
                                      "stroke": "#ffd54f", "line": 10},
                                     {"op": "star", "x": 130, "y": 14, "r": 12, "fill": "#ffd54f"}], origin=[130, 130])
    lib.image("PlayFace", 220, 220, [{"op": "circle", "x": 110, "y": 110, "r": 106, "fill": {"radial": ["#fff8e1", "#ffb74d"]},
                                      "stroke": "#8d5a00", "line": 6}], origin=[110, 110])
    lib.placeholder("PlayLabelBox", 200, 50, origin=[100, 25])
    lib.movie("PlayNowText", [layer("Layer 1", "PlayLabelBox")])
    lib.movie("PlayInner", [layer("face", "PlayFace"), layer("PlayNow_txt", "PlayNowText", 0, -20)])
    lib.image("Feather", 80, 80, [{"op": "emoji", "char": "🪶", "x": 40, "y": 40, "size": 70}], origin=[40, 40])
    lib.movie("FeatherMovie", [{"name": "quill", "keyframes": [
        {"ref": "Feather", "duration": 6, "loc": [0, 0], "tweened": True},
        {"ref": "Feather", "duration": 6, "loc": [0, -8], "tweened": True}]}])
    lib.image("InkCost", 90, 50, [{"op": "panel", "x": 0, "y": 0, "w": 90, "h": 50, "radius": 25,
                                   "fill": ["#90caf9", "#1565c0"], "stroke": "#0d2c54", "line": 3},
                                  {"op": "emoji", "char": "🖋", "x": 20, "y": 25, "size": 30}], origin=[45, 25])
    lib.placeholder("CostBox", 60, 40, origin=[30, 20])
    lib.movie("StartArea", [layer("PlayBtnRays", "PlayRays"), layer("PlayBtnAnimation", "PlayRing"),
                            layer("PlayBtn_Inner", "PlayInner"), layer("feather", "FeatherMovie", 60, -70),
                            layer("costPlate", "InkCost", 0, 60), layer("PlayCost_txt", "CostBox", 20, 60)])
    lib.image("BarPlate", 256, 180, [{"op": "panel", "x": 0, "y": 0, "w": 256, "h": 180, "radius": 24, "fill": WOOD,
                                      "stroke": "#3b2412", "line": 5}], origin=[128, 180], trim=False)
    lib.placeholder("ToolsBox", 300, 34, origin=[150, 17])
    lib.movie("EntryBottomBar", [layer("plate", "BarPlate", scale=[4, 1]), layer("toolsText", "ToolsBox", -300, -160)] +
              [layer(f"Powerup{i}", "PowerupSlot", -450 + (i - 1) * 150, -80, scale=[0.8, 0.8]) for i in range(1, 4)] +
              [layer(f"Crown{i}", "Crown", 150 + (i - 1) * 56, -90) for i in range(1, 6)])
    lib.movie("HogEntryScreen", [
        layer("backgroundFadeForHogEntry", "EntryFade", 512, 384, scale=[32, 24]),
        layer("Leaderboard", "LeaderboardPiece", 850, 300),
        layer("PlayBtn", "StartArea", 420, 330),
        layer("BottomHogEntryUI", "EntryBottomBar", 512, 768),
    ])


def crown_movie(lib):
    """The five-crown row pieces (the same art as the scene screens' crowns)."""
    lib.image("CrownGrey", 48, 40, [{"op": "polygon", "points": [[4, 34], [4, 10], [14, 20], [24, 4], [34, 20],
                                                                  [44, 10], [44, 34]],
                                     "fill": "#8a8a8a", "stroke": "#555555", "line": 2}], origin=[24, 20], trim=False)
    lib.image("CrownFill", 48, 40, [{"op": "emoji", "char": "👑", "x": 24, "y": 20, "size": 40}], trim=False)
    lib.image("CrownGlow", 64, 56, [{"op": "ellipse", "x": 32, "y": 28, "rx": 31, "ry": 27,
                                     "fill": {"radial": ["#fff59dff", "#fff59d00"]}}], origin=[32, 28])
    lib.movie("Crown", [layer("CrownFilledGlow", "CrownGlow"), layer("CrownEmpty", "CrownGrey"),
                        layer("CrownFilled", "CrownFill", -24, -20)])


CHAPTER_COLOURS = {"Doz": "#c0392b", "Green": "#43a047", "Blue": "#1e88e5", "Yellow": "#fbc02d", "HOG": "#8d6e63"}


def popups():
    lib = Library("art/ui/Popups")
    crown_movie(lib)
    # One scene button: a round frame in the chapter's colour around the scene's thumbnail, wide
    # enough for the label under the figure.
    BW, BH = 204, 204
    for name, colour in CHAPTER_COLOURS.items():
        for locked in (False, True):
            c = "#8a8a8a" if locked else colour
            image = name if not locked else ("Red_Locked" if name == "Doz" else name + "_Locked")
            lib.image("Face_" + image, BW, BH, [
                {"op": "circle", "x": 102, "y": 102, "r": 96, "fill": {"radial": [shade(c, 1.3), c]},
                 "stroke": shade(c, 0.5), "line": 6},
                {"op": "circle", "x": 102, "y": 102, "r": 78, "fill": "#00000060"}], origin=[102, 102])
    lib.image("ThumbPlaceholder", 120, 90, [{"op": "panel", "x": 0, "y": 0, "w": 120, "h": 90, "radius": 10,
                                             "fill": ["#d7ccc8", "#a1887f"]},
                                            {"op": "emoji", "char": "🖼", "x": 60, "y": 45, "size": 40}],
              origin=[60, 45], trim=False)
    lib.image("Flare", 220, 220, [{"op": "circle", "x": 110, "y": 110, "r": 108,
                                   "fill": {"radial": ["#fff9c4ff", "#fff9c400"]}}], origin=[110, 110])
    for name, colour, text in (("PlayHover", "#43a047", "▶"), ("BuyHover", "#d0506e", "🌹"),
                               ("SoonHover", "#607d8b", "⌛")):
        lib.image(name, 170, 170, [{"op": "circle", "x": 85, "y": 85, "r": 82, "fill": colour + "b0"},
                                   {"op": "emoji", "char": text, "x": 85, "y": 85, "size": 60}], origin=[85, 85])
    lib.image("EnchantIcon", 44, 44, [{"op": "emoji", "char": "✨", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("FriendFrame", 56, 56, [{"op": "circle", "x": 28, "y": 28, "r": 27, "fill": "#ffffff",
                                       "stroke": "#3b5998", "line": 4}], origin=[28, 28])
    lib.image("FriendPicture", 44, 44, [{"op": "emoji", "char": "🙂", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.movie("FriendIconMovie", [layer("frame", "FriendFrame"), layer("FBIcon", "FriendPicture")])
    sparkle = lib.image("UnlockSparkle", 200, 200, [{"op": "star", "x": 100, "y": 100, "r": 96, "points": 8,
                                                      "inner": 0.35, "fill": {"radial": ["#ffffffff", "#ffd54f00"]}}],
                        origin=[100, 100])
    lib.movie("UnlockAnim", [{"name": "burst", "keyframes": [
        {"ref": sparkle, "duration": 6, "scale": [0.2, 0.2], "alpha": 0.2, "tweened": True},
        {"ref": sparkle, "duration": 6, "scale": [1.2, 1.2], "alpha": 1, "tweened": True},
        {"ref": sparkle, "duration": 1, "scale": [1.4, 1.4], "alpha": 0}]}])
    lib.placeholder("AppealPlaceholder", 110, 44, origin=[0, 44])
    lib.placeholder("LabelPlaceholder", 180, 34, origin=[90, 17])
    lib.placeholder("TopLinePlaceholder", 190, 34, origin=[95, 17])
    lib.placeholder("BottomLinePlaceholder", 190, 46, origin=[95, 23])
    lib.placeholder("NamePlaceholder", 190, 24, origin=[95, 12])
    faces = []
    for name in CHAPTER_COLOURS:
        for locked in (False, True):
            image = name if not locked else ("Red_Locked" if name == "Doz" else name + "_Locked")
            faces.append(layer(image, "Face_" + image))
    lib.movie("MapSceneButton", faces + [
        layer("Thumbnail", "ThumbPlaceholder", 0, -2),
        layer("Hover Bg Flare", "Flare", 0, -10),
        layer("HogHoverState", "PlayHover", 0, -10),
        layer("BuyHoverState", "BuyHover", 0, -10),
        layer("ComingSoonHoverState", "SoonHover", 0, -10),
        layer("EnchantmentIcon", "EnchantIcon", -50, 12),
        layer("EnchantmentText", "AppealPlaceholder", -34, 34),
        layer("LeftToUnlockText", "LabelPlaceholder", 0, 52),
        layer("MapTopLine_txt", "TopLinePlaceholder", 0, -40),
        layer("MapBottomLine_txt", "BottomLinePlaceholder", 0, 0),
        layer("SceneNameText", "NamePlaceholder", 0, 96),
        layer("FriendIcon", "FriendIconMovie", 70, -60),
    ] + [layer(f"Crown{i}", "Crown", -64 + (i - 1) * 32, 70, scale=[0.6, 0.6]) for i in range(1, 6)] + [
        layer("Unlock_Anim", "UnlockAnim", 0, -10)])

    # A map section: four chapter slots stacked from the bottom (slot 1) to the top (slot 4). Its
    # bottom edge is at the map's bottom edge (y 768) so that the map at rest shows the first slots.
    SW, SH, SLOT = 1024, 1460, 350
    TOP = 768 - SH
    lib.image("SectionGround", 256, 365, [
        {"op": "panel", "x": 0, "y": 0, "w": 256, "h": 365, "fill": ["#a5d6a7", "#689f38"]},
        {"op": "circle", "x": 40, "y": 60, "r": 24, "fill": "#33691e80"},
        {"op": "circle", "x": 210, "y": 300, "r": 30, "fill": "#33691e80"},
        {"op": "circle", "x": 130, "y": 180, "r": 14, "fill": "#1b5e2080"}], trim=False)
    lib.image("PathOff", 860, 60, [{"op": "panel", "x": 0, "y": 20, "w": 860, "h": 20, "radius": 10,
                                    "fill": "#8d6e63"}], origin=[430, 30], trim=False)
    lib.image("PathLit", 860, 60, [{"op": "panel", "x": 0, "y": 14, "w": 860, "h": 32, "radius": 16,
                                    "fill": ["#fff59d", "#ffb300"], "stroke": "#8d5a00", "line": 2}],
              origin=[430, 30], trim=False)
    lib.image("PathCoverArt", 160, 90, [{"op": "ellipse", "x": 80, "y": 45, "rx": 78, "ry": 43,
                                         "fill": ["#7cb342", "#558b2f"]},
                                        {"op": "emoji", "char": "🌳", "x": 80, "y": 40, "size": 60}],
              origin=[80, 45])
    lib.image("TitleBanner", 420, 96, [{"op": "panel", "x": 0, "y": 0, "w": 420, "h": 96, "radius": 20, "fill": WOOD,
                                        "stroke": "#3b2412", "line": 4}], origin=[210, 48])
    lib.placeholder("ChapterNumberPlaceholder", 400, 44, origin=[200, 44])
    lib.placeholder("ChapterNamePlaceholder", 400, 36, origin=[200, 0])
    layers = [layer("ground", "SectionGround", 0, TOP, scale=[4, 4])]
    scene_layers = []
    for slot in range(1, 5):
        top = TOP + SH - slot * SLOT - 10
        layers.append(layer(f"Path{slot}Off", "PathOff", SW / 2, top + 200))
        layers.append(layer(f"Path{slot}On", "PathLit", SW / 2, top + 200))
        layers.append(layer(f"Banner{slot}", "TitleBanner", SW / 2, top + 56))
        layers.append(layer(f"ChapterNumber{slot}", "ChapterNumberPlaceholder", SW / 2, top + 52))
        layers.append(layer(f"ChapterName{slot}", "ChapterNamePlaceholder", SW / 2, top + 54))
        for j in range(4):
            n = (slot - 1) * 4 + j + 1
            scene_layers.append(layer(f"Scene_{n}", "MapSceneButton", 152 + j * 240, top + 210 + (20 if j % 2 else -10)))
    layers += scene_layers
    layers.append(layer("PathCover", "PathCoverArt", 70, TOP + SH - 150))
    lib.movie("MapSection", layers)

    # The map: the scrolling content, the page buttons and the scroll bar on the right.
    lib.image("ScrollTrack", 24, 560, [{"op": "panel", "x": 0, "y": 0, "w": 24, "h": 560, "radius": 12,
                                        "fill": ["#3b2a1a", "#20160d"], "stroke": "#e0c090", "line": 2}],
              origin=[12, 280], trim=False)
    lib.image("ScrollThumb", 36, 60, [{"op": "panel", "x": 0, "y": 0, "w": 36, "h": 60, "radius": 14,
                                       "fill": ["#ffe082", "#ff8f00"], "stroke": "#8d5a00", "line": 3}],
              origin=[18, 30], trim=False)
    lib.image("QuestsPanel", 200, 120, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 120, "radius": 16,
                                         "fill": PARCHMENT, "stroke": "#8b5e34", "line": 4}])
    lib.image("ContentAnchor", 4, 4, [{"op": "panel", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#00000000"}],
              trim=False)
    up = [{"op": "polygon", "points": [[30, 14], [50, 42], [10, 42]], "fill": "#ffffff"}]
    down = [{"op": "polygon", "points": [[10, 18], [50, 18], [30, 46]], "fill": "#ffffff"}]
    # Single-frame buttons: the toolkit's brightness filters show the press and the hover.
    for name, arrow in (("PageUpButton", up), ("PageDownButton", down)):
        lib.image(name + "_face", 60, 60, [{"op": "circle", "x": 30, "y": 30, "r": 28,
                                            "fill": {"radial": ["#5dade2", "#2e86c1"]}, "stroke": "#1b4f72",
                                            "line": 3}] + arrow, origin=[30, 30])
        lib.movie(name, [layer("skin", name + "_face")])
    lib.movie("ScrollBar", [layer("track", "ScrollTrack"), layer("ScrollBarMain", "ScrollThumb")])
    lib.movie("ContentHolder", [layer("anchor", "ContentAnchor")])
    lib.movie("Map", [
        layer("MapContentContainer", "ContentHolder"),
        layer("Quests", "QuestsPanel", 20, 120),
        layer("ScrollBtn", "ScrollBar", 990, 420),
        layer("BtnPageUp", "PageUpButton", 990, 120),
        layer("BtnPageDown", "PageDownButton", 990, 720),
    ])
    lib.write("Popups.json")


def loading_screen():
    lib = Library("art/ui/LoadingScreen")
    lib.image("LoadingPicture", 320, 240, [
        {"op": "panel", "x": 0, "y": 0, "w": 320, "h": 240, "fill": ["#2b2d5c", "#7d5ba6"]},
        {"op": "star", "x": 60, "y": 50, "r": 10, "fill": "#fff59d"},
        {"op": "star", "x": 250, "y": 40, "r": 7, "fill": "#fff59d"},
        {"op": "emoji", "char": "🏰", "x": 160, "y": 130, "size": 110},
        {"op": "text", "text": "Quillmere", "x": 160, "y": 212, "size": 30, "font": "serif-bold",
         "color": "#ffffff", "align": "center", "outline": "#2b2d5c"}], trim=False)
    lib.movie("LoadingBackground", [layer("picture", "LoadingPicture", scale=[3.2, 3.2])])
    loading_cover(lib)
    loader_popups(lib)
    lib.write("LoadingScreen.json")


def loading_cover(lib):
    """The full-screen cover of every load: the sky, the progress bar, the newspaper's page (its
    parts are the newspaper's own), the scene panel with its four texts and the enter button."""
    W, H = 1024, 768
    lib.image("LoadingSky", 512, 384, [
        {"op": "panel", "x": 0, "y": 0, "w": 512, "h": 384, "fill": ["#1d2350", "#7d5ba6"]},
        {"op": "star", "x": 60, "y": 40, "r": 6, "fill": "#fff59d"},
        {"op": "star", "x": 430, "y": 30, "r": 5, "fill": "#fff59d"},
        {"op": "star", "x": 470, "y": 300, "r": 4, "fill": "#fff59d"},
        {"op": "star", "x": 30, "y": 260, "r": 4, "fill": "#fff59d"},
        {"op": "ellipse", "x": 256, "y": 400, "rx": 330, "ry": 60, "fill": "#2b2d5c"}], trim=False)
    lib.image("LoaderTrack", 620, 44, [
        {"op": "panel", "x": 0, "y": 0, "w": 620, "h": 44, "radius": 22, "fill": ["#1c1b3a", "#2b2d5c"],
         "stroke": "#c9b6ff", "line": 3}])
    lib.image("LoaderBar", 600, 28, [
        {"op": "panel", "x": 0, "y": 0, "w": 600, "h": 28, "radius": 14, "fill": ["#ffe082", "#f6a623"]},
        {"op": "panel", "x": 6, "y": 3, "w": 588, "h": 9, "radius": 5, "fill": "#ffffff60"}], trim=False)
    lib.placeholder("LoaderLabel", 200, 40)
    lib.movie("LoadingBarMovie", [layer("track", "LoaderTrack"), layer("LoaderBar", "LoaderBar", 10, 8),
                                  layer("LoaderText", "LoaderLabel", 210, 48)])
    lib.image("NewspaperPage", 760, 470, [
        {"op": "panel", "x": 0, "y": 0, "w": 760, "h": 470, "radius": 10, "fill": ["#f7f1e1", "#e4d8b8"],
         "stroke": "#6d5c3e", "line": 6},
        {"op": "frame", "x": 18, "y": 18, "w": 724, "h": 434, "radius": 6, "color": "#a08c64", "line": 2}])
    newspaper_parts(lib)
    lib.image("ScenePanel", 800, 430, [
        {"op": "panel", "x": 0, "y": 0, "w": 800, "h": 430, "radius": 30, "fill": ["#2a2148e0", "#1c1b3ae0"],
         "stroke": "#c9b6ff", "line": 5},
        {"op": "panel", "x": 40, "y": 262, "w": 720, "h": 2, "fill": "#c9b6ff80"}])
    lib.placeholder("SceneTitle", 720, 64)
    lib.placeholder("SceneExcerpt", 720, 150)
    lib.placeholder("SceneTipHeader", 720, 50)
    lib.placeholder("SceneTip", 720, 90)
    lib.movie("LoadingHOGPanel", [layer("panel", "ScenePanel"), layer("Header_txt", "SceneTitle", 40, 24),
                                  layer("Body_txt", "SceneExcerpt", 40, 100),
                                  layer("TipHeader_txt", "SceneTipHeader", 40, 276),
                                  layer("TipBody_txt", "SceneTip", 40, 330)])
    button(lib, "Enter_btn_face", 320, 96, "#d4802a", radius=28)
    lib.placeholder("EnterLabel", 320, 96)
    lib.movie("LoadingScreen", [
        layer("Background", "LoadingSky", scale=[W / 512, H / 384]),
        layer("Newspaper", "NewspaperPanel", (W - 760) / 2, 110),
        layer("LoadingHOG", "LoadingHOGPanel", (W - 800) / 2, 130),
        layer("LoadingBar", "LoadingBarMovie", (W - 620) / 2, 640),
        layer("Enter_btn", "Enter_btn_face", W / 2, 650),
        layer("Enter_txt", "EnterLabel", W / 2 - 160, 602)])


def newspaper_parts(lib):
    """The newspaper's page: the date line, the banner rectangle with its page buttons below, the
    daily bonus line and the strip of five day slots, each with its three background frames, the
    amounts of gold and sun gems, its labels and the claim button."""
    lib.placeholder("NewsDate", 300, 28)
    lib.placeholder("NewsBonus", 400, 30, origin=[200, 15])
    # The banner rectangle, 700 by 220 on the page: a small plain face scaled up.
    lib.image("NewsBannerArea", 70, 22, [
        {"op": "panel", "x": 0, "y": 0, "w": 70, "h": 22, "fill": ["#d9cba6", "#c8b88e"]}], origin=[35, 11],
        trim=False)
    lib.image("NewsAnchor", 2, 2, [{"op": "panel", "x": 0, "y": 0, "w": 2, "h": 2, "fill": "#00000000"}],
              trim=False)
    lib.movie("NewsPageArray", [layer("anchor", "NewsAnchor")])
    # The page buttons: a dot whose child "Page_active" marks the banner shown.
    lib.image("PageActiveDot", 20, 20, [{"op": "circle", "x": 10, "y": 10, "r": 6, "fill": "#6d4c2f"}],
              origin=[10, 10])
    button(lib, "Page_btn", 22, 22, "#d8c9a3", radius=11)
    lib.movies["Page_btn"]["layers"].append(layer("Page_active", "PageActiveDot"))
    frames = {"locked": ["#9e9a90", "#77736a"], "active": ["#ffe082", "#f6a623"], "complete": ["#a5d6a7", "#66bb6a"]}
    lib.movie("RewardDayBackground", [{"name": "face", "keyframes": [
        {"ref": lib.image(f"RewardDay_{label}", 136, 150, [
            {"op": "panel", "x": 0, "y": 0, "w": 136, "h": 150, "radius": 12, "fill": fill, "stroke": "#5a4a30",
             "line": 3}], trim=False), "label": label} for label, fill in frames.items()]}])
    lib.image("RewardCheck", 30, 30, [{"op": "circle", "x": 15, "y": 15, "r": 14, "fill": "#2e7d32"},
                                      {"op": "polygon", "points": [[7, 15], [11, 11], [14, 16], [22, 7], [25, 11],
                                                                   [14, 22]], "fill": "#ffffff"}],
              origin=[15, 15])
    lib.image("RewardGold", 30, 30, [{"op": "emoji", "char": "🪙", "x": 15, "y": 15, "size": 26}], origin=[15, 15])
    lib.image("RewardGem", 30, 30, [{"op": "emoji", "char": "☀", "x": 15, "y": 15, "size": 26}], origin=[15, 15])
    lib.placeholder("RewardAmount", 80, 50)
    lib.placeholder("RewardDayLabel", 136, 40)
    lib.placeholder("RewardBonusLabel", 136, 22)
    lib.placeholder("ClaimLabel", 110, 36, origin=[55, 18])
    button(lib, "Claim_btn", 110, 36, "#43a047", radius=14)
    lib.movies["Claim_btn"]["layers"].append(layer("Claim_txt", "ClaimLabel"))
    lib.movie("RewardDay", [
        layer("background", "RewardDayBackground"), layer("day_txt", "RewardDayLabel", 0, 4),
        layer("goldCoins", "RewardGold", 18, 74), layer("gold_txt", "RewardAmount", 33, 64),
        layer("gem", "RewardGem", 86, 74), layer("gem_txt", "RewardAmount", 101, 64),
        layer("bonus_txt", "RewardBonusLabel", 0, 92), layer("check", "RewardCheck", 114, 22),
        layer("claim_btn", "Claim_btn", 68, 130)])
    layers = [layer("page", "NewspaperPage"), layer("Date_txt", "NewsDate", 30, 22),
              layer("ImgPlaceHolder", "NewsBannerArea", 380, 154, scale=[10, 10]), layer("pageArray", "NewsPageArray", 380, 280),
              layer("Bonus_txt", "NewsBonus", 380, 300)]
    layers += [layer(f"RewardDay{d}", "RewardDay", 28 + (d - 1) * 142, 316) for d in range(1, 6)]
    lib.movie("NewspaperPanel", layers)


def loader_popups(lib):
    """The notice and first-time screens drawn from the loader library, usable before any download.
    Each popup is centred by half its size from its origin, so the panel's corner is the origin."""
    W, H = 600, 380
    lib.image("Notice_panel", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 28, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8},
        {"op": "frame", "x": 14, "y": 14, "w": W - 28, "h": H - 28, "radius": 18, "color": "#c49a6c", "line": 4}])
    lib.placeholder("NoticeTitle", 500, 60)
    lib.placeholder("NoticeMessage", 500, 170)
    lib.placeholder("ButtonLabel", 200, 50)
    button(lib, "Notice_btn", 240, 72, "#4caf50", radius=22)
    button(lib, "Social_btn", 300, 80, "#3b5998", radius=24)
    button(lib, "Play_btn_face", 300, 96, "#d4802a", radius=28)
    lib.movie("ErrorPopup", [layer("panel", "Notice_panel"), layer("title", "NoticeTitle", 50, 30),
                             layer("message", "NoticeMessage", 50, 110)])
    lib.movie("MessagePopup", [layer("panel", "Notice_panel"), layer("title", "NoticeTitle", 50, 30),
                               layer("message", "NoticeMessage", 50, 100),
                               layer("continue_btn", "Notice_btn", W / 2, H - 60)])
    lib.movie("NewVersionReleased", [layer("panel", "Notice_panel"), layer("title", "NoticeTitle", 50, 30),
                                     layer("message", "NoticeMessage", 50, 100),
                                     layer("Okay_btn", "Notice_btn", W / 2, H - 60),
                                     layer("Okay_txt", "ButtonLabel", W / 2 - 100, H - 85)])
    # The connection-lost screen (the store's waiting popup shares it): a status line, a stopwatch whose
    # hand goes round while the game retries, and the Retry button.
    for i in range(8):
        a = math.radians(i * 45)
        tip = [40 + 26 * math.sin(a), 46 - 26 * math.cos(a)]
        side = [[40 + 4 * math.cos(a), 46 + 4 * math.sin(a)], [40 - 4 * math.cos(a), 46 - 4 * math.sin(a)]]
        lib.image(f"Stopwatch_{i}", 80, 90, [
            {"op": "panel", "x": 32, "y": 0, "w": 16, "h": 12, "radius": 4, "fill": "#b0bec5"},
            {"op": "circle", "x": 40, "y": 46, "r": 36, "fill": {"radial": ["#ffffff", "#cfd8dc"]},
             "stroke": "#455a64", "line": 5},
            {"op": "polygon", "points": [tip] + side, "fill": "#c62828"},
            {"op": "circle", "x": 40, "y": 46, "r": 5, "fill": "#263238"}], origin=[40, 46])
    lib.movie("StopwatchAnim", [{"name": "hand", "keyframes": [{"ref": f"Stopwatch_{i}", "duration": 3}
                                                                for i in range(8)]}])
    lib.placeholder("StatusText", 540, 110)
    lib.movie("LostConnection", [layer("panel", "Notice_panel"), layer("ReconnectingTxt", "StatusText", 30, 40),
                                 layer("Stopwatch", "StopwatchAnim", W / 2, 230),
                                 layer("RetryBtn", "Notice_btn", W / 2, H - 60)])
    # The sky is drawn at half the screen's size and shown doubled, which keeps the loader
    # library's atlas within the largest texture at the double scale.
    SW, SH = 512, 384
    lib.image("Selection_sky", SW, SH, [
        {"op": "panel", "x": 0, "y": 0, "w": SW, "h": SH, "fill": ["#1d2350", "#5a4790"]},
        {"op": "emoji", "char": "🐇", "x": 256, "y": 180, "size": 110}], trim=False)
    lib.placeholder("SelectionTitle", 800, 120)
    lib.movie("FirstTimeSelection", [
        layer("sky", "Selection_sky", scale=[2, 2]), layer("Description_txt", "SelectionTitle", 112, 60),
        layer("Facebook_btn", "Social_btn", 512, 560), layer("FacebookPlay_txt", "ButtonLabel", 412, 535),
        layer("Play_btn", "Play_btn_face", 512, 670), layer("PlayWithoutFB_txt", "ButtonLabel", 412, 645)])
    # The account screens: a parchment board on the loader's sky, fields on the left, buttons below.
    lib.image("Account_board", 760, 600, [
        {"op": "panel", "x": 0, "y": 0, "w": 760, "h": 600, "radius": 30, "fill": ["#3a2f5e", "#2a2148"],
         "stroke": "#c9b6ff", "line": 6}])
    lib.placeholder("FieldLabel", 180, 40)
    lib.placeholder("LongText", 640, 50)
    lib.image("Field_box", 360, 48, [{"op": "panel", "x": 0, "y": 0, "w": 360, "h": 48, "radius": 10,
                                      "fill": "#00000060", "stroke": "#ffffff90", "line": 2}])
    button(lib, "Small_btn", 220, 64, "#4caf50", radius=20)
    lib.movie("HalcyraSignIn", [
        layer("sky", "Selection_sky", scale=[2, 2]), layer("board", "Account_board", 132, 84),
        layer("ReturnToYourForest_txt", "LongText", 192, 110),
        layer("email_txt", "FieldLabel", 212, 190), layer("email_TextBox", "Field_box", 412, 186),
        layer("Password_txt", "FieldLabel", 212, 260), layer("Password_TextBox", "Field_box", 412, 256),
        layer("NoMatch_txt", "LongText", 192, 320), layer("NoPassword_txt", "LongText", 192, 320),
        layer("SignIn_btn", "Small_btn", 380, 420), layer("SignIn_txt", "ButtonLabel", 280, 395),
        layer("IveForgotten_btn", "Small_btn", 640, 420), layer("IveForgotten_txt", "ButtonLabel", 540, 395),
        layer("New_btn", "Small_btn", 380, 520), layer("ImNew_txt", "ButtonLabel", 280, 495),
        layer("Facebook_btn", "Social_btn", 660, 520), layer("FacebookPlay_txt", "ButtonLabel", 560, 495)])
    lib.image("Check_mark", 40, 40, [{"op": "polygon", "points": [[4, 22], [12, 14], [18, 22], [32, 4], [38, 12],
                                                                  [18, 36]], "fill": "#7ee081"}])
    rows = [("Email", 160), ("Username", 230), ("Password", 300), ("PasswordReenter", 370)]
    creation = [layer("sky", "Selection_sky", scale=[2, 2]), layer("board", "Account_board", 132, 84),
                layer("ReturnToYourForest_txt", "LongText", 192, 100)]
    for name, y in rows:
        creation += [layer(f"{name}_txt", "FieldLabel", 212, y), layer(f"{name}_TextBox", "Field_box", 412, y - 4),
                     layer(f"{name}Check_icn", "Check_mark", 782, y - 2)]
    creation += [layer("EmailAlreadyUsed_txt", "FieldLabel", 412, 198, scale=[2, 0.7]),
                 layer("UsernameAlreadyUsed_txt", "FieldLabel", 412, 268, scale=[2, 0.7]),
                 layer("PasswordNoMatch_txt", "LongText", 192, 420),
                 layer("IveForgotten_btn", "Small_btn", 640, 520), layer("Finish_txt", "ButtonLabel", 540, 495),
                 layer("New_btn", "Small_btn", 380, 520), layer("ReturningPlayer_txt", "ButtonLabel", 280, 495)]
    lib.movie("AccountCreation", creation)
    button(lib, "Close_btn", 56, 56, "#c0392b", [
        {"op": "polygon", "points": [[15, 19], [19, 15], [40, 36], [36, 40]], "fill": "#ffffff"},
        {"op": "polygon", "points": [[36, 15], [40, 19], [19, 40], [15, 36]], "fill": "#ffffff"}], radius=28)
    lib.movie("RecoveryScreen", [
        layer("sky", "Selection_sky", scale=[2, 2]), layer("board", "Account_board", 132, 84),
        layer("Description_txt", "LongText", 192, 120), layer("Email_txt", "FieldLabel", 212, 240),
        layer("email_TextBox", "Field_box", 412, 236), layer("error_TextBox", "LongText", 192, 320),
        layer("IveForgotten_btn", "Small_btn", 512, 460), layer("IveForgotten_txt", "ButtonLabel", 412, 435),
        layer("Close_btn", "Close_btn", 860, 110)])
    change = [layer("sky", "Selection_sky", scale=[2, 2]), layer("board", "Account_board", 132, 84),
              layer("ReturnToYourForest_txt", "LongText", 192, 100)]
    for name, y in [("CurrentPassword", 180), ("NewPassword", 260), ("PasswordReenter", 340)]:
        change += [layer(f"{name}_txt", "FieldLabel", 212, y), layer(f"{name}_TextBox", "Field_box", 412, y - 4),
                   layer(f"{name}Check_icn", "Check_mark", 782, y - 2)]
    change += [layer("CurrentPasswordWrong_txt", "FieldLabel", 412, 218, scale=[2, 0.7]),
               layer("PasswordNoMatch_txt", "LongText", 192, 400),
               layer("Finish_btn", "Small_btn", 640, 520), layer("Finish_txt", "ButtonLabel", 540, 495),
               layer("ForgotPassword_btn", "Small_btn", 380, 520), layer("ForgotPassword_txt", "ButtonLabel", 280, 495),
               layer("Close_btn", "Close_btn", 860, 110)]
    lib.movie("ChangePassword", change)
    lib.placeholder("InfoText", 640, 44)
    lib.movie("InfoLine", [layer("text", "InfoText")])
    upsell = [layer("sky", "Selection_sky", scale=[2, 2]), layer("Description_txt", "SelectionTitle", 112, 60)]
    upsell += [layer(f"info_txt_{i}", "InfoLine", 192, 180 + 56 * i) for i in range(1, 5)]
    upsell += [layer("Facebook_btn", "Social_btn", 512, 560), layer("FacebookPlay_txt", "ButtonLabel", 412, 535),
               layer("Close_btn", "Close_btn", 960, 64)]
    lib.movie("FacebookUpsell", upsell)


def simple(archive, file_name, title):
    lib = Library(archive)
    lib.image("Panel", 400, 240, [{"op": "panel", "x": 0, "y": 0, "w": 400, "h": 240, "radius": 24, "fill": PARCHMENT,
                                   "stroke": "#8b5e34", "line": 6},
                                  {"op": "text", "text": title, "x": 200, "y": 120, "size": 30, "font": "serif-bold",
                                   "color": INK, "align": "center"}])
    lib.movie(title.replace(" ", ""), [layer("panel", "Panel")])
    lib.write(file_name)


def shop_ui():
    """The store's screens: the currency lists, their offer panel and the locked-object popup."""
    lib = Library("art/ui/ShopUI")
    lib.image("Panel", 400, 240, [{"op": "panel", "x": 0, "y": 0, "w": 400, "h": 240, "radius": 24, "fill": PARCHMENT,
                                   "stroke": "#8b5e34", "line": 6},
                                  {"op": "text", "text": "Shop", "x": 200, "y": 120, "size": 30, "font": "serif-bold",
                                   "color": INK, "align": "center"}])
    lib.movie("Shop", [layer("panel", "Panel")])
    emoji = lambda name, char, size=44: lib.image(name, size, size, [
        {"op": "emoji", "char": char, "x": size / 2, "y": size / 2, "size": size * 0.85}], origin=[size / 2, size / 2])
    emoji("RoseIcon", "🌹")
    emoji("RoseIcon2", "🌹")
    emoji("GoldIcon", "🪙")
    emoji("InkIcon", "🖋")
    emoji("Inkwell_icon", "🖋")
    emoji("SunGem", "☀")
    lib.image("SaleIcon", 96, 40, [{"op": "panel", "x": 0, "y": 0, "w": 96, "h": 40, "radius": 14,
                                    "fill": ["#ef5350", "#b71c1c"], "stroke": "#5d0f0f", "line": 2}], origin=[48, 20])
    lib.image("RedLine", 10, 4, [{"op": "panel", "x": 0, "y": 0, "w": 10, "h": 4, "fill": "#d32f2f"}], trim=False)
    lib.image("FadeLayer", 32, 32, [{"op": "panel", "x": 0, "y": 0, "w": 32, "h": 32, "fill": "#000000"}],
              origin=[16, 16], trim=False)
    for prefix, char, count in (("Rose", "🌹", 6), ("Gold", "🪙", 6), ("Ink", "🖋", 3)):
        for i in range(1, count + 1):
            lib.image(f"{prefix}{i}", 120, 100, [
                {"op": "emoji", "char": char, "x": 60 - 8 * (j - i / 2), "y": 55 - 4 * j, "size": 60}
                for j in range(min(i, 4))], origin=[60, 50])
    # Dark enough for the white figures and names printed on it.
    lib.image("OfferCard", 300, 420, [
        {"op": "panel", "x": 0, "y": 0, "w": 300, "h": 420, "radius": 24, "fill": ["#8a5a36", "#6b4226"],
         "stroke": "#3b2412", "line": 6}], origin=[150, 210])
    lib.image("Banner", 240, 36, [{"op": "panel", "x": 0, "y": 0, "w": 240, "h": 36, "radius": 12,
                                   "fill": ["#ffca28", "#f57f17"], "stroke": "#8d5a00", "line": 2}], origin=[120, 18])
    lib.image("HotBadge", 90, 50, [{"op": "panel", "x": 0, "y": 0, "w": 90, "h": 50, "radius": 16,
                                    "fill": ["#ff7043", "#d84315"], "stroke": "#7f2704", "line": 2}], origin=[45, 25])
    lib.placeholder("TextBox", 240, 46, origin=[120, 23])
    lib.placeholder("SmallText", 80, 30, origin=[40, 15])
    lib.movie("BadgeText", [layer("Layer 1", "SmallText")])
    lib.movie("HotGraphic", [layer("badge", "HotBadge"), layer("hotTxt", "BadgeText")])
    button(lib, "BuyButton_btn", 200, 60, "#4caf50", radius=20)
    button(lib, "Arrow_btn", 60, 80, "#2e86c1", [{"op": "polygon", "points": [[20, 20], [44, 40], [20, 60]],
                                                 "fill": "#ffffff"}], radius=14)
    button(lib, "Close_btn", 56, 56, "#c0392b", radius=28)
    button(lib, "Buy_btn", 220, 70, "#d0506e", radius=22)
    panel = [layer("card", "OfferCard", 0, 0)]
    for prefix, count in (("Rose", 6), ("Gold", 6), ("Ink", 3)):
        panel += [layer(f"{prefix}{i}", f"{prefix}{i}", 0, -95) for i in range(1, count + 1)]
    panel += [layer("AmountText", "TextBox", -40, -30), layer("RoseIcon", "RoseIcon", 100, -30),
              layer("GoldIcon", "GoldIcon", 100, -30), layer("InkIcon", "InkIcon", 100, -30),
              layer("TitleText", "TextBox", 0, -152),
              layer("GoldBonusPanel", "Banner", 0, 40), layer("GoldBonusText", "TextBox", 0, 40),
              layer("sungem", "SunGem", -100, 85), layer("sungem_txt", "TextBox", 10, 85),
              layer("HotGraphic", "HotGraphic", -100, -186), layer("SaleIcon", "SaleIcon", 96, -186),
              layer("SaleText", "BadgeText", 96, -186),
              layer("BuyButton", "BuyButton_btn", 0, 160), layer("BuyText", "TextBox", 0, 160),
              layer("CurrencyTypeRose", "RoseIcon", 60, 160),
              layer("GoldCostText", "TextBox", 0, 160), layer("RoseCostText", "TextBox", 0, 160)]
    # The panel list lays panels out from their top-left corner: the card's corner is the origin.
    for entry in panel:
        x, y = entry.get("loc", [0, 0])
        entry["loc"] = [x + 150, y + 210]
    lib.movie("ShopPanel", panel)
    lib.image("Board", 1000, 620, [
        {"op": "panel", "x": 0, "y": 0, "w": 1000, "h": 620, "radius": 30, "fill": WOOD, "stroke": "#5a3a1a",
         "line": 8}], origin=[500, 310])
    lib.placeholder("PanelArea", 920, 440, origin=[460, 220])
    lib.placeholder("Anchor", 4, 4)
    lib.movie("PanelHolder", [layer("anchor", "Anchor")])
    lib.movie("PurchaseUI", [layer("board", "Board", 500, 330), layer("Header", "TextBox", 500, 60),
                             layer("PanelTemplate", "PanelArea", 500, 330),
                             layer("PanelContainer", "PanelHolder", 40, 110),
                             layer("LeftArrow", "Arrow_btn", 30, 330, scale=[-1, 1]),
                             layer("RightArrow", "Arrow_btn", 970, 330),
                             layer("PageNumberText", "TextBox", 500, 600),
                             layer("EmptySatchel", "EmptySatchelPicture", 500, 300),
                             layer("PanelContainerSatchel", "PanelHolder", 210, 210)])
    lib.image("LockedBoard", 560, 440, [
        {"op": "panel", "x": 0, "y": 0, "w": 560, "h": 440, "radius": 30, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8}], origin=[280, 220])
    lib.placeholder("IconArea", 160, 140, origin=[80, 70])
    lib.movie("LockedIsoPopup", [layer("backgroundFadeLayer", "FadeLayer", 280, 220, alpha=0.44),
                                 layer("Panel", "LockedBoard", 280, 220), layer("Locked_txt", "TextBox", 280, 40),
                                 layer("LockedLevel_txt", "TextBox", 280, 95), layer("IsoIcon", "IconArea", 280, 200),
                                 layer("Iso_txt", "TextBox", 280, 290), layer("Purchase_txt", "TextBox", 280, 330),
                                 layer("cost_txt", "TextBox", 260, 365), layer("RoseIcon2", "RoseIcon2", 330, 365),
                                 layer("BuyBtn", "Buy_btn", 280, 410), layer("CloseBtn", "Close_btn", 535, 25)])
    town_shop(lib)
    upsell_popup(lib)
    lib.write("ShopUI.json")


def town_shop(lib):
    """The town shop: its six tabs with the marker, the panel grid with its arrows, header and page
    counter; the panel of one town object (shared by the satchel's consumables); the satchel's
    empty picture."""
    lib.image("EmptySatchelPicture", 220, 220, [{"op": "emoji", "char": "🎒", "x": 110, "y": 110, "size": 180}],
              origin=[110, 110])
    W, H = 200, 240
    # The panel list centres each panel on its cell: the card's centre is the origin.
    card = lambda fill, stroke: [{"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 18, "fill": fill,
                                  "stroke": stroke, "line": 5}]
    lib.movie("IsoPanelFrame", [{"name": "face", "keyframes": [
        {"ref": lib.image("IsoPanelCard", W, H, card(PARCHMENT, "#8b5e34"), origin=[W / 2, H / 2], trim=False),
         "label": "standard"},
        {"ref": lib.image("IsoPanelCardPremium", W, H, card(["#fde4ec", "#f3b3c8"], "#a0304f"), origin=[W / 2, H / 2],
                          trim=False), "label": "premium"}]}])
    emoji = lambda name, char, size: lib.image(name, size, size, [
        {"op": "emoji", "char": char, "x": size / 2, "y": size / 2, "size": size * 0.85}], origin=[size / 2, size / 2])
    emoji("ShopGoldIcon", "🪙", 30)
    emoji("ShopRoseIcon", "🌹", 30)
    emoji("ShopTimeIcon", "⏳", 26)
    emoji("ShopTreeIcon", "🌳", 26)
    emoji("ShopSaleIcon", "🏷", 44)
    emoji("ShopSealIcon", "🔒", 40)
    for name, char in (("Multiplier", "✖"), ("Swapper", "🔄"), ("Magnifying", "🔍"), ("Energy", "🖋"),
                       ("Sungem", "☀")):
        emoji(f"Satchel{name}Icon", char, 96)
    lib.placeholder("ShopNameBox", 184, 30, origin=[92, 15])
    lib.placeholder("ShopFigureBox", 80, 26, origin=[40, 13])
    lib.placeholder("ShopSmallBox", 64, 26, origin=[32, 13])
    lib.placeholder("ShopPriceBox", 56, 26, origin=[28, 13])
    lib.placeholder("ShopButtonBox", 110, 32, origin=[55, 16])
    lib.movie("ShopSaleBanner", [layer("Layer 1", "ShopFigureBox")])
    button(lib, "ShopPlace_btn", 120, 40, "#4caf50", radius=14)
    button(lib, "ShopLocked_btn", 120, 40, "#8d6e63", radius=14)
    button(lib, "ShopSell_btn", 64, 34, "#e0a030", radius=12)
    lib.movie("IsoPanel", [
        layer("ShopPanel", "IsoPanelFrame"),
        layer("IsoIcon", "IconArea", 0, -26),
        layer("NameText", "ShopNameBox", 0, -98),
        layer("SaleIcon", "ShopSaleIcon", 72, -70), layer("SaleText", "ShopSaleBanner", 44, -70),
        layer("MutliplierIcon", "SatchelMultiplierIcon", 0, -10),
        layer("SwapperIcon", "SatchelSwapperIcon", 0, -10),
        layer("MagnifyingIcon", "SatchelMagnifyingIcon", 0, -10),
        layer("EnergyIcon", "SatchelEnergyIcon", 0, -10),
        layer("SungemIcon", "SatchelSungemIcon", 0, -10),
        layer("TimeIcon", "ShopTimeIcon", -84, 46), layer("BuildTimeText", "ShopSmallBox", -38, 46),
        layer("TreeIcon", "ShopTreeIcon", 14, 46), layer("EnchantmentText", "ShopSmallBox", 62, 46),
        layer("CostText", "ShopPriceBox", -52, 70), layer("GoldIcon", "ShopGoldIcon", -8, 70),
        layer("CrystalIcon", "ShopRoseIcon", -8, 70),
        layer("PlaceBtn", "ShopPlace_btn", -20, 96), layer("LockedBtn", "ShopLocked_btn", -20, 96),
        layer("SellBtn", "ShopSell_btn", 64, 96),
        layer("PlaceTxt", "ShopButtonBox", -20, 96),
        layer("LockedSealIcon", "ShopSealIcon", 70, -26),
        layer("LockedTxt", "ShopButtonBox", -20, 96)])

    # The shop: tabs along the top of the board, the grid below.
    lib.image("ShopBoard", 960, 700, [
        {"op": "panel", "x": 0, "y": 0, "w": 960, "h": 700, "radius": 30, "fill": WOOD, "stroke": "#5a3a1a",
         "line": 8}], origin=[480, 350])
    lib.image("OpenTabMark", 140, 8, [{"op": "panel", "x": 0, "y": 0, "w": 140, "h": 8, "radius": 4,
                                       "fill": "#ffd54f"}], origin=[70, 4])
    lib.placeholder("ShopTabLabel", 130, 30, origin=[65, 15])
    button(lib, "ShopTab_btn", 140, 44, "#8d5a32", radius=12)
    tabs = []
    for i, (bg, txt) in enumerate((("BeaconsBG", "BeaconsTxt"), ("BuildingsBG", "BuildingsTxt"),
                                   ("DecorBG", "DecorTxt"), ("MagicalBG", "MagicalTxt"), ("PathsBG", "PathsTxt"),
                                   ("InventoryBG", "InventoryTxt"))):
        x = 75 + i * 150
        tabs += [layer(bg, "ShopTab_btn", x, 22), layer(txt, "ShopTabLabel", x, 16)]
    tabs.append(layer("OpenTab", "OpenTabMark", 225, 48))
    lib.movie("ShopCategories", tabs)
    lib.movie("ShopUI", [layer("board", "ShopBoard", 480, 350), layer("Header", "TextBox", 480, 40),
                         layer("ShopCategories", "ShopCategories", 30, 78),
                         layer("PanelContainer", "PanelHolder", 185, 265),
                         layer("ArrowLeft", "Arrow_btn", 40, 390, scale=[-1, 1]),
                         layer("ArrowRight", "Arrow_btn", 920, 390),
                         layer("PageNumberText", "TextBox", 480, 672)])


def upsell_popup(lib):
    """The rose-pack order: the chosen pack above, its bigger variant below, each with its button."""
    W, H = 860, 480
    lib.image("UpsellBoard", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8},
        {"op": "frame", "x": 16, "y": 250, "w": W - 32, "h": 2, "radius": 1, "color": "#c49a6c", "line": 2}],
              origin=[W / 2, H / 2])
    lib.placeholder("OrderLine", 440, 40, origin=[0, 20])
    lib.placeholder("GemCount", 50, 36, origin=[50, 18])
    lib.placeholder("FreeWord", 120, 36, origin=[0, 18])
    lib.placeholder("OrderTitle", 500, 56, origin=[250, 28])
    lib.placeholder("OrderButtonText", 200, 50, origin=[100, 25])
    bx = W - 130
    layers = [layer("Panel", "UpsellBoard", W / 2, H / 2), layer("YourOrder_txt", "OrderTitle", W / 2, 44)]
    layers += [layer(f"Rose{i}", f"Rose{i}", 110, 160) for i in range(1, 7)]
    layers += [layer("ItemTitle_txt", "OrderLine", 190, 120), layer("ItemSubtitle_txt", "OrderLine", 190, 162),
               layer("Sungem_1", "SunGem", 262, 205), layer("AmountGems_txt", "GemCount", 236, 205),
               layer("Free_txt", "FreeWord", 290, 205),
               layer("Continue_btn", "Buy_btn", bx, 165), layer("Continue_txt", "OrderButtonText", bx, 160),
               layer("UpsellIcon", "Rose6", 110, 360),
               layer("UpsellTitle_txt", "OrderLine", 190, 320), layer("UpsellSubtitle_txt", "OrderLine", 190, 362),
               layer("Sungem_2", "SunGem", 262, 392), layer("AmountGems2_txt", "GemCount", 236, 392),
               layer("Free2_txt", "FreeWord", 290, 392),
               layer("Upsell_btn", "Buy_btn", bx, 365), layer("Upsell_txt", "OrderButtonText", bx, 360),
               layer("Close_btn", "Close_btn", W - 25, 25)]
    lib.movie("UpsellPopup", layers)


if __name__ == "__main__":
    linked_library()
    generic_popup()
    generic_ui()
    iso_hud()
    hog_gui()
    loading_screen()
    shop_ui()
    popups()
