#!/usr/bin/env python3
"""Writes the game's menu and level scenes (Game/Scenes/*.json) from a few shared pieces:
the first scene with the long-lived managers, the start page, the level list and the levels
with their heads-up display, panels and on-screen controls.

Run from the repository root: python3 tools/gen_scenes.py
Standard library only; the output is deterministic. Scene files are data, so they can also
be edited by hand, but a rerun of this script overwrites the files it writes.
"""
import json
from pathlib import Path

OUT = Path("Game/Scenes")
LEVELS = ["L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"]
# Each level has a music playlist; levels made by hand join LEVELS when they are finishable.
MUSIC = ["Sounds/music_level1.ogg", "Sounds/music_level2.ogg", "Sounds/music_level3.ogg"]

# Palette
SKY = "#a8d8ea"
DUSK = "#2b2d42"
EARTH = "#8d6e63"
GRASS = "#6ab04c"
ICE = "#9fd8ee"
SPIKE = "#4a4e69"
PANEL = "#1b1b2fdd"
BUTTON = "#ef476f"
BUTTON2 = "#118ab2"
BUTTON3 = "#06d6a0"
GOLD = "#ffd166"
WHITE = "#ffffff"
GREY = "#8d99ae"


# --- UI pieces ---------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color=WHITE, sprite="shape:rounded", raycast=True):
    return {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}


def text(value, size=48, color=WHITE, align="Center", bold=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "bold": bold}


def label(name, key, pos, size, font=48, color=WHITE, anchor=(0.5, 0.5), bold=False, localized=True, align="Center"):
    comps = [rect(pos, size, anchor), text(key, font, color, align, bold)]
    if localized:
        comps.append({"type": "LocalizedTextUI"})
    return {"name": name, "components": comps}


def call(method, component="UIButtonsController", target="#canvas", arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, key, method, pos, size=(420, 120), color=BUTTON, anchor=(0.5, 0.5), font=52, extra=None,
           localized=True, component="UIButtonsController", target="#canvas", tag=None):
    obj = {"name": name,
           "components": [rect(pos, size, anchor), image(color),
                          {"type": "Button", "onClick": [call(method, component, target)]}],
           "children": []}
    if key:
        obj["children"].append(label(name + " Label", key, (0, 0), size, font, localized=localized, bold=True))
    if extra:
        obj["children"] += extra
    if tag:
        obj["tag"] = tag
    return obj


def toggle(name, key, method, face_id, pos, anchor=(0.5, 0.5)):
    """A settings toggle: a label and a face image that shows the stored state."""
    face = {"name": name + " Face", "id": face_id,
            "components": [rect((150, 0), (70, 70)), image(WHITE, "Sprites/toggle_on.png", False)]}
    b = button(name, None, method, pos, (420, 110), BUTTON2, anchor)
    b["children"] = [label(name + " Label", key, (-50, 0), (300, 100), 44, bold=True), face]
    return b


def panel(name, tag, title_key, buttons, color=PANEL):
    return {"name": name, "tag": tag,
            "components": [stretch(), image(color, "shape:rect")],
            "children": [label(name + " Title", title_key, (0, 300), (1200, 140), 96, bold=True)] + buttons}


def settings_faces():
    return {"soundOnSprite": "Sprites/toggle_on.png", "soundOffSprite": "Sprites/toggle_off.png",
            "musicOnSprite": "Sprites/toggle_on.png", "musicOffSprite": "Sprites/toggle_off.png",
            "vibrationOnSprite": "Sprites/toggle_on.png", "vibrationOffSprite": "Sprites/toggle_off.png",
            "soundButtonImage": "#soundFace", "musicButtonImage": "#musicFace",
            "vibrationButtonImage": "#vibrationFace"}


def settings_toggles(y0, x=0, step=-130):
    return [toggle("SoundButton", "sound", "OnSoundButton", "soundFace", (x, y0)),
            toggle("MusicButton", "music", "OnMusicButton", "musicFace", (x, y0 + step)),
            toggle("VibrationButton", "vibration", "OnVibrationButton", "vibrationFace", (x, y0 + 2 * step))]


