/*
 * Sets up the pieces of the board's frame and keeps the state that a block's door test reads.
 * InitWall takes the level record and hides the door parts of plain pieces; later calls change the
 * mechanical switch, the lock or the ice and redraw it. Switches and moved locks can take two
 * steps: one call sets a pending flag, and a later one completes the change on screen. These
 * methods report to the board through DoorStateChanged. ShowEffect starts the exit effect, which
 * removes itself after a time that depends on its length.
 */
#include "game/Entity/WallEntity.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Base/CountLabel.h"
#include "game/Base/GameEnums.h"
#include "game/Entity/LevelsEntity.h"

namespace {

constexpr float kDoorOpenOffset = 0.85f;  // "_DisappearOffset" of the bar that reads as open
constexpr float kFadeSeconds = 0.05f;

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Gives the object's renderer its own copy of a shared material; nullptr when either is missing.
std::shared_ptr<engine::Material> NewMaterialOn(const engine::Ref<engine::Object>& o, const char* path) {
    if (!o) return nullptr;
    auto* renderer = o->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return nullptr;
    auto shared = engine::Material::Load(path);
    if (!shared) return nullptr;
    // Copied so that setting a float for this door does not change others drawn with the same
    // loaded material.
    auto own = std::make_shared<engine::Material>(*shared);
    renderer->SetMaterial(own);
    return own;
}

void Fade(engine::Material& m, float from, float to) {
    m.SetFloat("_DisappearOffset", from);
    engine::DOFloat(m, "_DisappearOffset", to, kFadeSeconds);
}

void ShowCount(const engine::Ref<engine::Object>& label, int n) {
    if (!label) return;
    label->SetActive(true);
    if (auto* text = label->GetComponent<engine::WorldText>()) text->text = CountLabel(n);
}

}  // namespace

void WallEntity::InitWall(CWallData* cWallData) {
    cWall = cWallData;
    DoorStateChanged();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!cWall) {
        engine::Log::Error("CWallData is null !");
        return;
    }

    if (!IsDoor()) {
        for (auto* part : {&uiDoor, &uiStar, &uiSpecialOn, &uiSpecialOff, &uiBing}) SetShown(*part, false);
        return;
    }

    if (cWall->ColorID != 0) {
        // Compared before subtracting, so that no colour can overflow the index.
        if (cWall->ColorID >= 1 && static_cast<size_t>(cWall->ColorID) <= spritesimg.size()) {
            // Colours count from 1 and sprites from 0: colour 3 takes entry 2, while colour 0
            // leaves the sprite as it is.
            if (spriteRenderer) spriteRenderer->sprite = spritesimg[static_cast<size_t>(cWall->ColorID) - 1];
        } else {
            engine::Log::Error("door {} has no sprite for colour {}", cWall->ObjName, cWall->ColorID);
        }
    }
    SetShown(uiDoor, true);
    SetShown(uiSpecialOff, false);
    bLockState = false;
    bLock = false;
    if (uiSpecialOff) lockPos = uiSpecialOff->transform().localPosition();

    if (IsMechanical()) {
        SetShown(uiStar, false);
        SetShown(uiSpecialOn, true);
        if (auto m = NewMaterialOn(uiSpecialOn, "Materi/DoorSprite")) {
            m->SetInt("_Direction", 1);
            // At set-up the door takes its open or closed look at once, without the fade that
            // ReflushDoorState uses.
            bOpenDoor = cWall->bOpen != 0;
            m->SetFloat("_DisappearOffset", bOpenDoor ? kDoorOpenOffset : 0.0f);
        }
        bOpenState = false;
    } else {
        SetShown(uiStar, IsStar());
        SetShown(uiSpecialOn, false);
        if (cWall->bLock != 0) {
            bLock = true;
            SetShown(uiSpecialOff, true);
            // A value of 1 means the right-hand lock; another non-zero value gives the left one.
            bLockRight = cWall->bLock == 1;
            if (uiSpecialOff)
                if (auto* r = uiSpecialOff->GetComponent<engine::SpriteRenderer>())
                    r->sprite = bLockRight ? uRightLock : uLeftLock;
        }
    }

    for (const PointVer3& p : cWall->DoorPoint) {
        const auto x = p.XInt(), y = p.YInt();
        if (!x || !y) {
            engine::Log::Error("door {}: a cell of DoorPoint is not a pair of whole numbers", cWall->ObjName);
            // A bad cell is logged and skipped; the door keeps the others.
            continue;
        }
        pointVer3s.push_back({*x, *y});
    }

    if (cWall->bFreeze != 0) {
        SetShown(uiBing, true);
        bFreeze = cWall->bFreeze;
        ShowCount(uishuliang, bFreeze);
    } else {
        SetShown(uiBing, false);
        bFreeze = 0;
    }
}

void WallEntity::ReflushDoorState() {
    if (!cWall) {
        engine::Log::Error("CWallData is null !");
        return;
    }
    // A frozen door keeps its pending switch, so it goes on refusing blocks until a later refresh.
    if (bFreeze > 0 || !IsMechanical()) return;
    SetShown(uiStar, false);
    SetShown(uiSpecialOn, true);
    auto m = NewMaterialOn(uiSpecialOn, "Materi/DoorSprite");
    if (m) m->SetInt("_Direction", 1);
    bOpenDoor = !bOpenDoor;
    DoorStateChanged();
    if (m) {
        if (bOpenDoor) Fade(*m, 0, kDoorOpenOffset);
        else Fade(*m, kDoorOpenOffset, 0);
    }
    bOpenState = false;
}

// Marks a switch as pending; ReflushDoorState carries it out and clears the flag.
void WallEntity::ReflushDoorOpenState() {
    bOpenState = true;
    DoorStateChanged();
}

