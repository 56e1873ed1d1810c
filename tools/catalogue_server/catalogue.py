"""The made-up games of the local catalogue and the feed built from them."""

from xml.sax.saxutils import escape

# Category element names, in the order of the game's category menu.
CATEGORIES = ("Escape_Game", "Dress_up_Game", "Kissing_Game", "Hidden_Objects")

# (id, category, title, motif, background colour, motif colour). Our own
# invented titles. Kissing_Game has exactly three entries, Hidden_Objects
# exactly ten, so both short-list cases of the panel are covered.
GAMES = (
    (101, "Escape_Game", "Lantern Cellar Escape", "key", (0x3B, 0x5B, 0x8C), (0xF6, 0xC8, 0x5F)),
    (102, "Escape_Game", "Clockmaker's Attic", "ring", (0x8C, 0x4A, 0x2F), (0xF3, 0xE3, 0xC3)),
    (103, "Escape_Game", "Greenhouse Lockdown", "keyhole", (0x2E, 0x7D, 0x5B), (0xE8, 0xF5, 0xD0)),
    (104, "Escape_Game", "Lighthouse Keeper's Room", "triangle", (0x1F, 0x4E, 0x79), (0xF9, 0xE0, 0x76)),
    (105, "Escape_Game", "Submarine Hatch", "circle", (0x24, 0x6A, 0x73), (0xF2, 0x9E, 0x4C)),
    (106, "Escape_Game", "Library After Midnight", "moon", (0x2B, 0x2D, 0x5C), (0xF5, 0xE6, 0xA8)),
    (107, "Escape_Game", "Tea House Riddle", "diamond", (0x6B, 0x8E, 0x4E), (0xFA, 0xF0, 0xD7)),
    (108, "Escape_Game", "Snowbound Cabin", "star", (0x5D, 0x7E, 0xA6), (0xFF, 0xFF, 0xFF)),
    (109, "Escape_Game", "Observatory Dome", "moon", (0x14, 0x21, 0x3D), (0xFC, 0xA3, 0x11)),
    (110, "Escape_Game", "Toy Workshop Escape", "door", (0xC0, 0x5A, 0x3C), (0xFF, 0xE8, 0xB5)),
    (111, "Escape_Game", "Train Car Nine", "door", (0x4A, 0x3F, 0x6B), (0xE9, 0xC4, 0x6A)),
    (112, "Escape_Game", "Beekeeper's Shed", "diamond", (0xD9, 0x8E, 0x04), (0x3A, 0x2A, 0x10)),
    (113, "Escape_Game", "Paper Lantern Maze", "keyhole", (0xB2, 0x3A, 0x48), (0xFF, 0xD6, 0xA5)),
    (114, "Escape_Game", "Windmill Loft", "key", (0x7A, 0x9E, 0x7E), (0x2F, 0x3E, 0x46)),
    (201, "Dress_up_Game", "Autumn Market Outfits", "dress", (0xC8, 0x6B, 0x3C), (0xFF, 0xF1, 0xD6)),
    (202, "Dress_up_Game", "Seaside Parade Style", "star", (0x2A, 0x9D, 0x8F), (0xFF, 0xF3, 0xB0)),
    (203, "Dress_up_Game", "Winter Ball Wardrobe", "dress", (0x5E, 0x54, 0x8E), (0xE0, 0xE7, 0xFF)),
    (204, "Dress_up_Game", "Garden Party Hats", "hat", (0x7F, 0xB0, 0x69), (0xFF, 0xE1, 0xE8)),
    (205, "Dress_up_Game", "Space Cadet Uniforms", "star", (0x1B, 0x26, 0x3B), (0x9E, 0xE4, 0xFF)),
    (206, "Dress_up_Game", "Rainy Day Raincoats", "circle", (0x45, 0x7B, 0x9D), (0xFF, 0xD1, 0x66)),
    (207, "Dress_up_Game", "Kite Festival Costumes", "diamond", (0xE7, 0x6F, 0x51), (0xF4, 0xF1, 0xDE)),
    (208, "Dress_up_Game", "Corner Cafe Looks", "hat", (0x6D, 0x4C, 0x41), (0xF1, 0xDC, 0xC9)),
    (209, "Dress_up_Game", "Mountain Hiker Gear", "triangle", (0x3D, 0x5A, 0x40), (0xF7, 0xF7, 0xF2)),
    (210, "Dress_up_Game", "Carnival Mask Studio", "ring", (0x9B, 0x2C, 0x6E), (0xFF, 0xD2, 0x3F)),
    (211, "Dress_up_Game", "Ballet Recital Dress", "dress", (0xE0, 0x9F, 0xB2), (0x5B, 0x2A, 0x45)),
    (301, "Kissing_Game", "Moonlit Gondola", "heart", (0x2C, 0x3E, 0x70), (0xFF, 0x6F, 0x91)),
    (302, "Kissing_Game", "Picnic Under the Oak", "heart", (0x8F, 0xB3, 0x6A), (0xE6, 0x39, 0x46)),
    (303, "Kissing_Game", "Ferris Wheel Sunset", "heart", (0xF2, 0x8C, 0x38), (0xFF, 0xF0, 0xF3)),
    (401, "Hidden_Objects", "Cluttered Curio Shop", "lens", (0x6A, 0x4C, 0x93), (0xF9, 0xE7, 0x9F)),
    (402, "Hidden_Objects", "Galley of the Gull", "lens", (0x1D, 0x59, 0x7A), (0xF4, 0xD3, 0x5E)),
    (403, "Hidden_Objects", "Grandma's Pantry", "circle", (0xB5, 0x65, 0x3B), (0xFA, 0xEB, 0xD7)),
    (404, "Hidden_Objects", "Museum Storeroom", "keyhole", (0x4F, 0x51, 0x5A), (0xE9, 0xD8, 0xA6)),
    (405, "Hidden_Objects", "Harbour Market Stalls", "star", (0x00, 0x7F, 0x86), (0xFF, 0xC8, 0x57)),
    (406, "Hidden_Objects", "Castle Kitchen Hunt", "lens", (0x8E, 0x3B, 0x2E), (0xF2, 0xE2, 0xBA)),
    (407, "Hidden_Objects", "Botanist's Desk", "diamond", (0x4C, 0x8C, 0x4A), (0xFF, 0xF6, 0xDA)),
    (408, "Hidden_Objects", "Circus Wagon Clutter", "triangle", (0xC4, 0x2E, 0x2E), (0xFF, 0xE3, 0x8C)),
    (409, "Hidden_Objects", "Old Post Office", "ring", (0x5C, 0x6B, 0x73), (0xFF, 0xB4, 0x7A)),
    (410, "Hidden_Objects", "Rooftop Garden Finds", "lens", (0x3E, 0x86, 0x5E), (0xFF, 0xF8, 0xE7)),
)


def game_by_id(game_id):
    for game in GAMES:
        if game[0] == game_id:
            return game
    return None


def feed_xml(base_url):
    """The feed document: four category elements of `data` entries."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<games>"]
    for category in CATEGORIES:
        lines.append("  <%s>" % category)
        for game_id, cat, title, _motif, _bg, _fg in GAMES:
            if cat != category:
                continue
            lines.append("    <data>")
            lines.append("      <game_name>%s</game_name>" % escape(title))
            lines.append("      <icon>%s/icons/%d.png</icon>" % (escape(base_url), game_id))
            lines.append("      <goole_play_link>%s/store/%d.html</goole_play_link>" % (escape(base_url), game_id))
            lines.append("      <id>%d</id>" % game_id)
            lines.append("    </data>")
        lines.append("  </%s>" % category)
    lines.append("</games>")
    return "\n".join(lines) + "\n"