def canvas(children, extra_components=(), click=True, faces=True):
    ui = {"type": "UIButtonsController"}
    if click:
        ui["audioClip"] = "Sounds/click.wav"
    if faces:
        ui.update(settings_faces())
    return {"name": "Canvas", "id": "canvas", "tag": "Canvas",
            "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}, ui] + list(extra_components),
            "children": children}


def camera(x=0, y=0, size=5.5, color=SKY, follow=None):
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [x, y, -10],
           "components": [{"type": "Camera", "orthographicSize": size, "backgroundColor": color}]}
    if follow:
        left, right, bottom, top = follow
        cam["components"].append({"type": "CameraController", "offset": [0, 1.5, 0], "smoothSpeed": 0.12})
        # The limits bound the camera's centre: keep the view inside the level's walls.
        half_width = size * 16 / 9
        cam["children"] = [{"name": "LeftLimit", "position": [left + half_width - x, 0]},
                           {"name": "RightLimit", "position": [max(right - half_width, left + half_width) - x, 0]},
                           {"name": "TopLimit", "position": [0, max(top - size, bottom + size) - y]},
                           {"name": "BottomLimit", "position": [0, bottom + size - y]}]
    return cam


def scene(objects):
    return {"objects": objects}


def write(name, data):
    path = OUT / (name + ".json")
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


# --- the first scene ---------------------------------------------------------------------

def boot():
    playlists = [
        {"sceneName": "StartPage", "musicClips": ["Sounds/music_menu.ogg"]},
        {"sceneName": "LevelSelect", "musicClips": ["Sounds/music_menu.ogg"]},
        {"sceneName": "SampleScene", "musicClips": ["Sounds/music_level1.ogg", "Sounds/music_level2.ogg"]},
        {"sceneName": "L1", "musicClips": ["Sounds/music_level1.ogg"]},
        {"sceneName": "L2", "musicClips": ["Sounds/music_level2.ogg"]},
        {"sceneName": "L3", "musicClips": ["Sounds/music_level3.ogg"]},
        {"sceneName": "L4", "musicClips": ["Sounds/music_level1.ogg", "Sounds/music_level3.ogg"]},
    ]
    known = {p["sceneName"] for p in playlists}
    for i, name in enumerate(LEVELS):
        for scene_name in (name, name + "Plus", name + "Back"):
            if scene_name not in known:
                playlists.append({"sceneName": scene_name, "musicClips": [MUSIC[i % len(MUSIC)]]})
    loading = {"name": "LoadingScreen", "id": "loadingScreen",
               "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 100}],
               "children": [
                   {"name": "Shade", "components": [stretch(), image(DUSK, "shape:rect")]},
                   {"name": "LoadingText", "id": "loadingText",
                    "components": [rect((0, 80), (900, 140)), text("Loading", 84, bold=True),
                                   {"type": "LoadingTextAnimation", "loadingText": "#loadingText"}]},
                   {"name": "ProgressBar", "id": "progressBar",
                    "components": [rect((0, -80), (900, 44)), image("#ffffff33", "shape:rounded", False),
                                   {"type": "Slider", "fillRect": "#progressFill"}],
                    "children": [{"name": "Fill", "id": "progressFill",
                                  "components": [rect((0, 0), (900, 44), (0, 0.5), (0, 0.5), (0, 0.5)),
                                                 image(GOLD, "shape:rounded", False)]}]}]}
    objects = [
        camera(color=DUSK),
        {"name": "SoundManager", "components": [{"type": "SoundManager", "audioSourceTemplate": "#sfxSource"}],
         "children": [{"name": "SfxSource", "id": "sfxSource", "active": False, "components": [{"type": "AudioSource"}]}]},
        {"name": "MusicManager", "components": [{"type": "MusicManager", "sceneMusicList": playlists,
                                                 "crossfadeDuration": 2}]},
        {"name": "HeartManager", "tag": "HeartManager", "components": [{"type": "HeartManager"}]},
        {"name": "LoaderController", "tag": "LoaderController",
         "components": [{"type": "LoaderController", "loadingScreen": "#loadingScreen", "progressBar": "#progressBar"}],
         "children": [loading]},
        {"name": "Levels", "tag": "Levels", "components": [{"type": "Levels", "scenes": LEVELS}]},
        {"name": "LanguageManager", "components": [{"type": "LanguageManager"}]},
        {"name": "IARManager", "components": [{"type": "IARManager"}]},
        {"name": "Splash", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
         "children": [{"name": "Title", "components": [rect((0, 0), (1400, 300)),
                                                      text("fakeout", 180, GOLD, bold=True)]}]},
    ]
    return scene(objects)


