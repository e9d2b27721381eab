"""The town's tile catalogue: object descriptions and the sheets that hold their pictures."""

# id, en, pt, subgroups, width, depth, cost, premium, level, appeal, xp, seconds, skip, locked, emoji, sheet
OBJECTS = [
    # Buildings
    ("Windmill", "Windmill", "Moinho de Vento", "building", 2, 2, 400, False, 1, 25, 40, 60, 2, 4, "🌬", "commonAssets"),
    ("bakery", "Bakery", "Padaria", "building", 2, 2, 600, False, 2, 35, 60, 300, 3, 5, "🥐", "commonAssets"),
    # The tutorial's first building: its appeal opens the second scene.
    ("cottage", "Cottage", "Chalé", "building", 2, 2, 300, False, 1, 75, 30, 30, 1, 3, "🏡", "commonAssets"),
    ("library", "Library", "Biblioteca", "building", 3, 3, 2500, False, 5, 80, 250, 1800, 6, 12, "🏛", "commonAssets"),
    ("inn", "Inn", "Estalagem", "building", 3, 2, 1800, False, 4, 60, 180, 900, 5, 9, "🏨", "commonAssets"),
    ("tower", "Wizard Tower", "Torre do Mago", "building,magical", 2, 2, 25, True, 6, 120, 300, 3600, 8, 0, "🗼",
     "commonAssets"),
    ("market", "Market Stall", "Barraca de Feira", "building", 2, 1, 450, False, 3, 30, 45, 120, 2, 4, "🏪",
     "commonAssets"),
    ("chapel", "Chapel", "Capela", "building", 2, 3, 3200, False, 8, 110, 320, 3600, 8, 15, "⛪", "commonAssets"),
    # The object the invitation to connect the social network promises.
    ("mushroomHouse", "Mushroom House", "Casa de Cogumelo", "building", 2, 2, 20, True, 4, 45, 80, 600, 4, 0, "🍄",
     "commonAssets"),
    # Decorations
    ("oakTree", "Oak Tree", "Carvalho", "decoration", 1, 1, 50, False, 1, 3, 5, 0, 0, 1, "🌳", "commonAssets2"),
    ("pineTree", "Pine Tree", "Pinheiro", "decoration", 1, 1, 60, False, 1, 3, 5, 0, 0, 1, "🌲", "commonAssets2"),
    ("flowerBed", "Flower Bed", "Canteiro", "decoration", 1, 1, 80, False, 2, 4, 8, 0, 0, 1, "🌷", "commonAssets2"),
    ("fountain", "Fountain", "Chafariz", "decoration,water", 2, 2, 900, False, 4, 20, 60, 0, 0, 4, "⛲",
     "commonAssets2"),
    ("statue", "Statue", "Estátua", "decoration", 1, 1, 8, True, 3, 15, 40, 0, 0, 0, "🗿", "commonAssets2"),
    ("bench", "Bench", "Banco", "decoration", 1, 1, 120, False, 2, 5, 10, 0, 0, 1, "🪑", "commonAssets2"),
    ("lamp", "Street Lamp", "Poste", "decoration", 1, 1, 150, False, 3, 6, 12, 0, 0, 1, "🏮", "commonAssets2"),
    ("sunflowers", "Sunflowers", "Girassóis", "decoration", 1, 1, 70, False, 1, 3, 6, 0, 0, 1, "🌻", "commonAssets2"),
    # Magical objects
    ("crystalTree", "Crystal Tree", "Árvore de Cristal", "magical", 1, 1, 12, True, 4, 30, 60, 0, 0, 0, "💎",
     "commonAssets"),
    ("rainbowArch", "Rainbow Arch", "Arco-íris", "magical", 2, 1, 20, True, 6, 50, 90, 0, 0, 0, "🌈", "commonAssets"),
    ("fairyRing", "Fairy Ring", "Círculo de Fadas", "magical", 2, 2, 15, True, 5, 40, 70, 0, 0, 0, "🍄", "commonAssets"),
    ("wishingStar", "Wishing Star", "Estrela dos Desejos", "magical", 1, 1, 10, True, 3, 25, 50, 0, 0, 0, "🌟",
     "commonAssets"),
    # Paths
    ("DirtPath", "Dirt Path", "Caminho de Terra", "path", 1, 1, 10, False, 1, 0, 1, 0, 0, 1, None, "commonAssets2"),
    ("StonePath", "Stone Path", "Caminho de Pedra", "path", 1, 1, 25, False, 2, 1, 2, 0, 0, 1, None, "commonAssets2"),
    ("Bridge", "Bridge", "Ponte", "path,interpath", 1, 1, 200, False, 3, 2, 5, 0, 0, 2, "🌉", "commonAssets2"),
    # Flair and scenery
    ("flairPebbles", "Pebbles", "Pedrinhas", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🪨", "staticIsos"),
    ("flairClover", "Clover", "Trevo", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🍀", "staticIsos"),
    ("flairDaisy", "Daisy", "Margarida", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌼", "staticIsos"),
    ("snowPine", "Snowy Pine", "Pinheiro Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌲", "staticIsos"),
    ("snowDrift", "Snow Drift", "Monte de Neve", "generic", 2, 2, 0, False, 0, 0, 0, 0, 0, 0, "⛄", "staticIsos"),
    ("Expansion", "Land", "Terreno", "generic", 7, 7, 0, False, 0, 0, 0, 0, 0, 0, "🚩", "expand"),
    # The snow over land not yet owned (scenery: "generic" first) and the flair scattered on owned land
    ("snowTree1", "Snowy Fir", "Abeto Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌲", "staticIsos"),
    ("snowTree2", "Snowy Spruce", "Espruce Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌲", "staticIsos"),
    ("snowTree3", "Snowy Birch", "Bétula Nevada", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌳", "staticIsos"),
    ("snowTree4", "Snowy Oak", "Carvalho Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌳", "staticIsos"),
    ("snowTree5", "Snowy Cedar", "Cedro Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌲", "staticIsos"),
    ("snowLog", "Snowy Log", "Tronco Nevado", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🪵", "staticIsos"),
    ("snowRock", "Snowy Rock", "Rocha Nevada", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🪨", "staticIsos"),
    ("icicleSmall", "Small Icicle", "Pingente Pequeno", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🧊",
     "staticIsos"),
    ("icicleMedium", "Icicle", "Pingente", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🧊", "staticIsos"),
    ("icicleLarge", "Large Icicle", "Pingente Grande", "generic", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🧊",
     "staticIsos"),
    ("flowerPatch2", "Flower Patch", "Canteiro de Flores", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌸",
     "staticIsos"),
    ("flowerPatch3", "Wild Flowers", "Flores Silvestres", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌺",
     "staticIsos"),
    ("leafPile1", "Leaf Pile", "Monte de Folhas", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🍂", "staticIsos"),
    ("leafPile2", "Fallen Leaves", "Folhas Caídas", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🍁", "staticIsos"),
    ("bushWhite", "White Bush", "Arbusto Branco", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌼", "staticIsos"),
    ("bushPink", "Pink Bush", "Arbusto Rosa", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌷", "staticIsos"),
    ("bushSmall", "Small Bush", "Arbusto Pequeno", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🌿", "staticIsos"),
    ("rockCluster1", "Rocks", "Pedras", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🪨", "staticIsos"),
    ("rockCluster2", "Boulders", "Pedregulhos", "flair", 1, 1, 0, False, 0, 0, 0, 0, 0, 0, "🪨", "staticIsos"),
]

# Beacons take their ids from the staffing landmarks: appeal, footprint and emoji per chapter.
BEACON_EMOJI = ["🫖", "🏰", "🍄", "🕰", "🗼", "🏯", "⛲", "🌱", "🧊", "🔭"]

# Enough of each shop tab to page through: paths over three pages, decorations past a page, magical
# objects past a page, with gold objects above the early levels, rose objects, and build times in
# seconds, minutes and hours.
OBJECTS += [
    ("birdBath", "Bird Bath", "Bebedouro", "decoration", 1, 1, 200, False, 3, 7, 14, 0, 0, 2, "🐦", "commonAssets2"),
    ("mailbox", "Mailbox", "Caixa de Correio", "decoration", 1, 1, 90, False, 2, 4, 8, 0, 0, 1, "📮",
     "commonAssets2"),
    ("gardenGnome", "Garden Gnome", "Gnomo de Jardim", "decoration", 1, 1, 6, True, 2, 10, 20, 0, 0, 0, "🧙",
     "commonAssets2"),
    ("pumpkinCarriage", "Pumpkin to Carriage", "Abóbora em Carruagem", "magical", 2, 2, 30, True, 7, 70, 120, 5400, 9,
     0, "🎃", "commonAssets"),
    ("moonWell", "Moon Well", "Poço da Lua", "magical", 1, 1, 2200, False, 5, 45, 90, 300, 4, 8, "🌙", "commonAssets"),
    ("dragonEgg", "Dragon Egg", "Ovo de Dragão", "magical", 1, 1, 18, True, 5, 35, 70, 0, 0, 0, "🥚", "commonAssets"),
    ("enchantedRose", "Enchanted Rose", "Rosa Encantada", "magical", 1, 1, 1500, False, 4, 28, 50, 59, 1, 6, "🥀",
     "commonAssets"),
]
# Buildings of the smallest and the largest footprint, both timed, at levels that no early pick of the
# shop or the first ten minutes reaches.
OBJECTS += [
    ("woodcutterHut", "Woodcutter's Hut", "Cabana do Lenhador", "building", 1, 1, 700, False, 7, 22, 70, 240, 2, 6,
     "🛖", "commonAssets"),
    ("palace", "Royal Palace", "Palácio Real", "building", 5, 5, 12000, False, 12, 260, 900, 7200, 18, 24, "🏰",
     "commonAssets"),
]
# Paths: (id, en, pt, cost, premium, level, appeal, colour).
SHOP_PATHS = [
    ("CobblePath", "Cobble Path", "Caminho de Paralelepípedo", 30, False, 1, 1, "#8c8c8c"),
    ("BrickPath", "Brick Path", "Caminho de Tijolos", 40, False, 2, 1, "#b5523b"),
    ("SandPath", "Sand Path", "Caminho de Areia", 15, False, 1, 0, "#e0c98f"),
    ("GravelPath", "Gravel Path", "Caminho de Cascalho", 20, False, 1, 0, "#a39e93"),
    ("MossPath", "Moss Path", "Caminho de Musgo", 35, False, 2, 1, "#6b8e4e"),
    ("SlatePath", "Slate Path", "Caminho de Ardósia", 50, False, 3, 1, "#5d6670"),
    ("FlagstonePath", "Flagstone Path", "Caminho de Lajes", 60, False, 3, 2, "#a08c6e"),
    ("PebblePath", "Pebble Path", "Caminho de Seixos", 25, False, 2, 0, "#bdb6a8"),
    ("ClayPath", "Clay Path", "Caminho de Barro", 20, False, 1, 0, "#b97a4f"),
    ("MarblePath", "Marble Path", "Caminho de Mármore", 2, True, 3, 3, "#e8e4dc"),
    ("GoldenPath", "Golden Path", "Caminho Dourado", 3, True, 4, 4, "#e2b53e"),
    ("LeafPath", "Leaf Path", "Caminho de Folhas", 30, False, 4, 1, "#9c7a3c"),
    ("RiverStonePath", "River Stone Path", "Caminho de Pedras do Rio", 70, False, 5, 2, "#7d8a96"),
    ("ShellPath", "Shell Path", "Caminho de Conchas", 80, False, 6, 2, "#f2e2d0"),
    ("StarPath", "Star Path", "Caminho Estrelado", 4, True, 6, 5, "#5b4b8a"),
]
OBJECTS += [(oid, en, pt, "path", 1, 1, cost, premium, level, appeal, max(1, appeal), 0, 0, 1 + level // 3, None,
             "commonAssets2") for oid, en, pt, cost, premium, level, appeal, _ in SHOP_PATHS]
PATH_COLOURS = {oid: colour for oid, _, _, _, _, _, _, colour in SHOP_PATHS}
