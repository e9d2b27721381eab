#!/usr/bin/env python3
"""Writes the animation-library descriptions under content/libraries/ (the symbols the screens
find by name). The output is committed; run again after a change:
    tools/contentgen/make_libraries.py [CONTENT_DIR]"""

import json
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


def shade(hex_colour, f):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    clamp = lambda v: max(0, min(255, int(v * f)))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def button(lib, name, w, h, colour, content=None, radius=None):
    """A four-state button movie: the frames "up", "over", "down" and "off", centred on its origin."""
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
        img = lib.image(f"{name}_{state}", w, h, draw, origin=[w / 2, h / 2])
        keyframes.append({"ref": img, "label": state})
    return lib.movie(name, [{"name": "skin", "keyframes": keyframes}])


def linked_library():
    lib = Library("art/ui/LinkedLibrary")
    x_mark = [{"op": "polygon", "points": [[15, 19], [19, 15], [40, 36], [36, 40]], "fill": "#ffffff"},
              {"op": "polygon", "points": [[36, 15], [40, 19], [19, 40], [15, 36]], "fill": "#ffffff"}]
    button(lib, "Close_btn", 56, 56, "#c0392b", x_mark, radius=28)
    button(lib, "Continue_btn", 220, 70, "#4caf50", radius=22)
    button(lib, "Buy_btn", 220, 70, "#d0506e", [{"op": "emoji", "char": "🌹", "x": 190, "y": 35, "size": 30}],
           radius=22)
    plus = [{"op": "panel", "x": 15, "y": 24, "w": 22, "h": 6, "fill": "#ffffff"},
            {"op": "panel", "x": 23, "y": 16, "w": 6, "h": 22, "fill": "#ffffff"}]
    button(lib, "AddCurrency_btn", 52, 52, "#2e86c1", plus, radius=26)
    tick = [{"op": "polygon", "points": [[10, 26], [17, 19], [24, 27], [38, 10], [45, 17], [24, 40]],
             "fill": "#2e7d32"}]
    box = [{"op": "panel", "x": 4, "y": 4, "w": 44, "h": 44, "radius": 8, "fill": PARCHMENT, "stroke": "#8b5e34",
            "line": 3}]
    lib.movie("CheckBox", [{"name": "box", "keyframes": [
        {"ref": lib.image("CheckBox_up", 52, 52, box, origin=[26, 26]), "label": "up"},
        {"ref": lib.image("CheckBox_on", 52, 52, box + tick, origin=[26, 26]), "label": "on"},
        {"ref": lib.image("CheckBox_off", 52, 52, box, origin=[26, 26]), "label": "off"}]}])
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


