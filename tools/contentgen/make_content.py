#!/usr/bin/env python3
"""Writes the generated part of the sample content under content/ from tables.py:
levels, expansions, items and packs, scenes with their picture descriptions, staffing, shares,
sounds, the asset manifest and both strings files. The output is committed; run this again after
changing a table:  tools/contentgen/make_content.py [CONTENT_DIR]"""

import json
import os
import random
import sys
from xml.sax.saxutils import escape, quoteattr

from tables import (ACCOUNT_STRINGS, CHAPTERS, ERROR_CODES, EXCERPT_FORMS, LOADING_STRINGS, LOADING_TIPS_HOG,
                    LOADING_TIPS_ISO, OBJECT_DRAWINGS, OBJECTS, POSITION_TITLES, POSITIONS, SOUNDS, TUTORIAL_MAP_OBJECTS,
                    QUEST_SCREEN_STRINGS, UI_STRINGS)
from tables import SOCIAL_STRINGS
from tables import (EXPANSION_STRINGS, EXPLANATION_STRINGS, HUD_STRINGS, MARQUEES, NEWS_STRINGS,
                    SOCIAL_REQUEST_STRINGS,
                    SPONSORED_OFFER_STRINGS)
from tables import SHOP_STRINGS
from tables import CONSTRUCTION_STRINGS
from tables import STAFFING_STRINGS
from tables import (QUEST_ACTION_IDS, QUEST_ACTION_TYPES, QUEST_EXTRA_ACTIONS, QUEST_SCRIPTED,
                    QUEST_UI_STRINGS)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
STRINGS = {}  # key -> (en, pt), in insertion order
QUEST_STRINGS = {}  # key -> (en, pt) of the hand-made quests, written after the others in insertion order


def text(key, en, pt):
    STRINGS[key] = (en, pt)
    return key


def write(rel, content):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def attrs(**kw):
    return " ".join(f"{k}={quoteattr(str(v))}" for k, v in kw.items())


def levels():
    steps = [200, 300, 500, 950, 1200, 1100, 1090, 1090, 1090]
    xp, rows = 0, ['<Levels>', '  <Level Level="0" Xp="0"/>']
    for level in range(1, 61):
        xp += steps[level - 1] if level <= 9 else 1290 + 200 * (level - 10)
        rows.append(f'  <Level Level="{level}" Xp="{xp}"/>')
    assert xp == 328310
    write("xml/levels.xml", "\n".join(rows + ["</Levels>", ""]))


# The price list's telling rows: plot -> (gold, crowns, sun gems, roses). Plots 2 to 16 cost nothing;
# gold climbs 300 every second plot from 18 and roses one a plot up to 33; crowns and sun gems run
# straight between their marks (crowns ease off once, at plot 37, and reach their 50 at plot 69).
EXPANSION_TELLING_ROWS = {17: (0, 0, 1, 1), 18: (300, 4, 1, 2), 19: (300, 5, 3, 3), 36: (3000, 22, 13, 20),
                          37: (3000, 20, 15, 21), 49: (4800, 30, 23, 33), 81: (9600, 50, 30, 33)}
CROWN_MARKS = {17: 0, 18: 4, 19: 5, 36: 22, 37: 20, 49: 30, 69: 50, 81: 50}
GEM_MARKS = {17: 1, 18: 1, 19: 3, 36: 13, 37: 15, 49: 23, 81: 30}


def between(marks, plot):
    below = max(a for a in marks if a <= plot)
    above = min(a for a in marks if a >= plot)
    if above == below:
        return marks[below]
    return marks[below] + (marks[above] - marks[below]) * (plot - below) // (above - below)