# --- menus -------------------------------------------------------------------------------

def start_page():
    children = [
        {"name": "Background", "components": [stretch(), image("#264653", "shape:rect", False)]},
        {"name": "Title", "components": [rect((0, 330), (1400, 240)), text("fakeout", 200, GOLD, bold=True)]},
        label("Tagline", "tapToStart", (0, 190), (1400, 80), 44, "#ffffffcc"),
        button("PlayButton", "play", "OnPlayButton", (0, 40), (520, 150), BUTTON, font=72),
        button("ExampleButton", "example", "OnExampleLevelButton", (0, -120), (520, 110), BUTTON2),
        button("LanguageButton", "language", "OnLanguagePanelOpenButton", (0, -250), (520, 110), BUTTON2),
        button("RateButton", "rate", "OpenPlayStorePage", (0, -380), (520, 110), GREY),
        button("ResetButton", "reset", "OnResetPanelOpenButton", (-140, 80), (240, 90), GREY, (1, 0), font=40),
        button("QuitButton", "quit", "OnExitButton", (140, 80), (240, 90), GREY, (0, 0), font=40),
    ]
    children += [dict(t, components=[rect(t["components"][0]["anchoredPosition"], (420, 110), (1, 0.5))]
                      + t["components"][1:]) for t in settings_toggles(130, -260)]
    reset = panel("ResetPanel", "ResetPanel", "resetConfirm", [
        button("ResetYes", "yes", "OnResetButton", (-240, -80), (360, 120), BUTTON),
        button("ResetNo", "no", "OnResetPanelCloseButton", (240, -80), (360, 120), BUTTON3)])
    languages = [("English", "en"), ("Türkçe", "tr"), ("Deutsch", "de"), ("Français", "fr"), ("Español", "es"),
                 ("Português", "pt"), ("Русский", "ru"), ("中文", "zh"), ("日本語", "ja"), ("العربية", "ar")]
    lang_buttons = []
    for i, (title, code) in enumerate(languages):
        x = -300 if i % 2 == 0 else 300
        y = 160 - (i // 2) * 120
        b = button("Language_" + code, title, "OnLanguageButton", (x, y), (520, 100), WHITE, font=44,
                   localized=False, component="LanguageButton", target="#lang_" + code)
        b["id"] = "lang_" + code
        b["components"].append({"type": "LanguageButton", "lang": code})
        b["children"][0]["components"][1]["color"] = DUSK
        lang_buttons.append(b)
    language = panel("LanguagePanel", "LanguagePanel", "selectLanguage",
                     lang_buttons + [button("LanguageClose", "back", "OnLanguagePanelCloseButton", (0, -470),
                                            (360, 100), GREY)])
    children += [reset, language]
    children.append({"name": "LanguageCode", "components": [rect((-100, -60), (160, 80), (1, 1)),
                                                           text("en", 40, "#ffffffaa"), {"type": "LanguageButtonText"}]})
    return scene([camera(color="#264653"), canvas(children)])


def level_select():
    template = {"name": "LevelButtonTemplate", "id": "levelButtonTemplate", "active": False,
                "components": [rect((0, 0), (560, 170), (0.5, 1), (0.5, 1), (0.5, 1)), image(WHITE),
                               {"type": "Button", "onClick": [call("OnLevelOpen", "LevelButton", "#levelButtonTemplate")]},
                               {"type": "LevelButton", "audioClip": "Sounds/click.wav"}],
                "children": [
                    {"name": "LevelText", "components": [rect((-120, 0), (260, 150)), text("001", 84, DUSK, bold=True)]},
                    {"name": "StarText", "components": [rect((150, 0), (260, 150)), text("", 64, DUSK)]}]}
    view = {"name": "ScrollView", "id": "scrollView",
            "components": [rect((0, -60), (700, 760)), image("#ffffff18", "shape:rounded"),
                           {"type": "ScrollRect", "content": "#content", "viewport": "#scrollView"}],
            "children": [{"name": "Content", "id": "content",
                          "components": [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1))]}]}
    children = [
        {"name": "Background", "components": [stretch(), image("#264653", "shape:rect", False)]},
        label("Title", "levels", (0, 420), (1200, 140), 96, GOLD, bold=True),
        view, template,
        {"name": "LevelBuilder", "components": [{"type": "LevelCreated", "levelButtonTemplate": "#levelButtonTemplate",
                                                "contentParent": "#content", "scrollRectTransform": "#scrollView",
                                                "scrollRect": "#scrollView"}]},
        button("BackButton", "back", "OnBackStartPageButton", (180, -90), (300, 110), GREY, (0, 1)),
    ]
    return scene([camera(color="#264653"), canvas(children, faces=False)])


