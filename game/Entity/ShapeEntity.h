#pragma once
// One block on the board: its set-up from the level record, its overlays, its body, its nested
// or linked children, and the three ways it turns its position into board cells.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Base/GameEnums.h"
#include "game/Shape/LevelConfig.h"

class LevelsEntity;

class ShapeEntity : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Object> childroot;
    engine::Ref<engine::Object> childIcon;
    engine::Ref<engine::Object> uArrow;
    engine::Ref<engine::Object> uArrowUpDown;
    engine::Ref<engine::Object> uArrowLeftRight;
    engine::Ref<engine::Object> uFreeze;
    engine::Ref<engine::Object> uFreezeCount;
    engine::Ref<engine::Object> uStarsign;
    engine::Ref<engine::Object> uLockRoot;
    engine::Ref<engine::Object> uLockCount;
    engine::Ref<engine::Object> uKey;
    engine::Ref<engine::Object> uScissors;
    engine::Ref<engine::Object> uRopeRoot;
    std::vector<engine::Ref<engine::Object>> uRope;
    engine::Ref<engine::Object> uBoom;
    engine::Ref<engine::Object> uBoomTime;
    std::vector<engine::SpritePtr> uimgColor;
    std::vector<engine::SpritePtr> uChildColor;
    engine::Ref<engine::Object> uAdhesionChild;
    engine::Ref<engine::Object> uAdhesionRoot;
    std::vector<engine::Ref<engine::Object>> uAdhesionList;
    std::vector<engine::Ref<engine::Object>> mCoverParent;
    std::vector<engine::Ref<engine::Object>> mCoverList;
    engine::Ref<engine::Object> uCoverCount;
    engine::Ref<engine::Object> uEffect;
    engine::Ref<engine::Object> uLight;
    // Where the markers stand, best first (local to the block, from the template): cell corners
    // and joints between cells, clear of every cell's colour symbol.
    std::vector<engine::Vec2> badgeSpots;
    engine::SpritePtr mHeng;
    engine::SpritePtr mShu;
    int mCoverCount = 0;
    int bArrow = 0;
    int bFreeze = 0;
    bool bStar = false;
    int bLock = 0;
    int bKey = 0;
    int bScissors = 0;
    int bRope = 0;
    int bBoom = 0;
    int bEmbedded = 0;
    std::vector<engine::Ref<engine::Object>> bChildEmbedded;
    int bMainAdhesion = 0;
    engine::Ref<engine::Object> uMainAdhesionObject;
    bool bAdhesionOtherShape = false;
    CTreeData* cTree = nullptr;  // owned by the board's level record
    std::map<int, engine::Ref<engine::Object>> mRopeDic;
    std::vector<engine::Vec2Int> vector2s;
    int Width = 0;
    int Height = 0;
    bool bMainShape = false;
    engine::RoutineHandle boomCoro;
    bool buseBoomDelete = false;
    bool bOverTouch = false;
    bool bMoveShape = false;
    engine::Ref<LevelsEntity> levelEntity;
    engine::Vec3 offset{};
    engine::Vec3 mouseWorld{};
    // The screen size the drag's offset was taken at, and the point the block was last sent to:
    // under another screen size the drag is re-based on that point.
    engine::Vec2Int dragScreen{};
    engine::Vec2 dragGoal{};
    float pointInput = 0;
    engine::Vec3 InitPoint{};
    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::Ref<engine::BoxCollider2D> collider2D;
    float jiange = 0.2f;
    std::vector<engine::Ref<ShapeEntity>> shapeEntitiesEmbedded;
    engine::Vec3 parentPoint{};
    engine::Ref<engine::Object> uDoor;
    ExitShapeDirection exitShape = ExitShapeDirection::None;

    void InitShape(CTreeData* cTreeData, bool bMain);
    // Puts the shown markers (lock, key, scissors, bomb, ice count, star, nested child's icon) on
    // the badge spots in that order, one marker a spot while spots last.
    void LayoutBadges();
    // Board cells covered, anchored at the ceiling of the local position.
    std::vector<engine::Vec2Int> GetOtherVector() const;
    // Board cells covered, anchored at the world position truncated toward zero.
    std::vector<engine::Vec2Int> GetMainPoint() const;
    static engine::Vec2Int GetGridPosition(engine::Vec3 position);
    // Cells from an anchor cell plus the catalogue offsets after the first, in catalogue order.
    std::vector<engine::Vec2Int> CellsAt(engine::Vec2Int anchor) const;
    // The same into `cells`, whose storage is reused (the door test runs every held frame).
    void CellsAt(engine::Vec2Int anchor, std::vector<engine::Vec2Int>& cells) const;
    // Hides what a cover hides (a cover shape lies on this block).
    void HideRestrict();
    // Connector refresh for a linked group, run on its main block.
    void ReflushAdhesion();
    // Redraws this member's connectors toward the later members listed.
    void ReflushOtherAdhesion(const std::vector<engine::Ref<engine::Object>>& othergame);

    // ---- touch ----
    void InputDown(bool zhandong);
    void MouseDrag();
    void MouseUp(bool rand);
    void RestartRigibody();
    // A push that something stops (a wall, a door the block may not take, another block, or the
    // axis an arrow block may not move on) answers once per contact with a bump: the picture and
    // its highlight nudge toward the push and come back. The body, and so the resting place,
    // never moves for it.
    static constexpr float kBumpStart = 0.2f;   // how far the finger leads the stopped block
    static constexpr float kBumpEnd = 0.1f;     // back under this, the contact is over
    static constexpr float kBumpReach = 0.04f;  // cells
    static constexpr float kBumpSeconds = 0.12f;
    int bumpCount = 0;  // bumps played, one per contact
    bool bumpContact = false;
    engine::RoutineHandle bumpCoro;
    engine::Routine Bump(engine::Vec2 direction);
    void EndBump();  // stops a bump that is playing and puts the picture back
    // The board's "Shape" container; nullptr (logged) when there is none.
    engine::Object* ShapeRoot() const;

    // ---- leaving through doors ----
    ExitShapeDirection ChackAgreeDoor();
    void ChackTakeAway();
    static std::pair<int, int> GetDoorMinMax(const std::vector<engine::Vec2Int>& pointVer3s, int index);
    static bool ChachDoorContainShape(const std::vector<engine::Vec2Int>& points, std::pair<int, int> minMax, int index);
    bool ChackDoorShapeDistance(const std::vector<engine::Vec2Int>& pointVer3s, const std::vector<engine::Vec2Int>& point,
                                int dire) const;
    bool ChachShapeMove(const std::vector<engine::Vec2Int>& points, int index) const;
    void RefreshAheadState();
    void SetZhanDong(float tim);
    engine::Routine ZhanDongChain(float tim);
    void ChackChildPlay(ExitShapeDirection d);
    void ReflushOtherShapeState();
    // The first nested child comes out at `at` (local to the board) as a free block.
    void ReleaseNestedChild(engine::Vec3 at);
    // The cells the door test uses: the position rounded halves-to-even (a linked child's through
    // its main block) plus the catalogue offsets.
    std::vector<engine::Vec2Int> DoorTestCells() const;

    // ---- linked groups ----
    ExitShapeDirection ChackAdhesionShape();
    void ChackTakeAwayAndAdhesion();
    void ReflushAdhesionShape();
    void ReflushChildAdhesionShape();
    bool ChackMainAdhesion(const std::vector<engine::Vec2Int>& _Point, const std::vector<engine::Vec2Int>& _PointChild) const;
    void DeleteChildShape(engine::Object* game);

    // ---- cover stacks ----
    engine::Routine CoverShapeCost(int _cost);
    void DeleteCoverParent(engine::Object* parentObj, int _cost);
    void ShowRestrict(int _cost);
    void ReflushCoverShapeCount();
    bool IsCovered() const;
    // One count step of a cover shape; at 0 or below it releases its blocks, handing on `handOn`.
    void SpendCover(int cost, int handOn);

    // ---- debuffs and bomb ----
    void DecreaseFreeze(int num);
    void DecreaseLock(int num);
    void DecreaseRope(int num);
    void StartBoom();
    engine::Routine BoomCountDownTime();
    void EndBoom();
    void PlayBoomAnimEffect();

    // ---- boosters ----
    // The hammer's swing and, 0.8 s later, its blow on this block.
    void TakeOutDebuffHammer();
    void OutDebuffHammer();
    // The hairdryer blowing on this block for colour `_shapeID`; every block it takes adds 1 to
    // the board's delectcount.
    void TakeOutDebuffHairdrye(int _shapeID);
    engine::Routine PlayHairdryeAnim(int _shapeID);
    // A block of a linked group (or the group's main block) flies off the board.
    void ChildTakeOutDebuffHairdrye();

    bool IsCoverShape() const { return cTree && IsCoverShapeId(cTree->ShapeID); }
    // The pick-up rule, run after set-up, uncovering and every debuff step: no rope, lock or ice
    // left, not covered, and never a cover shape.
    void RefreshMoveShape();

private:
    // One handicap off (ice, lock, bomb, then a random rope); false when there was none.
    bool KnockOffHandicap();
    // The key's or the scissors' board refresh of a block a booster takes.
    void BoosterToolRefresh();
    // Body and artwork colliders go, and a carrier lets its nested child out where it stands.
    void BoosterRelease();
    // Drawn on top, shrinking, off to the hairdryer; destroyed when it gets there.
    void FlyToHairdrye();
    // Connectors from `mine` (this block's cells) toward `other`'s touching cells, from `used` on.
    void DrawConnectors(const std::vector<engine::Vec2Int>& mine, ShapeEntity& other, size_t& used);
    void HideConnectors();
    std::vector<engine::Vec2Int> doorTestCells_;
    // The door test's last "no door lines up with this cell", with the board's door version it
    // was found under: while both stand, the search is skipped. A cell that lines up with a door
    // is searched in full every time, as its way out depends on where the other blocks stand.
    engine::Vec2Int noDoorCell_{};
    long long noDoorVersion_ = -1;
    void RestoreBump();
    engine::SpritePtr bumpArt_;  // the picture as it was before the bump
    engine::Vec3 bumpLightAt_{};  // ChackAgreeDoor's cells, kept between frames
};
