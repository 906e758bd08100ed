/*
 * Plays the game on a fixed clock of 60 frames a second, turning presses, drags, waits and key
 * events into engine input and reading the result back as JSON, a screenshot or a control's
 * position. The constructor fills one scene in either of two modes: the whole app, or a bare board
 * on which Load then starts a level. Input calls post an event and then tick the scene, so the
 * game has had a frame to react when they return. Down, MoveTo and Drag take world positions,
 * TapScreen takes output pixels, and scripts also use a 1080 x 1920 reference screen. Engine
 * services are looked up through the scene in use, so code that touches them first opens a
 * Scene::Use. RunScript maps text commands onto these same calls.
 */
#include "tools/sim/SimWorld.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Base/GameScene.h"
#include "game/Base/TintwayProduct.h"
#include "game/Base/UIBase.h"
#include "game/Mgr/GameMgr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using nlohmann::json;

namespace {
// Seconds and Drag turn time into frames with their own factor of 60, so a change of this step
// must reach them too.
constexpr float kFrame = 1.0f / 60.0f;
enum PointerKind { kDown, kMove, kUp };

// The array is created up front, so an empty list gives [] and not null.
json cellsJson(const std::vector<Vec2Int>& cells) {
    json a = json::array();
    for (auto c : cells) a.push_back({c.x, c.y});
    return a;
}

// `base` is the summed position of the blocks this one hangs under, zero for a top-level block.
// The x and y written are local, while the cells are on the board: a child at (1, 0) under a block
// at (2, 3) reports x 1, y 0, but its anchor is (3, 3).
json blockJson(const ShapeEntity& s, Vec3 base) {
    const Vec3 p = s.transform().localPosition();
    // A block being dragged can stand between cells, so its cells are those of the nearest anchor:
    // 2.4 counts as 2 and 2.6 as 3.
    const Vec2Int anchor{Mathf::RoundToInt(base.x + p.x), Mathf::RoundToInt(base.y + p.y)};
    bool covered = false;
    for (auto& c : s.mCoverParent) covered = covered || static_cast<bool>(c);
    json j{{"name", s.gameObject().name()},
           {"ShapeID", s.cTree ? s.cTree->ShapeID : 0},
           {"ColorID", s.cTree ? s.cTree->ColorID : 0},
           {"x", p.x},
           {"y", p.y},
           {"cells", cellsJson(s.CellsAt(anchor))},
           {"bFreeze", s.bFreeze},
           {"bLock", s.bLock},
           {"bRope", s.bRope},
           {"bBoom", s.bBoom},
           {"mCoverCount", s.mCoverCount},
           {"bMoveShape", s.bMoveShape},
           {"bOverTouch", s.bOverTouch},
           {"covered", covered},
           {"children", json::array()}};
    // Only a block with both of these values lists children; for others the array stays empty.
    // Each level passes its own position on in `base`, so deeper children still get board cells.
    if (s.bEmbedded == 2 && s.bMainAdhesion == 1)
        for (auto& c : s.bChildEmbedded)
            if (c)
                if (auto* cs = c->GetComponent<ShapeEntity>()) j["children"].push_back(blockJson(*cs, base + p));
    return j;
}
}  // namespace

// Everything the world installs belongs to its scene and goes with it.
SimWorld::SimWorld(const SimOptions& options) : options_(options), scene_(std::make_unique<Scene>()) {
    // This must come first: the store, screen size, random seed, input and platform set below are
    // meant for this scene, not for one in use elsewhere.
    Scene::Use use(*scene_);
    // With no path given the store lives in memory, so the run starts without stored values and
    // leaves no file behind.
    Prefs::Use(PreferenceStore::Open(options.prefs.empty() ? PreferenceStore::kInMemory : options.prefs));
    Screen::SetSize(options.screenWidth, options.screenHeight);
    // Seeded before the scene is built, so random draws made during building repeat from run to
    // run as well.
    Random::InitState(options.seed);
    Input::Attach(*scene_);
    if (options.app) {
        UseTintwayProduct();  // the bridge's names, as the game's main sets them
        Platform::Use(std::make_unique<DesktopPlatform>());
        BuildGameScene(*scene_);
    } else {
        Platform::Use(std::make_unique<ScriptedPlatform>());
        BuildBoardScene(*scene_);
    }
}