# --- levels ------------------------------------------------------------------------------

def block(name, x, y, w, h, color=EARTH, tag="Ground", trigger=False, order=0, sprite="shape:rect", extra=()):
    return {"name": name, "tag": tag, "layer": "Ground" if tag in ("Ground", "IceGround") else "Default",
            "position": [x, y],
            "components": [{"type": "BoxCollider2D", "size": [w, h], "isTrigger": trigger},
                           {"type": "SpriteRenderer", "sprite": sprite, "color": color, "size": [w, h],
                            "sortingOrder": order}] + list(extra)}


def ground(name, x0, x1, top=0, depth=6, tag="Ground", color=EARTH):
    g = block(name, (x0 + x1) / 2, top - depth / 2, x1 - x0, depth, ICE if tag == "IceGround" else color, tag)
    if tag == "Ground":
        g["children"] = [{"name": "Grass", "position": [0, depth / 2 - 0.1],
                          "components": [{"type": "SpriteRenderer", "sprite": "shape:rect", "color": GRASS,
                                          "size": [x1 - x0, 0.2], "sortingOrder": 1}]}]
    return g


def spikes(name, x, y, count, delayed=False):
    w = 0.6 * count
    teeth = [{"name": "Tooth%d" % i, "position": [-w / 2 + 0.3 + 0.6 * i, 0],
              "components": [{"type": "SpriteRenderer", "sprite": "shape:triangle", "color": SPIKE,
                              "size": [0.6, 0.6], "sortingOrder": 3}]} for i in range(count)]
    kill = {"type": "DamagedObjects"}
    if delayed:
        kill.update({"delayedDamage": True, "damagedTimeSound": "Sounds/tick.wav"})
    return {"name": name, "tag": "StaticSpike", "position": [x, y + 0.3],
            "components": [{"type": "BoxCollider2D", "size": [w - 0.1, 0.5], "isTrigger": True}, kill],
            "children": teeth}


def coin(name, x, y, number=None):
    o = {"template": "Templates/Coin.json", "name": name, "position": [x, y]}
    if number is not None:
        o["components"] = [{"type": "Coin", "numberActive": True, "number": number}]
    return o


def door(x, y, interactive=True, name="Door"):
    return {"name": name, "tag": "Door", "position": [x, y + 1.1],
            "components": [{"type": "BoxCollider2D", "size": [1.2, 2.2], "isTrigger": True},
                           {"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#6d4c41",
                            "size": [1.4, 2.2], "sortingOrder": 1},
                           {"type": "Animator", "controller": "Animations/Door.json"},
                           {"type": "DoorController", "iteractableActive": interactive,
                            "audioClip": "Sounds/door.wav", "winAudioClip": "Sounds/win.wav"}],
            "children": [{"name": "Leaf", "position": [0, -0.05],
                          "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#ffb703",
                                          "size": [1.1, 1.95], "sortingOrder": 2}]},
                         {"name": "Knob", "position": [0.35, 0],
                          "components": [{"type": "SpriteRenderer", "sprite": "shape:circle", "color": DUSK,
                                          "size": [0.18, 0.18], "sortingOrder": 3}]}]}