def generic_popup():
    lib = Library("art/ui/GenericPopup")
    W, H = 620, 420
    lib.image("Popup_panel", W, H, [
        {"op": "panel", "x": 0, "y": 0, "w": W, "h": H, "radius": 30, "fill": PARCHMENT, "stroke": "#8b5e34",
         "line": 8},
        {"op": "frame", "x": 14, "y": 14, "w": W - 28, "h": H - 28, "radius": 20, "color": "#c49a6c", "line": 4},
        {"op": "panel", "x": 120, "y": -6, "w": W - 240, "h": 70, "radius": 18, "fill": WOOD, "stroke": "#5a3a1a",
         "line": 4}], origin=[W / 2, H / 2])
    lib.image("FadeLayer", 32, 32, [{"op": "panel", "x": 0, "y": 0, "w": 32, "h": 32, "fill": "#000000"}],
              origin=[16, 16], trim=False)
    lib.image("CurrencyFrame", 200, 56, [{"op": "panel", "x": 0, "y": 0, "w": 200, "h": 56, "radius": 18,
                                          "fill": ["#6d4c2f", "#4a3220"], "stroke": "#2e1f12", "line": 3}],
              origin=[100, 28])
    lib.image("GoldIcon", 44, 44, [{"op": "emoji", "char": "🪙", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("roseIcon", 44, 44, [{"op": "emoji", "char": "🌹", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("LinkPlaceholder", 16, 16, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#ff00ff80"}],
              origin=[8, 8], trim=False)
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
        layer("ContinueBtn_link_Continue_btn", "LinkPlaceholder", cx, cy + 160, scale=[13.75, 4.375]),
        layer("BuyBtn_link_Buy_btn", "LinkPlaceholder", cx, cy + 160, scale=[13.75, 4.375]),
        layer("CloseBtn_link_Close_btn", "LinkPlaceholder", W - 30, 30, scale=[3.5, 3.5]),
    ])
    account_options(lib, W, H)
    cx, cy = W / 2, H / 2
    lib.placeholder("FigurePlaceholder", 110, 40)
    side = lambda prefix, x: [
        layer(f"{prefix}_btn_link_Continue_btn", "LinkPlaceholder", x, cy + 150, scale=[13.75, 4.375]),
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
        layer("CloseBtn_link_Close_btn", "LinkPlaceholder", W - 30, 30, scale=[3.5, 3.5]),
    ])
    lib.movie("iOSOutOfInk", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("Title_txt", "TitlePlaceholder", cx - 180, 4),
        layer("Message_txt", "MessagePlaceholder", cx, cy - 50, scale=[1, 0.7]),
        layer("check_btn_link_CheckBox", "LinkPlaceholder", 90, cy + 70, scale=[3.25, 3.25]),
        layer("check_txt", "TitlePlaceholder", 130, cy + 45),
        layer("Continue_btn_link_Continue_btn", "LinkPlaceholder", cx, cy + 150, scale=[13.75, 4.375]),
        layer("Great_txt", "CostPlaceholder", cx - 60, cy + 127),
        layer("CloseBtn_link_Close_btn", "LinkPlaceholder", W - 30, 30, scale=[3.5, 3.5]),
    ])
    lib.write("GenericPopup.json")


def account_options(lib, W, H):
    """The account options: a title, the one action button with its label, and the controls that
    stay hidden (kept so that the screen finds every name it hides)."""
    cx, cy = W / 2, H / 2
    lib.movie("AccountOptions", [
        layer("backgroundFadeLayer", "FadeLayer", cx, cy, alpha=0.44),
        layer("Panel", "Popup_panel", cx, cy),
        layer("AccountOptions_txt", "TitlePlaceholder", cx - 180, 4),
        layer("SignOutFacebook_btn_link_Continue_btn", "LinkPlaceholder", cx, cy + 50, scale=[13.75, 4.375]),
        layer("SignOut_txt", "CostPlaceholder", cx - 60, cy + 27),
        layer("Versions_txt", "CostPlaceholder", 30, H - 60), layer("HelpLink_txt", "CostPlaceholder", W - 150, H - 60),
        layer("SignOut_btn_link_Continue_btn", "LinkPlaceholder", cx, cy - 40, scale=[13.75, 4.375]),
        layer("SignOut_Generic_txt", "CostPlaceholder", cx - 60, cy - 63),
        layer("ConnectFacebook_btn_link_Continue_btn", "LinkPlaceholder", cx, cy + 130, scale=[13.75, 4.375]),
        layer("ChangePassword_btn_link_Continue_btn", "LinkPlaceholder", cx, cy + 130, scale=[13.75, 4.375]),
        layer("ChangePassword_txt", "CostPlaceholder", cx - 60, cy + 107),
        layer("FacebookPlay_txt", "CostPlaceholder", cx - 60, cy + 107),
        layer("CloseBtn_link_Close_btn", "LinkPlaceholder", W - 30, 30, scale=[3.5, 3.5]),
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
    lib.image("LevelStar", 52, 52, [{"op": "star", "x": 26, "y": 26, "r": 25, "fill": ["#ffe082", "#ff8f00"],
                                     "stroke": "#8d5a00", "line": 2}], origin=[26, 26])
    lib.image("CurrencyPlate", 150, 40, [{"op": "panel", "x": 0, "y": 0, "w": 150, "h": 40, "radius": 20,
                                          "fill": ["#3b2a1a", "#20160d"], "stroke": "#e0c090", "line": 2}])
    lib.image("GoldIcon", 44, 44, [{"op": "emoji", "char": "🪙", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("RoseIcon", 44, 44, [{"op": "emoji", "char": "🌹", "x": 22, "y": 22, "size": 38}], origin=[22, 22])
    lib.image("LinkPlaceholder", 16, 16, [{"op": "panel", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#ff00ff80"}],
              origin=[8, 8], trim=False)
    lib.placeholder("TextPlaceholder", 110, 30)
    lib.placeholder("NamePlaceholder", 300, 40)

    def strip(name, parts):
        layers = [layer("TopBar", "TopBarPlate", scale=[4, 1])]
        x = 20
        if "appeal" in parts:
            layers += [layer("AppealFrame", "Appeal_frame", x, 12), layer("Appeal_progress", "Appeal_fill", x + 8, 18),
                       layer("AppealIcon", "Appeal_icon", x, 29)]
            x += 190
        if "ink" in parts:
            layers += [layer("InkFrame", "Ink_frame", x, 12), layer("Ink_progress", "Ink_fill", x + 8, 18),
                       layer("InkText", "TextPlaceholder", x + 30, 14), layer("InkIcon", "Ink_icon", x, 29),
                       layer("addEnergy_btn_link_AddCurrency_btn", "LinkPlaceholder", x + 178, 29, scale=[2.5, 2.5])]
            x += 220
        if "xp" in parts:
            layers += [layer("XPFrame", "XP_frame", x, 12), layer("XP Progress Bar", "XP_fill", x + 8, 18),
                       layer("LevelIcon", "LevelStar", x, 29), layer("LevelTxt", "TextPlaceholder", x + 30, 14),
                       layer("XP_text", "TextPlaceholder", x + 40, 14)]
            x += 200
        if "name" in parts:
            layers += [layer("Name_txt", "NamePlaceholder", x, 10)]
            x += 310
        if "gold" in parts:
            layers += [layer("GoldPlate", "CurrencyPlate", x, 10), layer("GoldIcon", "GoldIcon", x, 30),
                       layer("Currency_txt", "TextPlaceholder", x + 26, 15),
                       layer("addGold_btn_link_AddCurrency_btn", "LinkPlaceholder", x + 150, 30, scale=[2.5, 2.5])]
            x += 190
        if "roses" in parts:
            layers += [layer("RosePlate", "CurrencyPlate", x, 10), layer("RoseIcon", "RoseIcon", x, 30),
                       layer("Rose_txt", "TextPlaceholder", x + 26, 15),
                       layer("addRoses_btn_link_AddCurrency_btn", "LinkPlaceholder", x + 150, 30, scale=[2.5, 2.5])]
        if "close" in parts:
            layers.append(layer("Close_btn_link_Close_btn", "LinkPlaceholder", 990, 44, scale=[3.5, 3.5]))
        lib.movie(name, layers)

    strip("MapUI", ["appeal", "ink", "xp", "gold", "roses", "close"])
    strip("PurchaseUI", ["ink", "xp", "gold", "roses", "close"])
    strip("BuildUI", ["appeal", "gold", "roses", "close"])
    strip("BuildMenuUi", ["appeal", "xp", "gold", "roses", "close"])
    strip("HogResultsUI", ["xp", "name", "gold", "roses", "close"])
    lib.write("GenericUI.json")


def iso_hud():
    lib = Library("art/ui/IsoHud")
    lib.image("IconGoldCoins", 40, 40, [{"op": "emoji", "char": "🪙", "x": 20, "y": 20, "size": 34}])
    lib.image("Experience_flyoff", 40, 40, [{"op": "star", "x": 20, "y": 20, "r": 18, "fill": ["#fff176", "#f9a825"],
                                             "stroke": "#8d5a00", "line": 2}])
    lib.image("RoseIcon_Buildnow", 40, 40, [{"op": "emoji", "char": "🌹", "x": 20, "y": 20, "size": 34}])
    lib.image("HudPanel", 300, 80, [{"op": "panel", "x": 0, "y": 0, "w": 300, "h": 80, "radius": 16, "fill": WOOD,
                                     "stroke": "#3b2412", "line": 4}])
    lib.movie("HudPlaceholder", [layer("panel", "HudPanel")])
    lib.write("IsoHud.json")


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
    lib.movie("PowerupSlot", [layer("plate", "SlotPlate"), layer("MagnifyingGlass", "MagnifyingGlassIcon", 0, -10),
                              layer("Swapper", "SwapperIcon", 0, -10), layer("Multiplier", "MultiplierIcon", 0, -10),
                              layer("woodCover", "WoodCover"), layer("CoolDownIce", "Ice"),
                              layer("BuyPowerups", "BuyPowerupsButton", 0, 62)])
    lib.movie("PowerupBar", [layer(f"Powerup{i}", "PowerupSlot", 80 + (i - 1) * 150, 75) for i in range(1, 4)])
    # The mark of a misclick, centred on the tap.
    lib.image("misclickSprite", 48, 48, [{"op": "star", "x": 24, "y": 24, "r": 22, "points": 8, "inner": 0.35,
                                          "fill": "#ff5252"}], origin=[24, 24])
    lib.write("HogGui.json")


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
    loader_popups(lib)
    lib.write("LoadingScreen.json")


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
    SW, SH = 1024, 768
    lib.image("Selection_sky", SW, SH, [
        {"op": "panel", "x": 0, "y": 0, "w": SW, "h": SH, "fill": ["#1d2350", "#5a4790"]},
        {"op": "emoji", "char": "🐇", "x": 512, "y": 360, "size": 220}], trim=False)
    lib.placeholder("SelectionTitle", 800, 120)
    lib.movie("FirstTimeSelection", [
        layer("sky", "Selection_sky"), layer("Description_txt", "SelectionTitle", 112, 60),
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
        layer("sky", "Selection_sky"), layer("board", "Account_board", 132, 84),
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
    creation = [layer("sky", "Selection_sky"), layer("board", "Account_board", 132, 84),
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
        layer("sky", "Selection_sky"), layer("board", "Account_board", 132, 84),
        layer("Description_txt", "LongText", 192, 120), layer("Email_txt", "FieldLabel", 212, 240),
        layer("email_TextBox", "Field_box", 412, 236), layer("error_TextBox", "LongText", 192, 320),
        layer("IveForgotten_btn", "Small_btn", 512, 460), layer("IveForgotten_txt", "ButtonLabel", 412, 435),
        layer("Close_btn", "Close_btn", 860, 110)])
    change = [layer("sky", "Selection_sky"), layer("board", "Account_board", 132, 84),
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


def simple(archive, file_name, title):
    lib = Library(archive)
    lib.image("Panel", 400, 240, [{"op": "panel", "x": 0, "y": 0, "w": 400, "h": 240, "radius": 24, "fill": PARCHMENT,
                                   "stroke": "#8b5e34", "line": 6},
                                  {"op": "text", "text": title, "x": 200, "y": 120, "size": 30, "font": "serif-bold",
                                   "color": INK, "align": "center"}])
    lib.movie(title.replace(" ", ""), [layer("panel", "Panel")])
    lib.write(file_name)


if __name__ == "__main__":
    linked_library()
    generic_popup()
    generic_ui()
    iso_hud()
    hog_gui()
    loading_screen()
    simple("art/ui/ShopUI", "ShopUI.json", "Shop")
    simple("art/ui/Popups", "Popups.json", "Realm Map")