SimWorld::~SimWorld() {
    // The renderer goes first, while the scene it has drawn still exists.
    renderer_.reset();
    scene_.reset();
}

MapMgr* SimWorld::map() const {
    Scene::Use use(*scene_);
    return MapMgr::Instance();
}

LevelsEntity* SimWorld::board() const {
    auto* m = map();
    // Null while no level has built its object, which is how Load tells that a start failed.
    return m && m->LevObj ? m->LevObj->GetComponent<LevelsEntity>() : nullptr;
}

double SimWorld::time() const { return scene_->time(); }

bool SimWorld::Load() {
    // In the app levels are started through its own screens, so there is nothing to load here.
    if (options_.app) return true;
    Scene::Use use(*scene_);  // a world's calls reach its own scene
    auto* m = map();
    if (!options_.levelFile.empty()) {
        // The game's bounded read: a level file never costs more than the loader accepts.
        const auto res = Resources::ReadText(options_.levelFile, kLevelFileMaxBytes);
        if (res.status == Resources::TextStatus::TooLarge) {
            Log::Error("level file {} is larger than {} bytes", options_.levelFile, kLevelFileMaxBytes);
            return false;
        }
        if (res.status != Resources::TextStatus::Ok) {
            Log::Error("cannot open level file {}", options_.levelFile);
            return false;
        }
        auto record = ParseLevelConfig(res.text, options_.level);
        if (!record) {
            Log::Error("Failed to load level file {} !", options_.levelFile);
            return false;
        }
        // Read before the call below: the record is moved from there, and the order in which a
        // call's arguments are evaluated is not fixed.
        const int id = record->ID;
        // A level number in the options wins over the file's own. With ID 12 in the file, option 0
        // starts level 12 and option 7 starts level 7.
        m->InitMapFromRecord(std::move(record), options_.level > 0 ? options_.level : id);
        // The start itself reports nothing here, so the presence of a board is the sign of
        // success.
        return board() != nullptr;
    }
    return StartBoardLevel(options_.level);
}

void SimWorld::Frame() { scene_->Tick(kFrame); }

void SimWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Time is rounded to whole frames: 0.6 seconds is 36 frames, and 0.005 seconds is none. Rounding,
// unlike truncation, does not lose a frame when the product falls a hair below a whole number.
void SimWorld::Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