def hint(key, x, y):
    return {"name": "Hint", "position": [x, y],
            "components": [{"type": "TextMesh", "text": key, "fontSize": 5, "color": "#2b2d42cc"},
                           {"type": "LocalizedText"}]}


def control(name, pos, anchor, size, down, up, icon, rotation=0, tag=None, color="#ffffff55"):
    o = {"name": name,
         "components": [rect(pos, size, anchor), image(color, "shape:circle"),
                        {"type": "EventTrigger", "onPointerDown": [call(down, "CanvasInputController")],
                         "onPointerUp": [call(up, "CanvasInputController")]}],
         "children": [{"name": name + " Icon", "rotation": rotation,
                       "components": [rect((0, 0), (size[0] * 0.45, size[1] * 0.45)),
                                      image("#ffffffcc", icon, False)]}]}
    if tag:
        o["tag"] = tag
    return o


def hud(trick_both_arrows=False):
    coins = {"name": "CoinImages", "tag": "CoinImages", "components": [rect((60, -60), (300, 90), (0, 1), (0, 1), (0, 1))],
             "children": [{"name": "Slot%d" % i, "components": [rect((45 + 95 * i, -45), (80, 80), (0, 1)),
                                                              image("#ffffff55", "shape:circle", False)]}
                          for i in range(3)]}
    lives = {"name": "Lives", "components": [rect((-60, -60), (220, 90), (1, 1), (1, 1), (1, 1)),
                                             {"type": "HeartUI", "healthText": "#livesText"}],
             "children": [{"name": "Heart", "components": [rect((-170, -45), (70, 70), (1, 1)),
                                                          image(BUTTON, "shape:circle", False)]},
                          {"name": "LivesText", "id": "livesText", "components": [rect((-70, -45), (120, 90), (1, 1)),
                                                              text("∞", 72, WHITE, bold=True)]}]}
    number = {"name": "LevelNumber", "components": [rect((0, -60), (300, 90), (0.5, 1)),
                                                     text("000", 64, WHITE, bold=True), {"type": "LevelNumber"}]}
    pause = button("PauseButton", None, "OnPausedPanelButton", (-330, -60), (100, 100), "#00000055", (1, 1))
    pause["children"] = [{"name": "PauseIcon", "components": [rect((0, 0), (60, 60)),
                                                             image(WHITE, "Sprites/pause.png", False)]}]
    controls = [
        control("LeftButton", (150, 160), (0, 0), (200, 200), "OnUILeftDown", "OnUILeftUp", "shape:triangle", 90),
        control("RightButton", (400, 160), (0, 0), (200, 200), "OnUIRightDown", "OnUIRightUp", "shape:triangle", -90),
        control("JumpButton", (-160, 160), (1, 0), (220, 220), "OnUIJumpDown", "OnUIJumpUp", "shape:triangle", 0,
                tag="JumpButton"),
    ]
    interact = {"name": "InteractButton", "tag": "InteractButton",
                "components": [rect((-420, 160), (200, 200), (1, 0)), {"type": "InteractButton", "button": "#interactFace"}],
                "children": [control("InteractFace", (0, 0), (0.5, 0.5), (200, 200), "OnUIInteractDown",
                                     "OnUIInteractUp", "Sprites/interact.png", color="#ffd166aa")]}
    interact["children"][0]["id"] = "interactFace"
    game_panel = {"name": "GamePanel", "tag": "GamePanel", "components": [stretch()],
                  "children": [coins, lives, number, pause] + controls + [interact]}
    paused = panel("PausedPanel", "PausedPanel", "paused", [
        button("ResumeButton", "resume", "OnGamePanelButton", (-300, 120), (460, 120), BUTTON3),
        button("RestartButton", "restart", "OnRestartButton", (-300, -20), (460, 120), BUTTON),
        button("HomeButton", "home", "OnBackStartPageButton", (-300, -160), (460, 120), GREY)]
        + settings_toggles(120, 300, -140))
    dead = panel("DeadPanel", "DeadPanel", "youDied", [
        button("DeadRestartButton", "tryAgain", "OnRestartButton", (0, 0), (520, 140), BUTTON, font=64),
        button("DeadHomeButton", "home", "OnBackStartPageButton", (0, -170), (400, 110), GREY)], "#3d0814dd")
    next_panel = panel("NextLevelPanel", "NextLevelPanel", "levelComplete", [
        button("NextLevelButton", "nextLevel", "OnNextLevelButton", (0, 0), (560, 150), BUTTON3, font=64),
        button("NextHomeButton", "home", "OnBackStartPageButton", (0, -180), (400, 110), GREY)], "#0b3d2edd")
    return canvas([game_panel, paused, dead, next_panel],
                  [{"type": "CanvasInputController", "rightLeftJump": trick_both_arrows}])


