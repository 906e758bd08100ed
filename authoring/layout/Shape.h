#pragma once
// The block side of the level-layout scene: Shape on each placed block (its authoring values,
// shown on the block's parts), Obs on each obstacle, Testguide on the guide marker.
#include <array>
#include <string>
#include <vector>

#include "authoring/layout/LayoutComponent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Shape/LevelConfig.h"

namespace authoring {

class Shape : public LayoutComponent {
public:
    bool 是否有叠加图形 = false;
    int mCoverCount = 0;
    bool Adhesion = false;
    bool bReflushAdhesion = false;
    int AdhesionID = 0;  // held only
    ShapeType shapeType = ShapeType::空;
    ColorType colorType = ColorType::空;
    ArrowType arrowType = ArrowType::空;
    DebuffType debuffType = DebuffType::空;
    int debufCount = 0;
    ColorType ScissorsColor = ColorType::空;
    std::vector<ColorType> debufColor;
    bool 是否是星座图形 = false;
    bool 是否是炸弹图形 = false;
    int boomCount = 0;
    bool 连接图形 = false;                      // held only
    std::vector<engine::Ref<Shape>> linkShape;  // held only
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    static const std::array<engine::Color, 15>& wallColors();
    engine::Ref<engine::Object> childroot, CoverText, uArrow, uArrowUpDown, uArrowLeftRight, uFreeze, uFreezeCount,
        uStarsign, uLockRoot, uLock, uLockCount, uKey, uScissors, uRopeRoot;
    std::array<engine::Ref<engine::Object>, 6> uRope;
    engine::Ref<engine::Object> uBoom, uBoomTime, uAdhesionChild, uAdhesionRoot;
    std::vector<engine::Ref<engine::Object>> uAdhesionList;  // joint pieces, used in order
    std::vector<engine::SpritePtr> uimgColor;                 // entry k - 1 serves colour k
    engine::SpritePtr mHeng, mShu;
    // The colour the level file gives a cover shape, kept apart from colorType (which a cover
    // always shows as 1): the board counts a grey (11) cover as finished, any other as a piece
    // that must go before the level is won.
    ColorType mCoverColor = ColorType::空;

    bool IsCover() const { return static_cast<int>(shapeType) > 23; }

    // Name cleaning, stacked block, arrows, debuffs, bomb, star, colour, joints, cover count.
    void OnValidate() override;
    void ReflushConte();
    void ReflushArrow();
    void ReflushDebuff();
    void ReflushBoom();
    void ReflushStar();
    void ReflushColor();
    void ReflushAdhesion();
    void ReflushCover();
    // Joints of this block against `partners` (its later siblings among the glued children).
    void ReflushOtherAdhesion(const std::vector<Shape*>& partners);
};

class Obs : public LayoutComponent {
public:
    ObsType wallType = ObsType::空;
    ColorType colorType = ColorType::墙;
    void OnValidate() override;
};

enum class 移动方向 : int { None = 0, 上 = 1, 下 = 2, 左 = 3, 右 = 4 };

class Testguide : public LayoutComponent {
public:
    bool 是否引导 = false;
    移动方向 dire = 移动方向::None;
    int Direct = 0;  // held only
    engine::Ref<engine::Object> hand;
    void OnValidate() override;
};

}  // namespace authoring