void SimWorld::pointerEvent(int kind, Vec2 p) {
    Scene::Use use(*scene_);  // a world's calls reach its own scene
    // Kept in world units and before the clamp below, because Up releases here and Drag starts
    // from here.
    pointer_ = p;
    Camera* cam = Camera::main();
    // Without a main camera the position is taken as screen pixels already.
    const Vec3 sp = cam ? cam->WorldToScreenPoint({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
    // A real finger never leaves the window; one far outside it would fling the held block
    // through the frame in one step.
    const Vec2 on{std::clamp(sp.x, 0.0f, static_cast<float>(options_.screenWidth)),
                  std::clamp(sp.y, 0.0f, static_cast<float>(options_.screenHeight))};
    if (kind == kDown) Input::PointerDown(on);
    else if (kind == kMove) Input::PointerMove(on);
    else Input::PointerUp(on);
}

void SimWorld::Down(Vec2 p) {
    pointerEvent(kDown, p);
    Frame();
}

void SimWorld::MoveTo(Vec2 p) {
    pointerEvent(kMove, p);
    Frame();
}

void SimWorld::Up() {
    pointerEvent(kUp, pointer_);
    Frame();
}

// Moves in equal steps, one frame each: half a second is 30 moves, and from (0, 0) to (3, 0) each
// covers 0.1. There is at least one step, so zero seconds is a single jump to the target.
void SimWorld::Drag(Vec2 to, double seconds) {
    const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    // A copy, since each MoveTo overwrites pointer_ and the steps are measured from the starting
    // point.
    const Vec2 from = pointer_;
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
}

// Press and release fall on separate frames, so the game sees the pointer held for one of them.
// The point goes to the input as given, with no camera and no clamp, and pointer_ keeps its old
// world position.
void SimWorld::TapScreen(Vec2 screen) {
    Scene::Use use(*scene_);
    Input::PointerDown(screen);
    Frame();
    Input::PointerUp(screen);
    Frame();
}

namespace {

// Depth first, so the last one found is the one drawn last within its canvas.
void findElements(Object& o, const std::string& name, std::vector<RectTransform*>& out) {
    // An inactive object hides its whole subtree, so nothing beneath it can be found.
    if (!o.activeSelf()) return;
    if (o.name() == name)
        if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->rootCanvas()) out.push_back(rt);
    for (auto& child : o.children()) findElements(*child, name, out);
}

// The canvas holding the game's panels; in board mode, none.
const Canvas* mainCanvas() {
    const GameMgr* mgr = GameMgr::Instance();
    const Object* panel = mgr ? mgr->uiInitPanel.get() : nullptr;
    auto* rt = panel ? panel->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->rootCanvas() : nullptr;
}

}  // namespace

bool SimWorld::CentreOf(const std::string& name, Vec2& screen) const { return UiElementCentre(*scene_, name, screen); }

// When several active elements share the name, the last one found across the roots wins. When
// there is none, the result is false and `screen` is left as it was.
bool UiElementCentre(Scene& scene, const std::string& name, Vec2& screen) {
    Scene::Use use(scene);
    std::vector<RectTransform*> found;
    for (auto& root : scene.roots()) findElements(*root, name, found);
    if (found.empty()) return false;
    Vec2 c[4];
    found.back()->GetScreenCorners(c);
    // The mean of the four corners is the middle even when the element is rotated.
    screen = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    return true;
}

// True means that the element was found and its centre tapped. Whether it took the press, or
// something lying over it did, is not checked.
bool SimWorld::Tap(const std::string& name) {
    Vec2 centre{};
    if (!CentreOf(name, centre)) return false;
    TapScreen(centre);
    return true;
}

Vec2 SimWorld::ScreenToReference(Vec2 screen) const {
    // The inverse of ReferenceToScreen: a second point fixes the scale.
    const Vec2 o = ReferenceToScreen({0, 0}), u = ReferenceToScreen({1, 1});
    // Reference y runs down and screen y runs up, so the y divisor is negative and turns the axis
    // over. At scale 0.5 with the origin at (0, 960), screen point (270, 480) gives 270 / 0.5 =
    // 540 and -480 / -0.5 = 960.
    return {(screen.x - o.x) / (u.x - o.x), (screen.y - o.y) / (u.y - o.y)};
}

Vec2 SimWorld::ReferenceToScreen(Vec2 ref) const {
    Scene::Use use(*scene_);
    const Vec2 reference{1080, 1920};
    Rect rect;
    float scale = 1;
    if (const Canvas* c = mainCanvas()) {
        rect = c->screenRect();
        scale = c->scaleFactor();
    } else {
        // With no panel canvas to ask, the placement is worked out from the screen size, so
        // reference positions have a meaning in board mode too.
        const auto p = Canvas::PlaceFor(reference, CanvasScaleMode::KeepReferenceAspect, 0, Screen::width(),
                                        Screen::height());
        rect = p.rect;
        scale = p.scale;
    }
    // The reference screen's top-left is the canvas's top-left.
    return {rect.x + ref.x * scale, rect.yMax() - ref.y * scale};
}

void SimWorld::Back() {
    {
        Scene::Use use(*scene_);
        Input::KeyPress(Key::Back);
    }
    Frame();
}

std::string SimWorld::Dump() const { return DumpGameState(*scene_, options_.app); }

// The board members are present even without a map or level, as zeros, false and empty arrays. The
// screens, texts, toast and profile members exist only when `app` is set. The JSON comes out on a
// single line, so a script's output holds one state per line.
std::string DumpGameState(Scene& scene, bool app) {
    Scene::Use use(scene);  // a world's calls reach its own scene
    auto* m = MapMgr::Instance();
    LevelsEntity* board = m && m->LevObj ? m->LevObj->GetComponent<LevelsEntity>() : nullptr;
    json j{{"time", scene.time()},
           {"gameRunState", m ? static_cast<int>(m->gameRunState) : 0},
           {"bStart", m && m->bStart},
           {"bPlay", m && m->bPlay},
           {"GameRunTime", m ? m->GameRunTime : 0},
           {"blocks", json::array()},
           {"doors", json::array()}};
    if (auto* b = board) {
        // Empty slots are skipped, so an index in "blocks" need not match the index in
        // cShapeObject.
        for (auto& o : b->cShapeObject)
            if (o)
                if (auto* s = o->GetComponent<ShapeEntity>()) j["blocks"].push_back(blockJson(*s, {}));
        for (auto& [side, doors] : b->cDoorObject)
            for (auto& d : doors) {
                auto* w = d ? d->GetComponent<WallEntity>() : nullptr;
                if (!w) continue;
                j["doors"].push_back({{"side", side},
                                      {"WallType", w->cWall ? w->cWall->WallType : 0},
                                      {"ColorID", w->cWall ? w->cWall->ColorID : 0},
                                      {"cells", cellsJson(w->pointVer3s)},
                                      {"bFreeze", w->bFreeze},
                                      {"bLock", w->bLock},
                                      {"bLockRight", w->bLockRight},
                                      {"bLockState", w->bLockState},
                                      {"bOpenDoor", w->bOpenDoor},
                                      {"bOpenState", w->bOpenState}});
            }
    }
    if (app) {
        json screens = json::array();
        json texts = json::array();
        json toast = nullptr;
        json profile = json::object();
        if (const GameMgr* mgr = GameMgr::Instance()) {
            // A screen is an active direct child of the panels' canvas that carries a UIBase;
            // nested panels add their texts but are not listed by name.
            if (const Canvas* c = mainCanvas())
                for (auto& child : c->gameObject().children())
                    if (child->activeSelf() && child->GetComponent<UIBase>()) {
                        screens.push_back(child->name());
                        for (const Text* label : child->GetComponentsInChildren<Text>())
                            if (label->enabled() && !label->text.empty()) texts.push_back(label->text);
                    }
            // The toast stays null while hidden, which tells it apart from one on show with an
            // empty text.
            if (mgr->uErrorlog && mgr->uErrorlog->activeInHierarchy())
                toast = mgr->txtErrorlog ? mgr->txtErrorlog->text : std::string();
        }
        if (const GameConfig* gc = GameConfig::Instance()) {
            // Values come from the store and not from the fields in memory, so the profile shows
            // what has really been saved.
            const PreferenceStore& prefs = Prefs::Current();
            // Drops the common prefix when the key begins with it: with the prefix hw_,
            // hw_gamelevel becomes gamelevel. Other keys keep their full name.
            auto name = [](const std::string& key) {
                const std::string& head = GameConfig::qianzhui;
                return key.compare(0, head.size(), head) == 0 ? key.substr(head.size()) : key;
            };
            for (const PrefInt* p : {&gc->Gamefirstgame, &gc->Gamefaillevel, &gc->GamefaillevelCount, &gc->GameLevelID,
                                     &gc->GamelevelGold, &gc->GamelevelHP, &gc->GamelevelHPTime, &gc->GameItemDOneLock,
                                     &gc->GameItemDOne, &gc->GameItemDTwoLock, &gc->GameItemDTwo,
                                     &gc->GameItemDThreeLock, &gc->GameItemDThree, &gc->GameGuideID,
                                     &gc->GetBackGroundAudioOnOff, &gc->GeteffectAudioOnOff,
                                     &gc->GetopenzhendongOnOff, &gc->GameADGoldNum})
                if (prefs.HasKey(p->key())) profile[name(p->key())] = prefs.GetInt(p->key());
            for (const PrefText* p : {&gc->GamestoredTimeKey, &gc->GameADGoldDay})
                if (prefs.HasKey(p->key())) profile[name(p->key())] = prefs.GetString(p->key());
            for (const std::string& key : {GameConfig::qianzhui + GameMgr::gamelanguage, std::string(GameConfig::kConsentKey)})
                if (prefs.HasKey(key)) profile[name(key)] = prefs.GetInt(key);
        }
        j["screens"] = std::move(screens);
        j["texts"] = std::move(texts);
        j["toast"] = std::move(toast);
        j["profile"] = std::move(profile);
    }
    return j.dump();
}

bool SimWorld::Screenshot(const std::string& path) {
    Scene::Use use(*scene_);  // a world's calls reach its own scene
    // Made at the first screenshot and kept for later ones, so a run that takes none needs no
    // renderer. No frame is ticked here: the picture shows the scene as it stands.
    if (!renderer_) renderer_ = Renderer::CreateOffscreen(options_.screenWidth, options_.screenHeight);
    if (!renderer_) return false;
    renderer_->Render(*scene_);
    return renderer_->SavePNG(path);
}

namespace {
// Script numbers beyond these are typing mistakes: a wait would wrap the frame count round, a
// position would lie nowhere near any board.
constexpr double kScriptSecondsMax = 3600;
constexpr int kScriptFramesMax = 216000;  // an hour of frames
constexpr float kScriptPositionMax = 1000;

bool SanePosition(float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kScriptPositionMax &&
           std::fabs(y) <= kScriptPositionMax;
}
// The upper bound keeps the frame count small: 3600 seconds is 216000 frames, the same limit as
// for the frames command.
bool SaneSeconds(double s) { return std::isfinite(s) && s >= 0 && s <= kScriptSecondsMax; }
}  // namespace

// Runs the commands in order and stops at the first that fails, returning 2 with the line and the
// reason in `error`. What earlier commands did to the world and wrote to `out` stays.
int RunScript(SimWorld& world, std::istream& script, std::ostream& out, std::string& error) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(number) + ": " + why + ": " + line;
        return 2;
    };
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the number in a message matches the line in the
        // script file.
        ++number;
        std::istringstream in(line);
        // Numbers are read with a decimal point whatever the locale of the machine.
        in.imbue(std::locale::classic());
        std::string cmd;
        if (!(in >> cmd) || cmd[0] == '#') continue;
        // True when no word is left on the line. It consumes what it finds, so it must come after
        // a command's own arguments. On a stream already in a failed state it would also answer
        // true.
        auto rest = [&in] {
            std::string extra;
            return !(in >> extra);
        };
        if (cmd == "down" || cmd == "move") {
            float x, y;
            if (!(in >> x >> y)) return fail("expected X Y");
            if (!SanePosition(x, y)) return fail(fmt::format("X and Y must lie within -{0}..{0}", kScriptPositionMax));
            if (cmd == "down") {
                if (!rest()) return fail("unexpected text");
                world.Down({x, y});
                continue;
            }
            double seconds = 0;
            if (!(in >> seconds)) {
                // A missing or unreadable time leaves the stream failed. Clearing it lets rest()
                // look at what is really there: "move 1 2" passes as an immediate move, while
                // "move 1 2 soon" is refused.
                in.clear();
                seconds = 0;
            }
            if (!rest() || !SaneSeconds(seconds))
                return fail(fmt::format("expected move X Y [SECONDS 0..{}]", kScriptSecondsMax));
            world.Drag({x, y}, seconds);
        } else if (cmd == "up") {
            if (!rest()) return fail("unexpected text");
            world.Up();
        } else if (cmd == "wait") {
            double s;
            if (!(in >> s) || !SaneSeconds(s) || !rest())
                return fail(fmt::format("expected wait SECONDS 0..{}", kScriptSecondsMax));
            world.Seconds(s);
        } else if (cmd == "frames") {
            int n;
            if (!(in >> n) || n < 0 || n > kScriptFramesMax || !rest())
                return fail(fmt::format("expected frames N 0..{}", kScriptFramesMax));
            world.Frames(n);
        } else if (cmd == "dump") {
            if (!rest()) return fail("unexpected text");
            out << world.Dump() << "\n";
        } else if (cmd == "tap") {
            std::string name;
            // The name is the whole rest of the line, so it may contain spaces. Trailing white
            // space is cut, which also removes the carriage return of a Windows line ending.
            std::getline(in >> std::ws, name);
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
            if (name.empty()) return fail("expected tap NAME");
            if (!world.Tap(name)) return fail("no active UI element of that name");
        } else if (cmd == "tap-at") {
            float x, y;
            if (!(in >> x >> y) || !rest() || !std::isfinite(x) || !std::isfinite(y) || x < 0 || x > 1080 || y < 0 ||
                y > 1920)
                return fail("expected tap-at X Y within the 1080 x 1920 reference screen");
            world.TapScreen(world.ReferenceToScreen({x, y}));
        } else if (cmd == "back") {
            if (!rest()) return fail("unexpected text");
            world.Back();
        } else if (cmd == "where") {
            // Where a control is, in reference pixels from the top-left: what a test clicking a
            // real window needs to know.
            std::string name;
            std::getline(in >> std::ws, name);
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
            Vec2 screen{};
            if (name.empty() || !world.CentreOf(name, screen)) return fail("no active UI element of that name");
            // Given in the same units as tap-at, so the printed position can be used there
            // directly.
            const Vec2 ref = world.ScreenToReference(screen);
            out << nlohmann::json{{"where", name}, {"x", ref.x}, {"y", ref.y}}.dump() << "\n";
        } else if (cmd == "setting") {
            // A deployment setting for the rest of the run (TINTWAY_SIGNIN=fail and its like).
            std::string name, value;
            if (!(in >> name >> value) || !rest()) return fail("expected setting NAME VALUE");
            engine::Settings::Set(name, value);
        } else if (cmd == "expect") {
            // A check on the state now: a dotted member of the dump and its value as JSON (a bare
            // word is a string), so a script says what it must reach.
            std::string path, text;
            if (!(in >> path)) return fail("expected expect MEMBER VALUE");
            std::getline(in >> std::ws, text);
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
            if (text.empty()) return fail("expected expect MEMBER VALUE");
            // Parsed without exceptions: 3 becomes a number, true a boolean, and a word such as
            // home fails to parse and is compared as a string. To expect the text 3, the script
            // must write it in quotes.
            nlohmann::json want = nlohmann::json::parse(text, nullptr, false);
            if (want.is_discarded()) want = text;
            const nlohmann::json state = nlohmann::json::parse(world.Dump());
            const nlohmann::json* at = &state;
            // Walks one member per dot. For "profile.levelHP" the first key is characters 0 to 6,
            // then `from` is 8 and the key runs to the end at 15; `from` becomes 16 and the loop
            // stops. The test is <= so that a trailing dot looks up an empty key and fails,
            // instead of being ignored.
            for (size_t from = 0; at && from <= path.size();) {
                const size_t dot = std::min(path.find('.', from), path.size());
                const std::string key = path.substr(from, dot - from);
                // Only objects are entered, so "blocks.0" finds nothing; an array can only be
                // compared as a whole.
                at = at->is_object() && at->contains(key) ? &(*at)[key] : nullptr;
                from = dot + 1;
            }
            if (!at) return fail("the state has no " + path);
            // Numbers compare by value, so 3 matches 3.0, but a number never matches a string.
            if (*at != want) return fail(path + " is " + at->dump());
        } else if (cmd == "screenshot") {
            std::string path;
            // The path is a single word here, so one with a space in it is refused.
            if (!(in >> path) || !rest()) return fail("expected screenshot PATH");
            if (!world.Screenshot(path)) return fail("could not write the screenshot");
        } else {
            return fail("unknown command");
        }
    }
    // A script that succeeds ends with the final state, even an empty one; after a failure this
    // line is not written.
    out << world.Dump() << "\n";
    return 0;
}