def backdrop(left, right):
    """Soft hills and clouds behind the level, spaced evenly so every level gets its own."""
    children = []
    x, i = left - 4, 0
    while x < right + 6:
        w = 14 + (i * 7) % 8
        children.append({"name": "Hill%d" % i, "position": [x, -3.5],
                         "components": [{"type": "SpriteRenderer", "sprite": "shape:circle",
                                         "color": "#8fd3b0" if i % 2 else "#9ad9b8", "size": [w, w * 0.7],
                                         "sortingOrder": -30}]})
        cloud = {"name": "Cloud%d" % i, "position": [x + 3, 4.8 + (i % 3) * 0.7],
                 "components": [{"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#ffffffe6",
                                 "size": [2.6 + (i % 2), 0.9], "sortingOrder": -25}],
                 "children": [{"name": "Puff", "position": [-0.3, 0.35],
                               "components": [{"type": "SpriteRenderer", "sprite": "shape:circle",
                                               "color": "#ffffffe6", "size": [1.2, 1.0], "sortingOrder": -25}]}]}
        children.append(cloud)
        x += w * 0.8
        i += 1
    return {"name": "Backdrop", "children": children}


def level(objects, bounds, player_at, player_components=(), both_arrows=False, sky=SKY):
    left, right, bottom, top = bounds
    base = [
        backdrop(left, right),
        camera(player_at[0], player_at[1] + 2, 5.5, sky, follow=bounds),
        {"name": "SoundManager", "components": [{"type": "SoundManager", "audioSourceTemplate": "#sfxSource"}],
         "children": [{"name": "SfxSource", "id": "sfxSource", "active": False, "components": [{"type": "AudioSource"}]}]},
        {"name": "HeartManager", "tag": "HeartManager", "components": [{"type": "HeartManager"}]},
        {"name": "CoinManager", "tag": "CoinManager", "components": [{"type": "CoinManager"}]},
        {"name": "DeadObject", "tag": "DeadObject", "components": [{"type": "DamagedObjects"}]},
        {"name": "Effects", "children": [{"name": "DeathBurst", "tag": "PlayerEffect",
                                          "components": [{"type": "SpriteRenderer", "sprite": "shape:circle",
                                                          "color": "#ef476fcc", "size": [1.4, 1.4],
                                                          "sortingOrder": 20}]}]},
        block("WallLeft", left - 0.5, (bottom + top) / 2, 1, top - bottom + 12, "#6d4c41", "Untagged", order=2),
        block("WallRight", right + 0.5, (bottom + top) / 2, 1, top - bottom + 12, "#6d4c41", "Untagged", order=2),
    ]
    player = {"template": "Templates/Player.json", "name": "Player", "position": [player_at[0], player_at[1] + 0.5]}
    if player_components:
        player["components"] = list(player_components)
    return scene(base + objects + [player, hud(both_arrows)])


def level1():
    # Walk, jump a spiked gap, take three coins, knock on the real door.
    return level([
        ground("Start", -6, 6),
        spikes("GapSpikes", 7, -3, 3),
        block("GapFloor", 7, -4.5, 2, 3, SPIKE, "Untagged"),
        ground("Middle", 8, 18),
        ground("Step", 18, 22, 1.0),
        ground("End", 22, 30),
        coin("Coin1", 3, 1), coin("Coin2", 7, 2.2), coin("Coin3", 20, 2.2),
        hint("hintJump", 0, 3.2), hint("hintDoor", 24, 3.2),
        door(27.5, 0),
    ], (-6, 30, -3, 10), (-3, 0))