// Records the lock's arrival and the door it comes from before anything is drawn; ReflushDoorLock
// does the drawing.
void WallEntity::ReflushDoorLockState(bool /*unlock*/, engine::Object* uOldParent) {
    oldParent = uOldParent;
    bLockState = true;
    bLock = true;
    DoorStateChanged();
}

void WallEntity::ReflushDoorLock(bool useitem) {
    if (!cWall) {
        engine::Log::Error("CWallData is null !");
        return;
    }
    if (!IsDoor() || IsMechanical()) return;

    if (uiSpecialOff)
        if (auto* r = uiSpecialOff->GetComponent<engine::SpriteRenderer>()) r->sprite = bLockRight ? uRightLock : uLeftLock;

    // Unless useitem is set, the door the lock came from gives it up now. oldParent is then
    // cleared, so this happens once per move.
    if (!useitem && oldParent) {
        auto* from = oldParent->GetComponent<WallEntity>();
        if (from && from->uiSpecialOff && from->uiSpecialOff->activeSelf()) {
            from->PlayJumpAnim();
            oldParent.reset();
        }
    }

    SetShown(uiSpecialOff, true);
    if (auto m = NewMaterialOn(uiSpecialOff, "Materi/DisJumpOn")) {
        m->SetInt("_Direction", bLockRight ? 2 : 1);
        Fade(*m, 1, 0);
    }
    bLockState = false;
    DoorStateChanged();
}

// The flags are cleared and reported even if no lock is visible; the early return skips just the
// drawing.
void WallEntity::PlayJumpAnim() {
    bLockState = false;
    bLock = false;
    DoorStateChanged();
    if (!uiSpecialOff || !uiSpecialOff->activeSelf()) return;
    if (auto m = NewMaterialOn(uiSpecialOff, "Materi/DisJump")) {
        m->SetInt("_Direction", bLockRight ? 1 : 2);
        m->SetFloat("_DisappearOffset", bLockRight ? 1.0f : 0.0f);
    }
    uiSpecialOff->SetActive(false);
}

// From 1 the count drops to 0 and the ice is hidden. A call on a door without ice plays no effect
// and leaves the count at 0.
void WallEntity::DecreaseFreeze() {
    if (bFreeze > 0) {
        --bFreeze;
        DoorStateChanged();
        engine::Instantiate("effect/effect", uEffect ? &uEffect->transform() : &transform());
    }
    if (bFreeze <= 0) {
        SetShown(uiBing, false);
        bFreeze = 0;
    } else {
        SetShown(uiBing, true);
        ShowCount(uishuliang, bFreeze);
    }
}

// Picks the template by side, door length and colour: exitShape 3 with two cells and colour 4
// gives "effect/lefttwo4". Nothing is played for a side outside 1 to 4 or a door outside one to
// three cells.
void WallEntity::ShowEffect(int exitShape, int width, int height, const std::vector<engine::Vec2Int>& points,
                            engine::Object* /*gameObject*/) {
    if (!cWall) {
        engine::Log::Error("CWallData is null !");
        return;
    }
    static constexpr const char* kSide[] = {"up", "down", "left", "right"};
    static constexpr const char* kLength[] = {"one", "two", "three"};
    if (exitShape < 1 || exitShape > 4) return;
    const size_t n = pointVer3s.size();
    if (n < 1 || n > 3) return;

    const std::string path =
        std::string("effect/") + kSide[exitShape - 1] + kLength[n - 1] + std::to_string(cWall->ColorID);
    engine::Object* effect = engine::Instantiate(path, uEffect ? &uEffect->transform() : &transform());
    if (!effect) return;

    // For left and right exits the door runs along y, so height and y are compared; otherwise
    // width and x.
    const bool alongY = exitShape == static_cast<int>(ExitShapeDirection::LeftExit) ||
                        exitShape == static_cast<int>(ExitShapeDirection::RightExit);
    const int extent = alongY ? height : width;
    // A block at least as wide as the door leaves the effect whole, as its template made it.
    if (static_cast<int>(n) <= extent) return;

    // The block covers part of the door: light only the parts of the cells it passed.
    std::vector<int> along;
    for (const auto& c : pointVer3s) along.push_back(alongY ? c.y : c.x);
    // Sorting makes the index count from the lowest coordinate: door cells at y 6, 4, 5 become 4,
    // 5, 6, and a block with points at 5 and 6 gives 1 and 2.
    std::sort(along.begin(), along.end());
    std::vector<int> index;
    for (size_t i = 0; i < along.size(); ++i) {
        const bool passed = std::any_of(points.begin(), points.end(),
                                        [&](const engine::Vec2Int& p) { return (alongY ? p.y : p.x) == along[i]; });
        if (passed) index.push_back(static_cast<int>(i));
    }
    if (auto* fx = effect->GetComponent<EffectDoorXiaochu>()) fx->InitEffect(index);
}

void WallEntity::DoorStateChanged() {
    if (auto* board = gameObject().GetComponentInParent<LevelsEntity>()) board->DoorsChanged();
}

// Parts whose index is not listed are switched off, so an empty list darkens the whole effect.
void EffectDoorXiaochu::InitEffect(const std::vector<int>& index) {
    for (size_t k = 0; k < uEffect.size(); ++k) {
        if (!uEffect[k]) continue;
        uEffect[k]->SetActive(std::find(index.begin(), index.end(), static_cast<int>(k)) != index.end());
    }
}

void EffectDoorXiaochu::OnEnable() {
    // Length 1 gives 0.6 s, length 2 gives 0.8 s and other lengths 1.1 s, counted from the moment
    // the effect is enabled.
    const float seconds = Lengh == 1 ? 0.6f : (Lengh == 2 ? 0.8f : 1.1f);
    engine::Destroy(&gameObject(), seconds);
}