def expansions():
    rows = ["<Expansions>"]
    for plot in range(2, 82):
        if plot <= 16:
            gold = crowns = gems = roses = 0
        else:
            gold = 0 if plot == 17 else 300 * (1 + (plot - 18) // 2)
            roses = min(33, plot - 16)
            crowns, gems = between(CROWN_MARKS, plot), between(GEM_MARKS, plot)
            assert EXPANSION_TELLING_ROWS.get(plot, (gold, crowns, gems, roses)) == (gold, crowns, gems, roses), plot
        rows.append("  <Expansion " + attrs(plot=plot, goldCost=gold, crownReq=crowns, gemCost=gems, tiles=9,
                                            roseCost=roses) + "/>")
    write("xml/expansions.xml", "\n".join(rows + ["</Expansions>", ""]))


ITEMS = [
    # id, type, cost, premium, value, level, en name, pt name, bonus
    ("Energy2", "NGG", 0, False, 2, 0, "Ink Drop", "Gota de Tinta", None),
    ("Energy9", "NGS", 3, True, 9, 0, "Ink Pot", "Pote de Tinta", None),
    ("Energy10", "NGS", 4, True, 10, 0, "Ink Flask", "Frasco de Tinta", None),
    ("Energy20", "NGG", 0, False, 20, 0, "Ink Gift", "Tinta de Presente", None),
    ("Energy22", "NGS", 6, True, 22, 0, "Ink Bottle", "Garrafa de Tinta", "BONUS_POPULAR"),
    ("Energy48", "NGS", 12, True, 48, 0, "Ink Jug", "Jarro de Tinta", "BONUS_BEST_VALUE"),
    ("Energy50", "NGS", 14, True, 50, 0, "Ink Barrel", "Barril de Tinta", None),
    ("Energy200", "NGS", 45, True, 200, 0, "Ink Well", "Tinteiro", None),
    ("Deed", "DED", 3, True, 1, 0, "Sun Gem", "Gema Solar", None),
    ("magnifyingGlassHint", "HIN", 400, False, 1, 0, "Magnifying Glass", "Lupa", None),
    ("swapperHint", "HIN", 250, False, 1, 0, "Swapper", "Trocador", None),
    ("multiplierHint", "HIN", 300, False, 1, 0, "Multiplier", "Multiplicador", None),
    ("pack_magnifyingGlass_5", "PAK", 8, True, 5, 0, "Five Magnifying Glasses", "Cinco Lupas", None),
    ("pack_swapper_5", "PAK", 5, True, 5, 0, "Five Swappers", "Cinco Trocadores", None),
    ("pack_multiplier_5", "PAK", 6, True, 5, 0, "Five Multipliers", "Cinco Multiplicadores", None),
    ("premium5", "CUR", 0, False, 5, 0, "Pouch of Roses", "Bolsinha de Rosas", None),
    ("premium30", "CUR", 0, False, 30, 0, "Bag of Roses", "Saco de Rosas", None),
    ("premium63", "CUR", 0, False, 63, 0, "Basket of Roses", "Cesta de Rosas", "BONUS_POPULAR"),
    ("premiumWithSunGemPack63", "PAK", 0, False, 63, 0, "Roses and Sun Gems", "Rosas e Gemas Solares", None),
    ("premium165", "CUR", 0, False, 165, 0, "Crate of Roses", "Caixote de Rosas", None),
    ("premium165_upsell", "PAK", 0, False, 180, 0, "Crate of Roses Plus", "Caixote de Rosas Extra", None),
    ("premium360", "CUR", 0, False, 360, 0, "Cart of Roses", "Carroça de Rosas", "BONUS_BEST_VALUE"),
    ("premiumWithSunGemPack360", "PAK", 0, False, 360, 0, "Roses and Many Sun Gems",
     "Rosas e Muitas Gemas Solares", None),
    ("premium750", "CUR", 0, False, 750, 0, "Garden of Roses", "Jardim de Rosas", None),
    ("GoldConversion1", "COI", 1, True, 500, 0, "Handful of Gold", "Punhado de Ouro", None),
    ("GoldConversion7", "COI", 7, True, 3800, 0, "Purse of Gold", "Bolsa de Ouro", None),
    ("GoldConversion15", "COI", 15, True, 8500, 0, "Sack of Gold", "Saco de Ouro", None),
    ("GoldConversion35", "COI", 35, True, 21000, 0, "Chest of Gold", "Baú de Ouro", "BONUS_POPULAR"),
    ("GoldConversion80", "COI", 80, True, 50000, 0, "Vault of Gold", "Cofre de Ouro", None),
    ("GoldConversion125", "COI", 125, True, 82000, 0, "Hoard of Gold", "Tesouro de Ouro", "BONUS_BEST_VALUE"),
    ("Energy48_upsell", "PAK", 14, True, 60, 0, "Ink Jug Plus", "Jarro de Tinta Extra", None),
    # The bigger variants that the rose-pack order offers, an exchange kept for packs and one kept
    # for the order step (neither listed), and the daily sale packs (real money only).
    ("premium5_upsell", "CUR", 0, False, 12, 0, "Pouch of Roses Plus", "Bolsinha de Rosas Extra", "BONUS_UPSELL"),
    ("premium30_upsell", "CUR", 0, False, 65, 0, "Bag of Roses Plus", "Saco de Rosas Extra", "BONUS_UPSELL"),
    ("premiumWithSunGemPack63_upsell", "PAK", 0, False, 126, 0, "Roses and Sun Gems Plus",
     "Rosas e Gemas Solares Extra", "BONUS_UPSELL"),
    ("premiumWithSunGemPack360_upsell", "PAK", 0, False, 720, 0, "Roses and Many Sun Gems Plus",
     "Rosas e Muitas Gemas Solares Extra", "BONUS_UPSELL"),
    ("premium750_upsell", "CUR", 0, False, 1600, 0, "Garden of Roses Plus", "Jardim de Rosas Extra", "BONUS_UPSELL"),
    ("GoldConversion35_upsell", "COI", 60, True, 40000, 0, "Chest of Gold Plus", "Baú de Ouro Extra", None),
    ("GoldForPacks1000", "COI", 2, True, 1000, 0, "Pack Gold", "Ouro de Pacote", None),
    ("DailySaleExplorer", "PAK", 5, False, 1, 0, "Explorer's Bundle", "Pacote do Explorador", None),
    ("DailySaleGardener", "PAK", 3, False, 1, 0, "Gardener's Bundle", "Pacote do Jardineiro", None),
    ("Expansion", "EXP", 0, False, 0, 0, "Land", "Terreno", None),
]
PACKS = [
    ("pack_magnifyingGlass_5", "magnifyingGlassHint", 5), ("pack_swapper_5", "swapperHint", 5),
    ("pack_multiplier_5", "multiplierHint", 5),
    ("premiumWithSunGemPack63", "premium63", 1), ("premiumWithSunGemPack63", "Deed", 3),
    ("premiumWithSunGemPack360", "premium360", 1), ("premiumWithSunGemPack360", "Deed", 20),
    ("premium165_upsell", "premium165", 1), ("premium165_upsell", "Deed", 2), ("premium165_upsell", "Energy10", 1),
    ("Energy48_upsell", "Energy48", 1), ("Energy48_upsell", "swapperHint", 2),
    ("premiumWithSunGemPack63_upsell", "premium63", 2), ("premiumWithSunGemPack63_upsell", "Deed", 8),
    ("premiumWithSunGemPack360_upsell", "premium360", 2), ("premiumWithSunGemPack360_upsell", "Deed", 45),
    # A daily sale mixes a catalogue item, a town object and a quantity above 1.
    ("DailySaleExplorer", "magnifyingGlassHint", 3), ("DailySaleExplorer", "fountain", 1),
    ("DailySaleExplorer", "Deed", 1),
    ("DailySaleGardener", "GoldConversion7", 1), ("DailySaleGardener", "cottage", 2),
    ("DailySaleGardener", "Energy22", 1),
]


def items():
    text("BONUS_POPULAR", "Most popular!", "O mais popular!")
    text("BONUS_BEST_VALUE", "Best value!", "Melhor preço!")
    rows = ["<Items>"]
    for (iid, typ, cost, premium, value, level, en, pt, bonus) in ITEMS:
        name = text(f"ITEM_{iid}_NAME", en, pt)
        desc = text(f"ITEM_{iid}_DESC", f"{en} for your journey.", f"{pt} para a sua jornada.")
        a = dict(internalId=iid, displayName=name, cost=cost, level=level, value=value,
                 premium="yes" if premium else "no", type=typ, hot="yes" if bonus else "no")
        if bonus:
            a["bonus"] = bonus
        a["description"] = desc
        rows.append("  <Item " + attrs(**a) + "/>")
    for number, _, _, tile, land_en, land_pt, _ in CHAPTERS:
        name = text(f"ITEM_Staff_{number}_NAME", f"{land_en} Staff", f"Equipe da {land_pt}")
        desc = text(f"ITEM_Staff_{number}_DESC", f"Hire a helper for the {land_en}.",
                    f"Contrate um ajudante para a {land_pt}.")
        rows.append("  <Item " + attrs(internalId=f"Staff_{number}", displayName=name, cost=250 * number,
                                       level=0, value=1, premium="no", type="SIL", hot="no",
                                       description=desc) + "/>")
    write("xml/items.xml", "\n".join(rows + ["</Items>", ""]))
    rows = ["<Packs>"] + ["  <Pack " + attrs(packageId=p, itemId=i, quantity=q) + "/>" for p, i, q in PACKS]
    write("xml/packs.xml", "\n".join(rows + ["</Packs>", ""]))


MUSIC = ["HO_PEACEFUL", "HO_ADVENTURE", "HO_MYSTERY"]
PALETTES = [
    ("#f7d9a8", "#7fb069", "#4e7d3a"), ("#c9d8f0", "#9c89b8", "#5b4a7a"), ("#b8e0d2", "#3f7d5a", "#24553a"),
    ("#f4e1c1", "#c08552", "#7a4e2d"), ("#a8d8f0", "#2f6f9f", "#1b4463"), ("#f9d5e5", "#c5a3ff", "#7d5ba6"),
    ("#d7f0c8", "#6aa84f", "#38761d"), ("#fff2cc", "#93c47d", "#6aa84f"), ("#e6f2ff", "#a4c2f4", "#6d9eeb"),
    ("#2b2d5c", "#4a3f8c", "#1c1b3a"),
]


def scenes():
    rows = ["<Scenes>", "  <Standard>"]
    running = 0
    for number, title_en, title_pt, _, _, _, chapter_scenes in CHAPTERS:
        display = text(f"CHAPTER_{number}_TITLE", title_en, title_pt)
        rows.append("    <SceneChapter " + attrs(display=display, order=number, icon=f"chapter{number}",
                                                 reward=f"Chapter_{number:02d}_Complete") + ">")
        for s, (sid, file_name, en, pt) in enumerate(chapter_scenes):
            appeal = 25 * (running * (running + 5) // 2)
            find = min(20, 12 + running // 5)
            base = 20000 + 6000 * (number - 1)
            levels = [base, base * 5 // 2, base * 5, base * 10, base * 20]
            a = dict(id=running + 1, name=sid, chapter=number, display=text(f"{sid}_DISPLAY", en, pt),
                     appealCost=appeal, premiumCost=10 + 5 * number, energy=10, findCount=find)
            for i, t in enumerate(levels):
                a[f"level{i + 1}"] = t
            a["maxPoints"] = 1300 * find * (find + 1) // 2
            a["music"] = MUSIC[running % 3]
            rows.append("      <Scene " + attrs(**a) + "/>")
            scene_picture(number, sid, file_name, running, find)
            running += 1
        rows.append("    </SceneChapter>")
    rows += ["  </Standard>", "</Scenes>", ""]
    write("xml/scenes.xml", "\n".join(rows))


def scene_picture(chapter, sid, file_name, index, find, paths=None, out=None):
    rng = random.Random(index * 7919 + 17)
    if index == 0:
        # The first scene lists 50 entries: 17, 17 and 16 of difficulties 1, 2 and 3. The tutorial
        # leads the newcomer back into it from the map, with the six single objects it scripts.
        pool = [o for o in OBJECTS if o[0] not in ("ho_game_die", "ho_key")]
        chosen = [o for o in OBJECTS if o[0] in ("ho_lantern", "ho_cupcake", "ho_shoe")]
        chosen += [o for o in pool if o not in chosen][:39] + TUTORIAL_MAP_OBJECTS
        chosen += [o for o in OBJECTS if o[0] in ("ho_game_die", "ho_key")]
        difficulties = [1] * 17 + [2] * 17 + [3] * 16
    else:
        chosen = rng.sample(OBJECTS, 26)
        if index == 1:
            # A scene chosen while the tutorial runs shows the six objects it scripts, whatever the
            # scene: the second one holds them too.
            names = {o[0] for o in TUTORIAL_MAP_OBJECTS}
            chosen = TUTORIAL_MAP_OBJECTS + [o for o in chosen if o[0] not in names][:26 - len(names)]
        # At least the find count of easy groups, so a player at mastery level 0 can finish.
        rest = 26 - find
        difficulties = [1] * find + [2] * (rest - rest // 2) + [3] * (rest // 2)
    width, height = 1024, 640
    objects = []
    taken = []
    for (texture, emoji, en, pt), difficulty in zip(chosen, difficulties):
        text(texture, en, pt)
        quantity = {"ho_game_die": 3, "ho_key": 2}.get(texture, 1) if index == 0 else (2 if rng.random() < 0.08 else 1)
        if index == 1 and texture in {o[0] for o in TUTORIAL_MAP_OBJECTS}:
            quantity = 1
        placements = []
        for _ in range(quantity):
            size = rng.choice([34, 40, 48, 56, 64, 72])
            # Objects may touch but not pile up: keep trying for a spot clear of the others.
            for attempt in range(40):
                x, y = rng.randint(40, width - 40), rng.randint(150, height - 40)
                if all((x - o[0]) ** 2 + (y - o[1]) ** 2 > ((size + o[2]) * 0.45) ** 2 for o in taken):
                    break
            taken.append((x, y, size))
            placements.append({"x": x, "y": y, "size": size,
                               "rotation": rng.choice([0, 0, -20, 15, 35, -40, 90, 180])})
        art = {"draw": OBJECT_DRAWINGS[texture]} if texture in OBJECT_DRAWINGS else {"emoji": emoji}
        entry = {"name": texture, "texture": texture, **art, "difficulty": difficulty,
                 "quantity": quantity, "placements": placements}
        if quantity > 1:
            entry["plural"] = en + "s"
        objects.append(entry)
    sky, hill, ground = PALETTES[chapter - 1]
    covers = [{"x": rng.randint(0, width), "y": rng.randint(260, height), "rx": rng.randint(40, 90),
               "ry": rng.randint(18, 40), "color": ground} for _ in range(7)]
    animations = []
    if index % 4 == 0:
        bobbing = objects[3]["texture"]
        animations = [{"name": bobbing + "_bob", "kind": "bob", "object": bobbing},
                      {"name": "clouds_bg", "kind": "drift", "x": rng.randint(150, 850), "y": 80, "size": 50},
                      {"name": "sunGLOW", "kind": "glow", "x": rng.randint(100, 900), "y": 60, "size": 70,
                       "frames": 1}]
    desc = {"id": sid, "width": width, "height": height,
            "picture": f"art/hog/scenes/chapter{chapter}/{file_name}",
            "items": f"xml/hog/scenes/chapter{chapter}/{file_name}_items.xml",
            "sky": sky, "hill": hill, "ground": ground, "seed": index + 1,
            "objects": objects, "covers": covers}
    if animations:
        desc["animations"] = animations
    if paths:
        desc.update(paths)
    write(out or f"scenes/chapter{chapter}/{file_name}.json",
          json.dumps(desc, ensure_ascii=False, indent=1) + "\n")


def test_scene():
    # The debug runs' test scene: the first scene's picture under the paths the test data registers,
    # left off the map.
    sid, file_name = CHAPTERS[0][6][0][0], CHAPTERS[0][6][0][1]
    scene_picture(1, sid, file_name, 0, 12, paths={
        "picture": "img/hog/scenes/RabbitHole",
        "atlas": "xml/hog/scenes/RabbitHole.xml",
        "items": "xml/hog/scenes/RabbitHole_items.xml",
        "ambientPicture": "img/hog/scenes/Ch3_TheRabbitHole_Ambients",
        "ambientAtlas": "xml/hog/scenes/Ch3_TheRabbitHole_Ambients.xml",
        "listed": False,
    }, out="scenes/test/RabbitHole.json")


def staffing():
    rows = ["<Staffing>"]
    for (number, _, _, tile, land_en, land_pt, _), count in zip(CHAPTERS, POSITIONS):
        text(tile, land_en, land_pt)
        desc = text(f"{tile}_DESCRIPTION", f"Staff the {land_en} to bring it to life.",
                    f"Contrate a equipe da {land_pt} para dar vida a ela.")
        rows.append("  <Landmark " + attrs(tile=tile, description=desc) + ">")
        for p in range(1, count + 1):
            en, pt = POSITION_TITLES[p - 1]
            key = text(f"{tile}_POSITION_{p}", f"{land_en} {en}", f"{pt} da {land_pt}")
            rows.append(f'    <Position id="{p}">{key}</Position>')
        rows.append("  </Landmark>")
    write("xml/staffing.xml", "\n".join(rows + ["</Staffing>", ""]))


def shares():
    shares = [("Level_Up", "SHARE_LEVEL_UP_TITLE", "{username} reached level {level} in Quillmere!",
               "{username} chegou ao nível {level} em Quillmere!", "levelup"),
              ("HOG_Score", "SHARE_HOG_SCORE_TITLE", "{username} scored {score} in {hog_title}!",
               "{username} fez {score} pontos em {hog_title}!", "hogscore")]
    for number, title_en, title_pt, *_ in CHAPTERS:
        shares.append((f"Chapter_{number:02d}_Complete", f"SHARE_CHAPTER_{number:02d}_TITLE",
                       "{username} finished chapter {chapter}: " + title_en + "!",
                       "{username} terminou o capítulo {chapter}: " + title_pt + "!", f"chapter{number}"))
    shares.append(("Visit_Friend", "Visit_Friend_TITLE", "{username} visited {friendname}'s realm!",
                   "{username} visitou o reino de {friendname}!", "quest_map"))
    rows = ["<Shares>"]
    for name, key, en, pt, image in shares:
        text(key, en, pt)
        rows += [f"  <Share name={quoteattr(name)}>", f"    <Title>{key}</Title>", f"    <Image>{image}</Image>",
                 "  </Share>"]
    write("xml/shares.xml", "\n".join(rows + ["</Shares>", ""]))


def config():
    write("xml/config.xml", """<Config>
  <NUM_CHAPTERS value="10"/>
  <NUM_PREMIUM_CHAPTERS value="0"/>
  <NUM_DIFFERENCE_CHAPTERS value="0"/>
  <ISO_SHEETS>
    <pc value="commonAssets,commonAssets2"/>
    <tablet_high value="commonAssets,commonAssets2"/>
    <tablet_low value="commonAssets,commonAssets2,staticIsos"/>
    <phone value="commonAssets,commonAssets2,staticIsos"/>
  </ISO_SHEETS>
  <STATIC_CONTENT_URL value="http://127.0.0.1:47180/static"/>
</Config>
""")


FAMILIES = [("HOG_FIND", "chime", 880, 220), ("HOG_", "blip", 660, 180), ("BUTTON_", "click", 1200, 60),
            ("POPUP_WOOD", "knock", 180, 160), ("POPUP_", "swoosh", 500, 220), ("WOOD_TAB", "knock", 240, 90),
            ("ISO_", "pluck", 440, 200), ("BUILD_", "hammer", 150, 300), ("QUEST_", "voice", 330, 450),
            ("WHITE_RABBIT", "voice", 520, 400), ("REWARD_", "sparkle", 990, 350), ("UI_", "click", 900, 80),
            ("SCREEN_", "swoosh", 400, 260), ("SCORE_", "sparkle", 760, 260), ("OBJECT_", "blip", 600, 160),
            ("", "chime", 700, 260)]


def sound_table():
    out = {}
    for i, (key, details) in enumerate(SOUNDS.items()):
        if details is None:
            for prefix, kind, freq, ms in FAMILIES:
                if key.startswith(prefix):
                    details = (kind, freq + (i % 7) * 23, ms)
                    break
        kind, freq, ms = details
        out[key] = {"kind": kind, "frequency": freq, "milliseconds": ms}
    write("sounds/sounds.json", json.dumps(out, indent=1, sort_keys=True) + "\n")
    return out


LIBRARIES = [("GENERIC_UI", "GenericUI", "init"), ("GENERIC_POPUP", "GenericPopup", "init"),
             ("LINKED_LIBRARY", "LinkedLibrary", "init"), ("ISO_HUD", "IsoHud", "permanent"),
             ("SHOP_UI", "ShopUI", "permanent_notNeededForTut"), ("POPUPS", "Popups", "permanent"),
             ("HOG_GUI", "HogGui", "hog"), ("LOADING_SCREEN", "LoadingScreen", "init")]


# The first-login prompt's music and voice, heard before any login: "init" beside their own group.
INIT_SOUNDS = {"HO_PEACEFUL": "init,hog", "WHITE_RABBIT_3": "init,permanent"}


def manifest(sounds):
    rows = ["<Assets>", "  <!-- data -->"]
    data = [("CONFIG", "xml/config.xml", "init"), ("ITEMS_XML", "xml/items.xml", "init"),
            ("PACKS_XML", "xml/packs.xml", "init"), ("LEVEL_XML", "xml/levels.xml", "init"),
            ("HOG_SCENE_XML", "xml/scenes.xml", "init"), ("STAFFING_XML", "xml/staffing.xml", "init"),
            ("EXPANSIONS_XML", "xml/expansions.xml", "init"), ("SHARE_TEXT_XML", "xml/shares.xml", "init"),
            ]
    for aid, path, tag in data:
        rows.append("  <Xml " + attrs(id=aid, path=path, tag=tag) + "/>")
    rows.append("  <Xml " + attrs(id="TUTORIAL", path="xml/tutorial.xml", tag="init") + "/>")
    rows.append("  <Xml " + attrs(id="STRINGS_FacebookService", path="xml/facebook_requests.xml", tag="init") + "/>")
    rows.append("  <Image " + attrs(id="SCREEN_HEADER_TEXTURE", path=SCREEN_HEADER_FONT + ".png", tag="init") + "/>")
    rows.append("  <Xml " + attrs(id="SCREEN_HEADER_XML", path=SCREEN_HEADER_FONT + ".xml", tag="init") + "/>")
    rows.append("  <!-- quest scripts -->")
    for number in range(1, len(CHAPTERS) + 1):
        key = f"CHAPTER_0{number}" if number < 10 else f"CHAPTER_{number}"
        rows.append("  <Xml " + attrs(id=key, path=f"xml/script/chapter_{number:02d}.xml", tag="permanent") + "/>")
    rows.append("  <Xml " + attrs(id="CHAPTER_XMAS", path="xml/script/chapter_xmas.xml", tag="permanent") + "/>")
    rows.append("  <!-- particles and their textures -->")
    for aid, (path, tag, _) in PARTICLES.items():
        rows.append("  <Xml " + attrs(id=aid, path=path, tag=tag) + "/>")
    for aid, (path, _) in PARTICLE_IMAGES.items():
        rows.append("  <Image " + attrs(id=aid, path=path, tag=PARTICLE_IMAGE_TAGS.get(aid, "permanent")) + "/>")
    rows.append("  <!-- animation libraries: plain atlases by default, compressed ones on devices -->")
    for aid, name, tag in LIBRARIES:
        rows.append("  <Anim " + attrs(id=aid, path=f"art/ui/{name}UncompressedAssets.zip", tag=tag) + "/>")
        for target in ("tablet_high", "tablet_low", "phone"):
            rows.append("  <Anim " + attrs(id=aid, path=f"art/ui/{name}_atf.zip", tag=tag, target=target) + "/>")
    rows.append("  <!-- the town -->")
    for aid, path, tag in (("ISO_CONFIG_XML", "xml/isoconfig.xml", "iso"), ("ISO_TILES_XML", "xml/isotiles.xml", "iso"),
                           ("ISO_OBJECTS_XML", "xml/iso_objects.xml", "permanent"),
                           ("GRAY_MAP", "xml/gray_map.xml", "permanent")):
        rows.append("  <Xml " + attrs(id=aid, path=path, tag=tag) + "/>")
    for sheet in ISO_SHEETS:
        rows.append("  <Image " + attrs(id=sheet, path=f"art/iso/{sheet}.png", tag="iso") + "/>")
        rows.append("  <Xml " + attrs(id=sheet + "_XML", path=f"art/iso/{sheet}.xml", tag="iso") + "/>")
    rows.append("  <Image " + attrs(id="background", path="art/iso/background.png", tag="iso") + "/>")
    rows.append("  <!-- texture atlases -->")
    for aid, path, tag in [("HOG_SCENE_HUD", "art/hog/SceneHud", "hog"),
                           ("HOG_Thumbnails", "art/hog/Thumbnails", "permanent")]:
        rows.append("  <Image " + attrs(id=aid, path=path + ".png", tag=tag) + "/>")
        rows.append("  <Xml " + attrs(id=aid + "_XML", path=path + ".xml", tag=tag) + "/>")
    rows.append("  <!-- sounds -->")
    for key in sorted(sounds):
        if key in INIT_SOUNDS:
            tag = INIT_SOUNDS[key]
        elif key in ("ISO_MUSIC",) or key.startswith("ISO_") or key.startswith("BUILD_"):
            tag = "iso"
        elif key.startswith("HOG_") or key.startswith("HO_") or key in ("OBJECT_LIST_COMPLETE", "OBJECT_LIST_SLIDE",
                                                                       "PENALTY_CLICK"):
            tag = "hog"
        elif key.startswith("BUTTON_") or key.startswith("POPUP_"):
            tag = "init"
        else:
            tag = "permanent"
        rows.append("  <Sound " + attrs(id=key, path=f"sounds/{key}.wav", tag=tag) + "/>")
    rows.append("  <!-- scenes: loaded one by one when a scene is played -->")
    index = 0
    for number, *_, chapter_scenes in CHAPTERS:
        for sid, file_name, _, _ in chapter_scenes:
            key = sid.split("_")[0].upper() + "_SCENE"
            base = f"art/hog/scenes/chapter{number}/{file_name}"
            rows.append("  <Image " + attrs(id=key, path=base + ".png") + "/>")
            rows.append("  <Xml " + attrs(id=key + "_XML", path=base + ".xml") + "/>")
            rows.append("  <Xml " + attrs(id=key + "_ITEMS_XML",
                                          path=f"xml/hog/scenes/chapter{number}/{file_name}_items.xml") + "/>")
            if index % 4 == 0:
                rows.append("  <Image " + attrs(id=key + "_ANIM", path=base + "_anim.png") + "/>")
                rows.append("  <Xml " + attrs(id=key + "_ANIM_XML", path=base + "_anim.xml") + "/>")
            index += 1
    write("xml/asset_manifest.xml", "\n".join(rows + ["</Assets>", ""]))


def request_texts():
    """The texts of the social network's app requests (the string table of context FacebookService)."""
    rows = ['<Strings context="FacebookService">']
    for key in ("STAFFING_REQUEST", "ITEM_REQUEST", "CURRENCY_SHARE", "INVITE_MESSAGE"):
        rows.append(f"  <String id={quoteattr(key)}>{escape(UI_STRINGS[key][0])}</String>")
    write("xml/facebook_requests.xml", "\n".join(rows + ["</Strings>", ""]))


def quest_screen_strings():
    """The quest log's and the quest details' texts."""
    for key, (en, pt) in QUEST_SCREEN_STRINGS.items():
        text(key, en, pt)


def strings():
    for key, (en, pt) in UI_STRINGS.items():
        text(key, en, pt)
    for code, (en, pt) in ERROR_CODES.items():
        text("ERROR_" + code, en, pt)
    quest_screen_strings()
    for number, title_en, title_pt, *_ in CHAPTERS:
        text(f"ChapterComplete_{number}", f"You finished {title_en}.", f"Você terminou {title_pt}.")
    for key, (en, pt) in ACCOUNT_STRINGS.items():
        text(key, en, pt)
    loading_strings()
    town_popup_strings()
    shop_strings()
    for key, (en, pt) in SOCIAL_STRINGS.items():
        text(key, en, pt)
    for locale, column, context in (("en-us", 0, "en-us"), ("pt-br", 1, "pt-br")):
        rows = [f'<Strings context="{context}">']
        for key in sorted(STRINGS):
            rows.append(f"  <String id={quoteattr(key)}>{escape(STRINGS[key][column])}</String>")
        for key, texts in list(QUEST_STRINGS.items()) + list(QUEST_UI_STRINGS.items()):
            rows.append(f"  <String id={quoteattr(key)}>{escape(texts[column])}</String>")
        write(f"xml/{locale}/strings.xml", "\n".join(rows + ["</Strings>", ""]))


def town_popup_strings():
    """The texts of the newspaper's strip, the explanation popups, the social request popup and the
    sponsored offer."""
    for table in (NEWS_STRINGS, EXPLANATION_STRINGS, SOCIAL_REQUEST_STRINGS, SPONSORED_OFFER_STRINGS,
                  CONSTRUCTION_STRINGS, EXPANSION_STRINGS, HUD_STRINGS, STAFFING_STRINGS):
        for key, (en, pt) in table.items():
            text(key, en, pt)


def shop_strings():
    """The town shop's and the satchel's texts."""
    for key, (en, pt) in SHOP_STRINGS.items():
        text(key, en, pt)


def loading_strings():
    """The loading screens' texts, their tips of both kinds and an excerpt for every scene."""
    for key, (en, pt) in LOADING_STRINGS.items():
        text(key, en, pt)
    for prefix, tips in (("loading_hog", LOADING_TIPS_HOG), ("loading_iso", LOADING_TIPS_ISO)):
        assert len(tips) == 21, prefix
        for n, (en, pt) in enumerate(tips, 1):
            text(f"{prefix}{n}", en, pt)
    for _, chapter_en, chapter_pt, _, _, _, chapter_scenes in CHAPTERS:
        for s, (sid, _, en, pt) in enumerate(chapter_scenes):
            form_en, form_pt = EXCERPT_FORMS[min(s, len(EXCERPT_FORMS) - 1)]
            text("HOG_EXCERPT_" + sid.upper(), form_en.format(scene=en, chapter=chapter_en),
                 form_pt.format(scene=pt, chapter=chapter_pt))


# Particle descriptions: key -> (file, tag, parameters over a base shower).
BASE_PARTICLE = {"emitterType": 0, "maxParticles": 40, "particleLifeSpan": 0.8, "particleLifespanVariance": 0.3,
                 "speed": 90, "speedVariance": 30, "angle": 270, "angleVariance": 40, "gravity": [0, 120],
                 "startColor": [1, 1, 1, 1], "finishColor": [1, 1, 1, 0], "startParticleSize": 14,
                 "startParticleSizeVariance": 6, "finishParticleSize": 4, "duration": -1,
                 "blendFuncSource": 1, "blendFuncDestination": 771}
PARTICLES = {
    "INK_DROP_XML": ("particles/ink_drop.pex", "hog", {"startColor": [0.2, 0.2, 0.6, 1], "gravity": [0, 260],
                                                       "angle": 90, "speed": 20, "maxParticles": 24}),
    "INK_METER_XML": ("particles/ink_meter.pex", "permanent", {"startColor": [0.4, 0.5, 1, 1], "maxParticles": 20}),
    "HINT_PARTICLE_XML": ("particles/hint.pex", "hog", {"emitterType": 1, "maxRadius": 60, "minRadius": 4,
                                                        "rotatePerSecond": 240, "startColor": [1, 0.9, 0.4, 1]}),
    "ITEM_FOUND_1_XML": ("particles/item_found_1.pex", "hog", {"speed": 160, "angleVariance": 180,
                                                               "startColor": [1, 1, 1, 1]}),
    "ITEM_FOUND_2_XML": ("particles/item_found_2.pex", "hog", {"speed": 120, "angleVariance": 180,
                                                               "startColor": [1, 0.85, 0.3, 1],
                                                               "blendFuncSource": 770, "blendFuncDestination": 1}),
    "UI_HIGHLIGHT_PARTICLE_XML": ("particles/ui_highlight.pex", "permanent", {"emitterType": 1, "maxRadius": 50,
                                                                              "rotatePerSecond": 120,
                                                                              "startColor": [1, 1, 0.6, 1]}),
    "FABLE_CLEARED_XML": ("particles/fable_cleared.pex", "permanent", {"speed": 220, "angleVariance": 70,
                                                                       "maxParticles": 80}),
    "HOG_FINISHED_SPARKLE_PARTICLE_XML": ("particles/hog_finished_sparkle.pex", "hog",
                                          {"angleVariance": 180, "startColor": [1, 0.95, 0.5, 1],
                                           "blendFuncSource": 770, "blendFuncDestination": 1}),
    "MISSCLICK_SNOW_XML": ("particles/missclick_snow.pex", "hog", {"speed": 60, "angleVariance": 180,
                                                                   "maxParticles": 16}),
    "MISSCLICK_DUST_XML": ("particles/missclick_dust.pex", "hog", {"speed": 50, "angleVariance": 180,
                                                                   "startColor": [0.6, 0.5, 0.4, 1],
                                                                   "maxParticles": 16}),
    "ITEM_WORD_PARTICLE_XML": ("particles/item_word.pex", "hog", {"speed": 30, "maxParticles": 30}),
    "ITEM_TRAIL_PARTICLE_XML": ("particles/item_trail.pex", "hog", {"speed": 10, "gravity": [0, 0],
                                                                    "maxParticles": 60}),
    # A short snow flurry over land not yet owned: slow flakes drifting down over a few cells.
    "SNOWFALL_XML": ("particles/snowfall.pex", "iso", {"maxParticles": 30, "particleLifeSpan": 2.5,
                                                      "particleLifespanVariance": 0.8, "speed": 25, "speedVariance": 10,
                                                      "angle": 90, "angleVariance": 25, "gravity": [0, 15],
                                                      "sourcePositionVariance": [150, 40], "startParticleSize": 8,
                                                      "startParticleSizeVariance": 4, "finishParticleSize": 5}),
    # Bought land: golden motes rising out of the fog over the plot, and the snow melting off it in
    # white puffs that rise and fade.
    "EXPAND_LAND_XML": ("particles/expand_land.pex", "iso", {"maxParticles": 60, "particleLifeSpan": 1.2,
                                                           "speed": 40, "angle": 270, "angleVariance": 30,
                                                           "gravity": [0, -20], "sourcePositionVariance": [120, 50],
                                                           "startColor": [1, 0.9, 0.5, 1]}),
    "SNOW_MELT_XML": ("particles/snow_melt.pex", "iso", {"maxParticles": 50, "particleLifeSpan": 1.0,
                                                       "particleLifespanVariance": 0.3, "speed": 30, "angle": 270,
                                                       "angleVariance": 60, "gravity": [0, -30],
                                                       "sourcePositionVariance": [140, 60], "startParticleSize": 18,
                                                       "finishParticleSize": 6, "startColor": [1, 1, 1, 0.9]}),
    # A finished building: a burst of stars and a slower rising glitter over its picture.
    "ISO_COMPLETE_1_PARTICLE_XML": ("particles/iso_complete_1.pex", "iso",
                                    {"speed": 180, "angleVariance": 180, "startColor": [1, 0.95, 0.5, 1],
                                     "maxParticles": 40, "particleLifeSpan": 0.8}),
    "ISO_COMPLETE_2_PARTICLE_XML": ("particles/iso_complete_2.pex", "iso",
                                    {"speed": 50, "angle": 270, "angleVariance": 40, "gravity": [0, -30],
                                     "startColor": [1, 1, 1, 0.9], "maxParticles": 30, "particleLifeSpan": 1.5}),
    # The dust kicked up by an object selected in the town.
    "SELECT_ISO_XML": ("particles/select_iso.pex", "iso",
                       {"speed": 40, "angleVariance": 180, "startColor": [0.7, 0.6, 0.45, 0.8],
                        "maxParticles": 20, "particleLifeSpan": 0.5}),
    # The ink of a bought or used bottle: a burst at the bottle, then a stream to the inkwell.
    "INK_ITEM_USAGE_1_XML": ("particles/ink_item_usage_1.pex", "permanent",
                             {"startColor": [0.25, 0.3, 0.85, 1], "speed": 30, "angleVariance": 180,
                              "gravity": [0, 0], "maxParticles": 60, "particleLifeSpan": 0.5}),
    "INK_ITEM_USAGE_2_XML": ("particles/ink_item_usage_2.pex", "permanent",
                             {"startColor": [0.2, 0.25, 0.8, 1], "speed": 140, "angleVariance": 180,
                              "maxParticles": 50}),
    "NEWS_REWARD_REDEEM_PARTICLE_XML": ("particles/news_reward.pex", "permanent", {"speed": 180,
                                                                                  "angleVariance": 60}),
    # The first-time screen's snow: a thousand flakes across the top of the screen, falling slowly.
    "FIRST_POPUP_SNOW_PARTICLE_XML": ("particles/first_popup_snow.pex", "init,permanent",
                                      {"maxParticles": 1000, "particleLifeSpan": 9, "particleLifespanVariance": 3,
                                       "speed": 40, "speedVariance": 20, "angle": 90, "angleVariance": 20,
                                       "gravity": [0, 12], "sourcePositionVariance": [700, 20],
                                       "startParticleSize": 12, "finishParticleSize": 8}),
    "FIRST_POPUP_SNOW_2_PARTICLE_XML": ("particles/first_popup_snow_2.pex", "init,permanent",
                                        {"maxParticles": 1000, "particleLifeSpan": 12, "particleLifespanVariance": 4,
                                         "speed": 25, "speedVariance": 10, "angle": 90, "angleVariance": 30,
                                         "gravity": [0, 8], "sourcePositionVariance": [700, 20],
                                         "startColor": [1, 1, 1, 0.6], "startParticleSize": 6,
                                         "finishParticleSize": 4}),
}
# The misclick feedback's textures load with the scene's assets.
# The first-login prompt's snow shows before any login, so its pictures come with "init" too.
PARTICLE_IMAGE_TAGS = {"DUST_IMG": "hog,iso", "SNOW_IMG": "init,hog", "CIRCLE_PARTICLE_IMG": "init,permanent"}
PARTICLE_IMAGES = {
    "CIRCLE_PARTICLE_IMG": ("art/particles/circle.png", [{"op": "circle", "x": 16, "y": 16, "r": 15,
                                                           "fill": {"radial": ["#ffffffff", "#ffffff00"]}}]),
    "SNOW_IMG": ("art/particles/snow.png", [{"op": "star", "x": 16, "y": 16, "r": 15, "points": 6, "inner": 0.3,
                                             "fill": "#ffffff"}]),
    "DUST_IMG": ("art/particles/dust.png", [{"op": "circle", "x": 16, "y": 16, "r": 13,
                                             "fill": {"radial": ["#b09070ff", "#b0907000"]}}]),
    "STAR_PARTICLE_IMG": ("art/particles/star.png", [{"op": "star", "x": 16, "y": 16, "r": 15, "fill": "#fff2a0"}]),
    "FABLE_CLEARED_IMG": ("art/particles/fable_cleared.png", [{"op": "star", "x": 16, "y": 16, "r": 15,
                                                               "fill": "#ffd700"}]),
    "HOG_FINISHED_SPARKLE_PARTICLE_IMG": ("art/particles/sparkle.png",
                                          [{"op": "star", "x": 16, "y": 16, "r": 15, "points": 4, "inner": 0.2,
                                            "fill": "#ffffff"}]),
    "ITEM_WORD_PARTICLE_IMG": ("art/particles/item_word.png", [{"op": "circle", "x": 16, "y": 16, "r": 8,
                                                                "fill": "#fff8d0"}]),
    "ITEM_TRAIL_PARTICLE_IMG": ("art/particles/item_trail.png", [{"op": "circle", "x": 16, "y": 16, "r": 10,
                                                                  "fill": {"radial": ["#fff0a0ff", "#fff0a000"]}}]),
    "NEWS_REWARD_REDEEM_PARTICLE_IMG": ("art/particles/news_reward.png",
                                        [{"op": "star", "x": 16, "y": 16, "r": 15, "fill": "#ffcc33"}]),
}


LANDMARK_EMOJI = ["🫖", "🏰", "🍄", "🕰", "🗼", "🏯", "⛲", "🌱", "🧊", "🔭"]


def gray_map():
    """The empty town every realm starts from: a terrain layer of "Gray" over all 63 x 63 cells."""
    rows = ['<IsoWorld width="63" depth="63">', '  <IsoLayer id="terrain">']
    for x in range(63):
        rows.append("    " + "".join(f'<IsoTile x="{x}" z="{z}" id="Gray"/>' for z in range(63)))
    rows += ["  </IsoLayer>", '  <IsoLayer id="object"/>', "</IsoWorld>", ""]
    write("xml/gray_map.xml", "\n".join(rows))


def chapter_pictures():
    """The chapter pictures of the chapter-complete and scene-unlocked popups: art/chapters/Ch<n>.png."""
    images = {}
    for (number, title_en, *_), emoji in zip(CHAPTERS, LANDMARK_EMOJI):
        sky, hill, ground = PALETTES[number - 1]
        images[f"art/chapters/Ch{number}.png"] = {"width": 400, "height": 250, "draw": [
            {"op": "panel", "x": 0, "y": 0, "w": 400, "h": 250, "radius": 20, "fill": [sky, hill]},
            {"op": "ellipse", "x": 200, "y": 250, "rx": 260, "ry": 70, "fill": ground},
            {"op": "emoji", "char": emoji, "x": 200, "y": 120, "size": 130},
            {"op": "frame", "x": 0, "y": 0, "w": 400, "h": 250, "radius": 20, "color": "#5a3a1a", "line": 6},
            {"op": "text", "text": title_en, "x": 200, "y": 222, "size": 24, "font": "serif-bold",
             "color": "#ffffff", "align": "center", "outline": "#4d4134"}]}
    write("images/chapters.json", json.dumps(images, ensure_ascii=False, indent=1, sort_keys=True) + "\n")


def share_pictures():
    """The pictures of the social-network posts, under the static content address (icons/<name>.png)."""
    images = {"static/icons/quest_map.png": {"width": 200, "height": 200, "draw": [
        {"op": "panel", "x": 0, "y": 0, "w": 200, "h": 200, "radius": 24, "fill": ["#fff3c4", "#e9c97a"]},
        {"op": "emoji", "char": "🗺", "x": 100, "y": 100, "size": 140},
        {"op": "frame", "x": 0, "y": 0, "w": 200, "h": 200, "radius": 24, "color": "#8b5e34", "line": 6}]}}
    write("images/icons.json", json.dumps(images, ensure_ascii=False, indent=1, sort_keys=True) + "\n")


# The edge of the world's textures and the part of the frame each draws.
EDGE_PIECES = [("EdgeOfWorld", "fill"), ("EdgeOfWorldNE", "ne"), ("EdgeOfWorldNW", "nw"), ("EdgeOfWorldSE", "se"),
               ("EdgeOfWorldSW", "sw"), ("EdgeOfWorldN", "n"), ("EdgeOfWorldS", "s"), ("EdgeOfWorldW", "w"),
               ("EdgeOfWorldE", "e")]


# The land pieces: texture name, shape, part, variant.
PLOT_PIECES = [("grassFull", "grass", "", ""),
               ("SnowNW", "edge", "nw", ""), ("SnowNE", "edge", "ne", ""), ("SnowSE", "edge", "se", ""),
               ("SnowSW", "edge", "sw", ""),
               ("SnowN", "corner", "n", ""), ("SnowN2", "corner", "n", "2"), ("SnowN3", "corner", "n", "3"),
               ("SnowS", "corner", "s", ""), ("SnowS2", "corner", "s", "2"),
               ("SnowE", "corner", "e", ""), ("SnowE2", "corner", "e", "2"),
               ("SnowW", "corner", "w", ""), ("SnowW2", "corner", "w", "2"), ("SnowW3", "corner", "w", "3")]
# The pictures of a purchase: clip name, shape, part, frames.
EXPAND_CLIPS = [("ExpandLandGraphic_GlowFadeON", "glow", "", 1), ("ExpandLandGraphic_SunGlow", "sunglow", "", 1),
                ("ExpandLandGraphic_BottomWhisps", "whisp", "bottom", 6),
                ("ExpandLandGraphic_TopWhisps", "whisp", "top", 6),
                ("ExpandLandGraphic_LeftWhisps", "whisp", "left", 6),
                ("ExpandLandGraphic_RightWhisps", "whisp", "right", 6),
                ("ExpandLandGraphic_Circle", "circle", "", 6), ("ExpandLandGraphic_SunRays", "rays", "", 6),
                ("Hover_Text", "label", "", 6)]


def town_ground():
    """The repeating ground behind the town: snowy grass with a few tufts, seamless at its edges."""
    draw = [{"op": "panel", "x": 0, "y": 0, "w": 128, "h": 128, "radius": 0, "fill": "#176668"}]
    for x, y, r in ((20, 30, 6), (84, 18, 4), (60, 80, 7), (110, 100, 5), (30, 108, 3)):
        draw.append({"op": "circle", "x": x, "y": y, "r": r, "fill": "#1f7a7c"})
    write("images/town.json", json.dumps({"art/iso/background.png": {"width": 128, "height": 128, "draw": draw}},
                                         indent=1, sort_keys=True) + "\n")


def sales():
    """The store's sale list as the local server starts it, xml/sales.xml: one rose object and one gold
    object of the town shop, each at its sale price."""
    rows = ["<Sales>", '  <Sale item="dragonEgg" cost="12"/>', '  <Sale item="moonWell" cost="1600"/>', "</Sales>", ""]
    write("xml/sales.xml", "\n".join(rows))


def marquees():
    """The newspaper's banners: their pictures (PNG and JPEG) and the game server's list of them,
    xml/marquees.xml (picture path and action, in page order)."""
    images, rows = {}, ["<Marquees>"]
    for n, (path, fill, emoji, title, action) in enumerate(MARQUEES, 1):
        images[path] = {"width": 700, "height": 220, "draw": [
            {"op": "panel", "x": 0, "y": 0, "w": 700, "h": 220, "radius": 8, "fill": fill},
            {"op": "emoji", "char": emoji, "x": 130, "y": 110, "size": 120},
            {"op": "text", "text": title, "x": 440, "y": 122, "size": 36, "font": "serif-bold",
             "color": "#ffffff", "align": "center", "outline": "#4d4134"}]}
        rows.append(f'  <Marquee id="{n}" image={quoteattr(path)} action={quoteattr(action)}/>')
    write("images/marquees.json", json.dumps(images, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    write("xml/marquees.xml", "\n".join(rows + ["</Marquees>", ""]))


def embedded():
    """What the program carries inside itself rather than downloads: the splash picture, the quill
    cursor (its hot spot at the nib, 2 px in from the top left) and the intro video, a short clip of
    the video stand-in's format (a header line: width, height, milliseconds)."""
    images = {
        "art/embedded/splash.png": {"width": 1024, "height": 576, "draw": [
            {"op": "panel", "x": 0, "y": 0, "w": 1024, "h": 576, "fill": ["#1d2350", "#5a4790"]},
            {"op": "star", "x": 180, "y": 110, "r": 16, "fill": "#fff59d"},
            {"op": "star", "x": 860, "y": 90, "r": 11, "fill": "#fff59d"},
            {"op": "emoji", "char": "🪶", "x": 512, "y": 250, "size": 200},
            {"op": "text", "text": "Quillmere", "x": 512, "y": 470, "size": 72, "font": "serif-bold",
             "color": "#ffffff", "align": "center", "outline": "#1d2350"}]},
        "art/embedded/quill_cursor.png": {"width": 32, "height": 32, "draw": [
            {"op": "polygon", "points": [[2, 2], [30, 20], [22, 22], [20, 30]], "fill": "#f4e1c1",
             "stroke": "#4d4134", "line": 2},
            {"op": "polygon", "points": [[2, 2], [14, 14], [12, 16]], "fill": "#4d4134"}]},
    }
    write("images/embedded.json", json.dumps(images, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    write("video/intro.qlmvideo", "QLMVIDEO 1024 576 4000\n")


# Objects drawn as layered art (the ground and the figure on layers of their own).
LAYERED = {"teapotHouse", "castleTower"}


def iso():
    from iso_tables import BEACON_EMOJI, OBJECTS as ISO_OBJECTS
    from iso_tables import PATH_COLOURS
    write("xml/isoconfig.xml", """<isoconfig>
  <bgcolor color="#176668"/>
  <zoom levels="0.5, 1" default="1"/>
  <tilesize width="100" height="50"/>
  <townsize width="63" depth="63"/>
</isoconfig>
""")
    write("xml/isotiles.xml", """<IsoTiles defaultTile="Grass">
  <TileType id="placement" source="UTILITY_SWF">
    <IsoTile id="PlacementValid"/>
    <IsoTile id="PlacementInvalid"/>
    <IsoTile id="Construction1x1" width="1" depth="1"/>
    <IsoTile id="Construction1x2" width="1" depth="2"/>
    <IsoTile id="Construction2x2" width="2" depth="2"/>
    <IsoTile id="Construction2x3" width="2" depth="3"/>
    <IsoTile id="Construction3x3" width="3" depth="3"/>
  </TileType>
  <TileType id="decor" source="TERRAIN_SWF">
    <IsoTile id="Grass"/>
    <IsoTile id="Water"/>
  </TileType>
  <TileType id="terrain" source="TERRAIN_SWF">
    <IsoTile id="DarkGray"/>
    <IsoTile id="Gray"/>
  </TileType>
  <TileType id="border" source="TERRAIN_SWF">
    <IsoTile id="GrassBorder" tiles="Grass,Grass"/>
  </TileType>
</IsoTiles>
""")
    rows = ['<TileType id="object" source="TERRAIN_SWF">']
    sheets = {}
    appeals = [150, 200, 250, 300, 350, 400, 450, 500, 525, 550]
    for (number, _, _, tile, land_en, land_pt, _), friends, appeal, emoji in zip(CHAPTERS, POSITIONS, appeals,
                                                                                  BEACON_EMOJI):
        size = 2 if number <= 5 else 3
        rows.append("  <IsoTile " + attrs(internalId=tile, displayName=tile, description=f"{tile}_DESCRIPTION",
                                          level=0, cost=0, premium="no", appeal=appeal, xp=100 * number, seconds=0,
                                          width=size, depth=size, subgroups="beacon", friends=friends, value=0,
                                          lockedCost=0, skipCost=0, type="ISS") + "/>")
        beacon = {"id": tile, "kind": "object", "width": size, "depth": size, "emoji": emoji, "base": "#c8b28a"}
        if tile in LAYERED:
            beacon["layers"] = 2
        sheets.setdefault("commonAssets", []).append(beacon)
    for (oid, en, pt, groups, w, d, cost, premium, level, appeal, xp, seconds, skip, locked, emoji,
         sheet) in ISO_OBJECTS:
        name = text(f"{oid}_NAME", en, pt)
        desc = text(f"{oid}_DESC", f"A {en.lower()} for your realm.", f"Um(a) {pt.lower()} para o seu reino.")
        rows.append("  <IsoTile " + attrs(internalId=oid, displayName=name, description=desc, level=level, cost=cost,
                                          premium="yes" if premium else "no", appeal=appeal, xp=xp, seconds=seconds,
                                          width=w, depth=d, subgroups=groups, friends=0, value=0, lockedCost=locked,
                                          skipCost=skip, type="ISO") + "/>")
        # Paths and interpath pieces have sixteen frames, one for each road state.
        kind = "path" if "path" in groups.split(",") and (emoji is None or "interpath" in groups.split(",")) \
            else "object"
        entry = {"id": oid, "kind": kind, "width": w, "depth": d}
        if oid in LAYERED:
            entry["layers"] = 2
        if emoji:
            entry["emoji"] = emoji
        if kind == "path":
            entry["color"] = {"DirtPath": "#b08a5a", "Bridge": "#8d6e63", **PATH_COLOURS}.get(oid, "#9e9e9e")
        if "flair" in groups or "generic" in groups:
            entry["shadow"] = False
        # The town draws its objects in depth order, so objects from different textures break the
        # renderer's batches: every object the shop sells, the magical ones too, goes into the one
        # common sheet, which every profile shows.
        # The scenery and flair of the low profile's sheet are laid out on every profile's town, so
        # the common sheet carries them too.
        sheets.setdefault("commonAssets" if sheet == "commonAssets2" else sheet, []).append(entry)
        if sheet == "staticIsos":
            sheets["commonAssets"].append(entry)
    write("xml/iso_objects.xml", "\n".join(rows + ["</TileType>", ""]))
    sheets["commonAssets"] += [
        {"id": "Grass", "kind": "ground", "color": "#7fb069"}, {"id": "Water", "kind": "ground", "color": "#4f9ed8"},
        {"id": "DarkGray", "kind": "ground", "color": "#5f6368"}, {"id": "Gray", "kind": "ground", "color": "#9aa0a6"},
        {"id": "PlacementValid", "kind": "marker", "color": "#4caf5099"},
        {"id": "PlacementInvalid", "kind": "marker", "color": "#e5393599"}]
    for w, d in ((1, 1), (1, 2), (2, 2), (2, 3), (3, 3)):
        sheets["commonAssets"].append({"id": f"Construction{w}x{d}", "kind": "object", "width": w, "depth": d,
                                       "emoji": "🚧", "base": "#a1887f"})
    # The construction sites by footprint, smaller side first, up to three cells a side: clips of four
    # frames, the scaffold rising.
    for w, d in ((1, 1), (1, 2), (1, 3), (2, 2), (2, 3), (3, 3)):
        sheets["commonAssets"].append({"id": f"Const{w}x{d}", "kind": "object", "width": w, "depth": d,
                                       "emoji": "🏗", "base": "#bcaaa4", "frames": 4})
    sheets.setdefault("commonAssets2", []).append({"id": "GrassBorder", "kind": "border", "color": "#5c8a45"})
    table = {name: {"path": f"art/iso/{name}", "tileWidth": 100, "tileHeight": 50, "tiles": tiles}
             for name, tiles in sheets.items()}
    # The frame around the world: the filler, the four corners and the four sides, named as they are
    # drawn (no frame numbers).
    table["EdgeOfWorld"] = {"path": "art/iso/EdgeOfWorld", "tileWidth": 100, "tileHeight": 50, "exactNames": True,
                            "tiles": [{"id": name, "kind": "edge", "part": part} for name, part in EDGE_PIECES]}
    sheets["EdgeOfWorld"] = table["EdgeOfWorld"]["tiles"]
    # Owned land: each plot's grass and snow pieces, an atlas of its own name each, and the pictures of
    # a purchase in the atlas "expand" (clips of six frames).
    for name, shape, part, variant in PLOT_PIECES:
        table[name] = {"path": f"art/iso/{name}", "tileWidth": 100, "tileHeight": 50, "exactNames": True,
                       "tiles": [{"id": name, "kind": "plot", "shape": shape, "part": part, "variant": variant}]}
        sheets[name] = table[name]["tiles"]
    table["expand"] = {"path": "art/iso/expand", "tileWidth": 100, "tileHeight": 50,
                       "tiles": [{"id": name, "kind": "plot", "shape": shape, "part": part, "frames": frames}
                                 for name, shape, part, frames in EXPAND_CLIPS]}
    sheets["expand"] = table["expand"]["tiles"]
    # The pieces of the footprint border of an object being moved and of a selected one: each an
    # atlas of its own name holding the one picture of that name.
    for name, colour in (("griddingEffect", "#ffe082cc"), ("SelectOver", "#ff8f46cc")):
        table[name] = {"path": f"art/iso/{name}", "tileWidth": 24, "tileHeight": 12, "exactNames": True,
                       "tiles": [{"id": name, "kind": "marker", "color": colour}]}
        sheets[name] = table[name]["tiles"]
    write("iso/sheets.json", json.dumps(table, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    return sorted(sheets)


CHARACTERS = ["WhiteRabbit", "Tinker", "Grandma", "Clockmaker", "Mermaid", "Godmother", "FrogPrince", "Jack",
              "SnowQueen", "Stargazer"]


def quest_head(qid, priority, triggers, who, icon, intro, outro_expression, reward):
    """A quest's rows up to its actions."""
    key = f"Q_{qid}"
    rows = [f'  <quest id="{qid}" priority="{priority}">', f"    <title>{key}_TITLE</title>"]
    if triggers:
        rows.append(f"    <triggers>{triggers}</triggers>")
    rows += [f"    <character>{who}</character>", f"    <icon>{icon}</icon>"]
    if intro:
        rows.append(f"    <intro>[{who}-1]{{{key}_INTRO}}[buttonText]{{OK}}</intro>")
    rows += [f"    <header>{key}_HEADER</header>",
             f"    <outro>[{who}-{outro_expression}]{{{key}_OUTRO}}[buttonText]{{CONTINUE}}</outro>",
             f"    <reward_type>{reward[0]}</reward_type>", f"    <reward_value>{reward[1]}</reward_value>",
             f"    <reward_quantity>{reward[2]}</reward_quantity>"]
    return rows


def quest_action(aid, atype, value, obj, cost, dkey, icon):
    rows = [f'    <action id="{aid}" type="{atype}">']
    if value is not None:
        rows.append(f"      <value>{value}</value>")
    if obj is not None:
        rows.append(f"      <object>{obj}</object>")
    return rows + [f"      <premiumCost>{cost}</premiumCost>", f"      <details>{dkey}</details>",
                   f"      <detail_icon>{icon}</detail_icon>", "    </action>"]


def quest_text(key, en, pt):
    QUEST_STRINGS[key] = (en, pt)
    return key


def quest_actions(actions):
    rows = []
    for aid, atype, value, obj, cost, icon, en_task, pt_task in actions:
        rows += quest_action(aid, atype, value, obj, cost, quest_text(f"Q_{aid}_DETAILS", en_task, pt_task), icon)
    return rows


def quest_extra_actions(qid):
    rows = quest_actions(QUEST_EXTRA_ACTIONS.get(qid, []))
    if rows:
        rows[0] = rows[0][2:]  # the committed scripts open these tasks two columns to the left
    return rows


def quest_scripted(who, priority, triggers, entry):
    """A hand-made quest of QUEST_SCRIPTED, as a script's text."""
    qid, icon, title, intro, header, outro, reward, actions = entry
    for suffix, texts in (("_TITLE", title), ("_INTRO", intro), ("_HEADER", header), ("_OUTRO", outro)):
        quest_text(f"Q_{qid}{suffix}", *texts)
    rows = quest_head(qid, priority, triggers, who, icon, True, 3, reward) + quest_actions(actions)
    return "\n".join(rows + ["  </quest>"])


def chapter_scripts():
    """One quest script per chapter: play its scenes, decorate, master, earn the landmark, place it."""
    text("GOLD", "gold", "ouro")
    for number, title_en, title_pt, tile, land_en, land_pt, chapter_scenes in CHAPTERS:
        who = CHARACTERS[number - 1]
        scenes = [sid for sid, _, _, _ in chapter_scenes]
        names = {sid: (en, pt) for sid, _, en, pt in chapter_scenes}
        quests = []
        scripted = {entry[0]: entry[1:] for entry in QUEST_SCRIPTED.get(number, [])}
        inserted = [0]  # hand-made quests so far, which take the priority of the quest they precede

        def quest(qid, triggers, en_title, pt_title, actions, reward, intro=True):
            key = f"Q_{qid}"
            text(key + "_TITLE", en_title, pt_title)
            text(key + "_HEADER", f"{en_title}: help {who} in {title_en}.", f"{pt_title}: ajude {who} em {title_pt}.")
            text(key + "_INTRO", f"Hello! {en_title} needs your help.", f"Olá! {pt_title} precisa da sua ajuda.")
            text(key + "_OUTRO", "Wonderful work!", "Trabalho maravilhoso!")
            priority = len(quests) - inserted[0]
            if qid in scripted:
                quests.append(quest_scripted(who, priority, triggers, scripted[qid]))
                inserted[0] += 1
                triggers = scripted[qid][0]
            rows = quest_head(qid, priority, triggers, who, actions[0][4], intro, 2, reward)
            for aid, atype, obj, value, icon, en_task, pt_task in actions:
                dkey = text(f"Q_{aid}_DETAILS", en_task, pt_task)
                rows += quest_action(QUEST_ACTION_IDS.get(aid, aid), QUEST_ACTION_TYPES.get(aid, atype), value, obj,
                                     2 + number, dkey, icon)
            rows += quest_extra_actions(qid)
            rows.append("  </quest>")
            quests.append("\n".join(rows))

        def play(aid, sid):
            en, pt = names[sid]
            return (aid, "CompleteSceneAction", sid, 1, "quest_hog", f"Play {en}", f"Jogue {pt}")

        c = f"c{number}"
        quest(f"{c}intro", f"c{number - 1}wrap" if number > 1 else "", f"Into {title_en}", f"Rumo a {title_pt}",
              [play(f"{c}intro_play", scenes[0])], ("xp", 50 * number, 0))
        quest(f"{c}s2", f"{c}intro", f"A Second Look", "Um Segundo Olhar", [play(f"{c}s2_play", scenes[1])],
              ("money", 200 * number, 0))
        quest(f"{c}build", f"{c}s2", "Brighten the Realm", "Enfeite o Reino",
              [(f"{c}build_decorate", "BuildSubgroupAction", "decoration", 2, "quest_build", "Build 2 decorations",
                "Construa 2 decorações")], ("item", "Energy10", 1))
        finale_play = "complete_c1s4" if number == 1 else f"{c}s4_play"
        quest(f"{c}s3", f"{c}build", "Deeper Still", "Mais Fundo",
              [play(f"{c}s3_play", scenes[2]), play(finale_play, scenes[3])], ("xp", 80 * number, 0))
        quest(f"{c}finale", f"{c}s3", f"The {land_en}", f"A {land_pt}",
              [(f"{c}finale_master", "SceneMasteryAction", scenes[0], 1, "quest_crown",
                f"Earn a crown in {names[scenes[0]][0]}", f"Ganhe uma coroa em {names[scenes[0]][1]}")],
              ("iso", tile, 0))
        quest(f"{c}wrap", f"{c}finale", f"Home for the {land_en}", f"Um Lar para a {land_pt}",
              [(f"{c}wrap_place", "PlaceTileAction", tile, 1, "quest_build", f"Place the {land_en}",
                f"Coloque a {land_pt}")], ("money", 500 * number, 0))
        write(f"xml/script/chapter_{number:02d}.xml", "<chapter>\n" + "\n".join(quests) + "\n</chapter>\n")
    text("Q_xmas_gift_TITLE", "A Winter Gift", "Um Presente de Inverno")
    text("Q_xmas_gift_HEADER", "Celebrate the winter.", "Celebre o inverno.")
    text("Q_xmas_gift_a_DETAILS", "Reach 500 gold", "Junte 500 de ouro")
    write("xml/script/chapter_xmas.xml", """<chapter>
  <quest id="xmas_gift" visible="no">
    <title>Q_xmas_gift_TITLE</title>
    <triggers>none</triggers>
    <character>SnowQueen</character>
    <icon>quest_money</icon>
    <header>Q_xmas_gift_HEADER</header>
    <reward_type>none</reward_type>
    <action id="xmas_gift_a" type="MoneyValueAction">
      <value>500</value>
      <details>Q_xmas_gift_a_DETAILS</details>
      <detail_icon>quest_money</detail_icon>
    </action>
  </quest>
</chapter>
""")


def _popup(expression, extra=""):
    return f"<showPopup><expression>{expression}</expression>{extra}</showPopup>"


def _arrow(kind, target, delay=0):
    return f"<showArrow><type>{kind}</type><target>{target}</target><delay>{delay}</delay></showArrow>"


def _particle(kind, target, xml="UI_HIGHLIGHT_PARTICLE_XML"):
    return (f"<showParticle><type>{kind}</type><particleImg>CIRCLE_PARTICLE_IMG</particleImg>"
            f"<particleXml>{xml}</particleXml><target>{target}</target></showParticle>")


def _button(state, name):
    return f"<{state}Button><id>{name}</id></{state}Button>"


# The scene opened from the map while the tutorial runs (the only one a newcomer's appeal opens), and
# the first building, whose appeal opens the next scene.
TUTORIAL_MAP_SCENE = "scnrabbithole"
TUTORIAL_BUILDING = "cottage"

TUTORIAL = [
    # id, trigger, commands (xml), popup texts (header, text, button) en / pt, next
    ("start", None, _popup(2) + _button("disable", "homeBtn") + "<disableAllSlots/><disablePowerups/>",
     ("Welcome to Quillmere!", "I am the White Rabbit, and I am late, as ever. Help me find my lost things!",
      "Of course"),
     ("Bem-vindo a Quillmere!", "Sou o Coelho Branco e, como sempre, estou atrasado. Ajude-me a achar minhas "
      "coisas!", "Claro"), "start2"),
    ("start2", "popupClosed", _button("disable", "homeBtn") + _popup(2),
     ("Hidden objects", "Every scene hides objects. Their names wait in the slots below.", "Show me"),
     ("Objetos escondidos", "Cada cena esconde objetos. Os nomes esperam nos espaços abaixo.", "Mostre"),
     "findItem"),
    ("findItem", "popupClosed",
     "<disableHOs/>" + _button("disable", "homeBtn") + "<enableSlot><index>2</index></enableSlot>"
     "<enableHOs><target>ho_shoe</target></enableHOs>" + _particle("hogItem", "ho_shoe", "HINT_PARTICLE_XML") +
     _arrow("hogItem", "ho_shoe"), None, None, "firstItemFound"),
    ("firstItemFound", "itemFound", "<dontFinishHOG/>" + _popup(3),
     ("My shoe!", "Splendid! Now look for the lantern and the cupcake.", "On it"),
     ("Meu sapato!", "Esplêndido! Agora procure a lanterna e o bolinho.", "Já vou"), "firstItemFoundPopupClosed"),
    ("firstItemFoundPopupClosed", "popupClosed",
     _arrow("hogItem", "ho_cupcake", 5) + "<enableSlot><index>0</index><index>1</index></enableSlot>", None, None,
     "secondItemFound"),
    ("secondItemFound", "itemFound", _popup(1) + "<enablePowerups/>" + _button("enable", "magnifyingGlassBtn"),
     ("A helping hand", "Stuck? The magnifying glass shows you where an object hides.", "Try it"),
     ("Uma ajudinha", "Travou? A lupa mostra onde um objeto se esconde.", "Experimentar"),
     "secondItemFoundClosed"),
    ("secondItemFoundClosed", "popupClosed",
     "<disableHOs/>" + _particle("button", "magnifyingGlassBtn") + _arrow("button", "magnifyingGlassBtn") +
     '<onMisclick><allowed protected="Powerup3"><trigger><type>hintUsed</type>'
     "<hintType>magnifyingGlass</hintType></trigger></allowed>" + _popup(3) + "</onMisclick>", None, None,
     "magnifyingGlassClicked"),
    ("magnifyingGlassClicked", "hintUsed", "", None, None, "firstSceneComplete"),
    ("firstSceneComplete", "sceneComplete", _popup(3),
     ("All found!", "That is everything. Let us see how well you did.", "Results"),
     ("Tudo encontrado!", "Isso é tudo. Vamos ver como se saiu.", "Resultados"), "endFirstScene"),
    ("endFirstScene", "popupClosed", "<disableButtons/><finishHOG/>", None, None, "endHogScreen"),
    ("endHogScreen", "resultsAnimsOver", _particle("button", "closeBtn") + _arrow("button", "closeBtn"), None, None,
     "enterTown"),
    # The town part. After a scene the town and its HUD are built again behind the loading screen:
    # the events that point at the HUD's buttons wait for that screen to close.
    # The shop's library is no part of a newcomer's login: the town asks for it on arrival.
    ("enterTown", "loadScreenComplete",
     "<disableButtons/><enableQuests/><requireAssets>permanent_notNeededForTut</requireAssets>" + _popup(1),
     ("Your realm", "This is your realm. Build it up and more fables will open.", "Continue"),
     ("Seu reino", "Este é o seu reino. Faça-o crescer e mais fábulas se abrirão.", "Continuar"),
     "closeEnterTownPopup"),
    ("closeEnterTownPopup", "popupClosed",
     "<disableIsoScrolling/>" + _button("enable", "questBtn") + _particle("button", "questBtn") +
     _arrow("button", "questBtn"), None, None, "openQuestBook"),
    ("openQuestBook", "popupLaunched", _arrow("button", "closeBtn"), None, None, "questBookClosed"),
    ("questBookClosed", "popupClosed", _popup(4),
     ("The realms map", "Your quests lead into the fables. The map shows them all.", "To the map"),
     ("O mapa dos reinos", "Suas missões levam às fábulas. O mapa mostra todas.", "Ao mapa"), "gotoMap"),
    ("gotoMap", "popupClosed",
     "<disableButtons/>" + _button("enable", "mapBtn") + _particle("button", "mapBtn") + _arrow("button", "mapBtn"),
     None, None, "chooseRealm"),
    ("chooseRealm", "popupLaunched", _arrow("button", TUTORIAL_MAP_SCENE), None, None, "playSecondScene"),
    ("playSecondScene", "popupLaunched", _arrow("button", "playBtn"), None, None, "secondSceneLoaded"),
    # The entry screen opens once the scene's loading screen has closed: its close, as play is pressed,
    # starts the scene.
    ("secondSceneLoaded", "popupClosed", _popup(2),
     ("Down the rabbit hole", "Six more of my things went missing down here. Find them all!", "Let's go"),
     ("Toca abaixo", "Mais seis coisas minhas sumiram aqui embaixo. Encontre todas!", "Vamos"),
     "findSecondSceneItems"),
    # The narrator's popup holds the scene's picture still until an event after it starts.
    ("findSecondSceneItems", "popupClosed", "", None, None, "endSecondScene"),
    ("endSecondScene", "sceneComplete", "", None, None, "secondResults"),
    ("secondResults", "resultsAnimsOver", _particle("button", "closeBtn") + _arrow("button", "closeBtn"), None, None,
     "levelUpShown"),
    # The second scene's experience always brings the newcomer's first level: its popup opens as the
    # town comes back, before anything else is touched.
    ("levelUpShown", "popupLaunched", _arrow("button", "closeBtn"), None, None, "gotoBuild"),
    ("gotoBuild", "popupClosed",
     "<disableButtons/>" + _button("enable", "BuildBtn") + _particle("button", "BuildBtn") +
     _arrow("button", "BuildBtn"), None, None, "chooseCottage"),
    ("chooseCottage", "popupLaunched",
     _particle("shopIso", TUTORIAL_BUILDING) + '<onMisclick><allowed protectedIsStoreIso="true" protected="'
     + TUTORIAL_BUILDING + '"><trigger><type>popupClosed</type></trigger></allowed>' + _popup(1) + "</onMisclick>",
     None, None, "placeCottage"),
    ("placeCottage", "popupClosed", _button("enable", "doneBtn") + _arrow("button", "doneBtn"), None, None,
     "centerOnCottage"),
    ("centerOnCottage", "tilePlaced", '<centerTile type="lastplaced"/>', None, None,
     "displayCottageWaitingMessage"),
    ("displayCottageWaitingMessage", "centerTileComplete",
     _popup(1, "<waitOnBuildTimer><expression>3</expression></waitOnBuildTimer>"),
     ("Building", "Your cottage is being built. It takes only a moment.", "Lovely"),
     ("Construindo", "Seu chalé está sendo construído. Leva só um instante.", "Que bom"), "clickOnComplete"),
    ("clickOnComplete", "popupClosed", '<showMouseOverTile type="lastplaced"/>', None, None, "cottageComplete"),
    ("cottageComplete", "lastTileComplete", "", None, None, "proceedThroughFableUnlockPopup"),
    ("proceedThroughFableUnlockPopup", "popupLaunched", _arrow("button", "continueBtn"), None, None, "done"),
    ("done", "popupClosed", "<enableButtons/>" + _popup(2) + "<setTutorialComplete/>",
     ("Off you go!", "You know everything you need. I really must hurry now!", "Goodbye"),
     ("Pode ir!", "Você sabe tudo o que precisa. Agora preciso mesmo correr!", "Tchau"), None),
]

# The narrator's other texts: the misclick reminders and the waiting popup's done state.
TUTORIAL_TEXTS = {
    "TUTORIAL_SECONDITEMFOUNDCLOSED_MISCLICK_HEADER": ("Over here!", "Aqui!"),
    "TUTORIAL_SECONDITEMFOUNDCLOSED_MISCLICK_TEXT": ("Touch the magnifying glass to find the last object.",
                                                     "Toque na lupa para achar o último objeto."),
    "TUTORIAL_SECONDITEMFOUNDCLOSED_MISCLICK_BUTTON": ("OK", "OK"),
    "TUTORIAL_CHOOSECOTTAGE_MISCLICK_HEADER": ("The cottage", "O chalé"),
    "TUTORIAL_CHOOSECOTTAGE_MISCLICK_TEXT": ("Choose the cottage first.", "Escolha o chalé primeiro."),
    "TUTORIAL_CHOOSECOTTAGE_MISCLICK_BUTTON": ("OK", "OK"),
    "TUTORIAL_DISPLAYCOTTAGEWAITINGMESSAGE_TIMERCOMPLETE_HEADER": ("Finished!", "Pronto!"),
    "TUTORIAL_DISPLAYCOTTAGEWAITINGMESSAGE_TIMERCOMPLETE_TEXT": ("Touch the cottage to complete it.",
                                                                 "Toque no chalé para concluí-lo."),
}


def tutorial():
    rows = ["<tutorial>"]
    for eid, trigger, commands, en, pt, following in TUTORIAL:
        rows.append("  <event>")
        rows.append(f"    <id>{eid}</id>")
        if trigger:
            rows.append(f"    <trigger><type>{trigger}</type>" +
                        ("<hintType>magnifyingGlass</hintType>" if trigger == "hintUsed" else "") + "</trigger>")
        if commands:
            rows.append(f"    {commands}")
        if following:
            rows.append(f"    <nextEvent>{following}</nextEvent>")
        rows.append("  </event>")
        if en:
            stem = "TUTORIAL_" + eid.upper()
            for suffix, e, p in zip(("_HEADER", "_TEXT", "_BUTTON"), en, pt):
                text(stem + suffix, e, p)
    for key, (e, p) in TUTORIAL_TEXTS.items():
        text(key, e, p)
    write("xml/tutorial.xml", "\n".join(rows + ["</tutorial>", ""]))


def particles():
    table = {}
    for key, (path, _, params) in PARTICLES.items():
        details = dict(BASE_PARTICLE)
        details.update(params)
        details["file"] = path
        table[key] = details
    write("particles/particles.json", json.dumps(table, indent=1, sort_keys=True) + "\n")
    images = {path: {"width": 32, "height": 32, "draw": ops} for path, ops in PARTICLE_IMAGES.values()}
    write("images/particles.json", json.dumps(images, indent=1, sort_keys=True) + "\n")


# The bitmap font of the screens' headers: white glyphs of PT Serif Bold that the text fields
# colour; every character the English and Portuguese texts use.
SCREEN_HEADER_FONT = "art/fonts/ScreenHeader"
SCREEN_HEADER_CHARS = ("".join(chr(c) for c in range(32, 127)) + "".join(chr(c) for c in range(0xA1, 0x100)
                                                                         if c != 0xAD) + "‘’“”…–—")


def fonts():
    table = {SCREEN_HEADER_FONT: {"face": "SCREEN_HEADER", "font": "serif-bold", "size": 64,
                                  "chars": SCREEN_HEADER_CHARS}}
    write("fonts/fonts.json", json.dumps(table, indent=1, sort_keys=True, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    ISO_SHEETS = iso()
    town_ground()
    gray_map()
    chapter_scripts()
    tutorial()
    chapter_pictures()
    share_pictures()
    marquees()
    sales()
    embedded()
    particles()
    fonts()
    config()
    levels()
    expansions()
    items()
    scenes()
    test_scene()
    staffing()
    shares()
    request_texts()
    manifest(sound_table())
    strings()