def level2():
    # Ice to slide on, a ticking block that kills late, and a door that opens by walking in.
    return level([
        ground("Start", -6, 5),
        ground("Ice", 5, 15, 0, tag="IceGround"),
        spikes("EndOfIce", 15.5, -3, 2),
        block("Pit", 15.5, -4.5, 1.2, 3, SPIKE, "Untagged"),
        ground("Landing", 16.2, 26),
        {"name": "TickingBlock", "tag": "StaticSpike", "position": [19.5, 3.4],
         "components": [{"type": "BoxCollider2D", "size": [0.9, 0.9]},
                        {"type": "DamagedObjects", "delayedDamage": True, "damagedTimeSound": "Sounds/tick.wav"},
                        {"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#e76f51", "size": [0.9, 0.9],
                         "sortingOrder": 5}]},
        coin("Coin1", 8, 1.2), coin("Coin2", 12, 2.2), coin("Coin3", 19, 1),
        hint("hintFake", 1, 3.2),
        door(24.5, 0, interactive=False),
    ], (-6, 26, -3, 10), (-3, 0))


def level3():
    # A box to push under a high ledge, and a watch zone that kills whoever moves inside it.
    return level([
        ground("Start", -6, 12),
        ground("Ledge", 12, 16, 2.2),
        ground("Top", 16, 30, 2.2),
        {"name": "Crate", "tag": "Box", "position": [6, 0.5],
         "components": [{"type": "Rigidbody2D", "freezeRotation": True, "mass": 1},
                        {"type": "BoxCollider2D", "size": [1, 1], "friction": 0.4},
                        {"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#c08a4f", "size": [1, 1],
                         "sortingOrder": 5}]},
        {"name": "WatchZone", "position": [23, 6.5],
         "components": [{"type": "BoxCollider2D", "size": [3, 2.6], "isTrigger": True}, {"type": "CameraDead"},
                        {"type": "SpriteRenderer", "sprite": "shape:rect", "color": "#ffd16640", "size": [3, 2.6],
                         "sortingOrder": -1}]},
        coin("Coin1", 4, 1), coin("Coin2", 14, 3.6), coin("Coin3", 19, 3.4),
        hint("hintDontMove", 23, 8.6), hint("hintWalk", 0, 3.2),
        door(28, 2.2),
    ], (-6, 30, -3, 12), (-3, 0))


def level4():
    # The character runs by itself on this level: the only thing left to do is to jump.
    return level([
        ground("Start", -6, 8),
        spikes("Spikes1", 9, -3, 3),
        block("Pit1", 9, -4.5, 2, 3, SPIKE, "Untagged"),
        ground("Middle", 10, 20),
        spikes("Spikes2", 21, -3, 3),
        block("Pit2", 21, -4.5, 2, 3, SPIKE, "Untagged"),
        ground("End", 22, 32),
        coin("Coin1", 5, 1), coin("Coin2", 15, 1), coin("Coin3", 21, 2.2),
        hint("hintJump", 0, 3.2),
        door(29.5, 0, interactive=False),
    ], (-6, 32, -3, 10), (-3, 0), [{"type": "PlayerMovementController", "noIdleRun": True}])


def sample_scene():
    """The example level keeps its own geometry; it gets the same HUD, panels and on-screen
    controls as every level."""
    path = OUT / "SampleScene.json"
    data = json.loads(path.read_text(encoding="utf-8"))
    data["objects"] = [o for o in data["objects"] if o.get("name") != "Canvas"] + [hud()]
    if not any(o.get("tag") == "CoinManager" for o in data["objects"]):
        data["objects"].insert(0, {"name": "CoinManager", "tag": "CoinManager", "components": [{"type": "CoinManager"}]})
    return data


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("SampleScene", sample_scene())
    write("Boot", boot())
    write("StartPage", start_page())
    write("LevelSelect", level_select())
    for name, make in zip(LEVELS, [level1, level2, level3, level4]):
        write(name, make())


if __name__ == "__main__":
    main()
