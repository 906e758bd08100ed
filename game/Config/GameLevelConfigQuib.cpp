/*
 * Holds the game's fixed tables: the cells covered by block shapes and obstacles, and the screen
 * texts in Chinese and English. Each table is a constant map built inside its accessor on the
 * first call and shared by later callers. FindShape and FindObs turn an id into a pointer into a
 * table, or null; Getlanguage turns a key and a language number into a copy of the text, or an
 * empty string. Shapes spell out their size and mask by hand, while obstacles list only cells and
 * ObstacleEntry works out the rest, so readers get both in the same form.
 */
#include "game/Config/GameLevelConfigQuib.h"

#include <algorithm>

namespace {
// Obstacle entries carry only their offsets in the tables; their size and mask are derived.
BlockShapeMapQuib ObstacleEntry(std::vector<engine::Vec2Int> offsets) {
    // Offsets count from the piece's own cell (0, 0). The bounds start there too, so the box takes
    // in that cell even if a list leaves it out. x may be negative, but no lowest y is tracked: an
    // offset must have y of 0 or more, as the entries in ObsMap do. An empty list would give a 1
    // by 1 box with the mask "0".
    int minX = 0, maxX = 0, maxY = 0;
    for (auto p : offsets) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    BlockShapeMapQuib e;
    // Both end cells count, hence the + 1 here and in the height. Obstacle 12 has the cells (0,
    // 0), (0, 1), (-1, 2) and (0, 2), so minX is -1, maxX 0 and maxY 2: 0 - (-1) + 1 = 2 columns
    // and 2 + 1 = 3 rows.
    e.width = maxX - minX + 1;
    e.height = maxY + 1;
    // One character per cell of the box, row after row from y 0, all marked empty first. The
    // string must have its full length before the loop below writes into it by index; obstacle 12
    // gets 2 * 3 = 6 characters.
    e.cellentity.assign(static_cast<size_t>(e.width * e.height), '0');
    // Subtracting minX moves the leftmost column to index 0; without it a negative x would land in
    // the row before, or ahead of the string. The cells of obstacle 12 go to indexes 1, 3, 4 and
    // 5, which gives "010111", the same mask that shape 15 spells out for these cells. A cell
    // listed twice would mark one character but stay twice in the list.
    for (auto p : offsets) e.cellentity[static_cast<size_t>(p.y * e.width + (p.x - minX))] = '1';
    // Moved last, because the loops above still read the offsets. The list keeps its written order
    // and its negative x values: only the mask is shifted, so a reader that matches the two has to
    // apply the same shift.
    e.lisPos = std::move(offsets);
    return e;
}
}  // namespace

// Each entry: width, height, mask, cell offsets (in the order readers build cell lists).
const std::map<int, BlockShapeMapQuib>& GameLevelConfigQuib::ShapeMap() {
    // Size, mask and offsets describe the same cells three times and nothing here compares them,
    // so change them together. The mask has width * height characters, with a '1' at y * width +
    // (x - lowest x) for each offset. Entry 10 has x from -2 to 0, so its cell (0, 0) is character
    // 2 of "001111". Each list starts with (0, 0), but the order after that cannot be worked out
    // from the mask: entry 2 goes column by column, entry 47 row by row, and entry 10 runs right
    // to left along its second row.
    static const std::map<int, BlockShapeMapQuib> map{
        {1, {1, 1, "1", {{0, 0}}}},
        {2, {2, 2, "1111", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
        {3, {1, 2, "11", {{0, 0}, {0, 1}}}},
        {4, {2, 1, "11", {{0, 0}, {1, 0}}}},
        {5, {1, 3, "111", {{0, 0}, {0, 1}, {0, 2}}}},
        {6, {3, 1, "111", {{0, 0}, {1, 0}, {2, 0}}}},
        {7, {3, 3, "010111010", {{0, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}}}},
        {8, {3, 2, "111100", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}}},
        {9, {2, 3, "110101", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}}},
        {10, {3, 2, "001111", {{0, 0}, {0, 1}, {-1, 1}, {-2, 1}}}},
        {11, {2, 3, "101011", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}}},
        {12, {3, 2, "111001", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}}},
        {13, {2, 3, "111010", {{0, 0}, {1, 0}, {0, 1}, {0, 2}}}},
        {14, {3, 2, "100111", {{0, 0}, {0, 1}, {1, 1}, {2, 1}}}},
        {15, {2, 3, "010111", {{0, 0}, {0, 1}, {0, 2}, {-1, 2}}}},
        {16, {3, 2, "111010", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}}},
        {17, {2, 3, "101110", {{0, 0}, {0, 1}, {1, 1}, {0, 2}}}},
        {18, {2, 3, "011101", {{0, 0}, {-1, 1}, {0, 1}, {0, 2}}}},
        {19, {3, 2, "010111", {{0, 0}, {-1, 1}, {0, 1}, {1, 1}}}},
        {20, {2, 2, "1011", {{0, 0}, {0, 1}, {1, 1}}}},
        {21, {2, 2, "1110", {{0, 0}, {1, 0}, {0, 1}}}},
        {22, {2, 2, "0111", {{0, 0}, {0, 1}, {-1, 1}}}},
        {23, {2, 2, "1101", {{0, 0}, {1, 0}, {1, 1}}}},
        {24, {1, 1, "1", {{0, 0}}}},
        {25, {2, 2, "1111", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
        {26, {1, 2, "11", {{0, 0}, {0, 1}}}},
        {27, {2, 1, "11", {{0, 0}, {1, 0}}}},
        {28, {1, 3, "111", {{0, 0}, {0, 1}, {0, 2}}}},
        {29, {3, 1, "111", {{0, 0}, {1, 0}, {2, 0}}}},
        {30, {3, 3, "010111010", {{0, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}}}},
        {31, {3, 2, "111100", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}}},
        {32, {2, 3, "101011", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}}},
        {33, {3, 2, "001111", {{0, 0}, {0, 1}, {-1, 1}, {-2, 1}}}},
        {34, {2, 3, "110101", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}}},
        {35, {3, 2, "100111", {{0, 0}, {0, 1}, {1, 1}, {2, 1}}}},
        {36, {3, 2, "100111", {{0, 0}, {0, 1}, {1, 1}, {2, 1}}}},
        {37, {3, 2, "111001", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}}},
        {38, {2, 3, "010111", {{0, 0}, {0, 1}, {0, 2}, {-1, 2}}}},
        {39, {3, 2, "111010", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}}},
        {40, {2, 3, "101110", {{0, 0}, {0, 1}, {1, 1}, {0, 2}}}},
        {41, {3, 2, "010111", {{0, 0}, {-1, 1}, {0, 1}, {1, 1}}}},
        {42, {2, 3, "011101", {{0, 0}, {-1, 1}, {0, 1}, {0, 2}}}},
        {43, {2, 2, "1011", {{0, 0}, {0, 1}, {1, 1}}}},
        {44, {2, 2, "1110", {{0, 0}, {1, 0}, {0, 1}}}},
        {45, {2, 2, "1101", {{0, 0}, {1, 0}, {1, 1}}}},
        {46, {2, 2, "0111", {{0, 0}, {0, 1}, {-1, 1}}}},
        {47, {3, 2, "111111", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}}},
        {48, {2, 3, "111111", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}}},
        {49, {3, 3, "111111111", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}}},
        {50, {4, 2, "11111000", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}}},
        {51, {2, 4, "10101011", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}}},
        {52, {2, 4, "11010101", {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}}},
        {53, {4, 2, "00011111", {{0, 0}, {0, 1}, {-1, 1}, {-2, 1}, {-3, 1}}}},
        {54, {4, 2, "11110001", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}}},
        {55, {4, 2, "10001111", {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}}},
        {56, {2, 4, "11101010", {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}}}},
        {57, {2, 4, "01010111", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, 3}}}},
        {58, {2, 4, "11111111", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}}},
        {59, {4, 2, "11111111", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}}},
        {60, {3, 4, "111111111111", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}}},
        {61, {4, 3, "111111111111", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}}},
        {62, {3, 3, "100111100", {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}}},
        {63, {3, 3, "111010010", {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}}},
        {64, {3, 3, "010010111", {{0, 0}, {0, 1}, {-1, 2}, {0, 2}, {1, 2}}}},
        {65, {3, 3, "001111001", {{0, 0}, {0, 1}, {-2, 1}, {-1, 1}, {0, 2}}}},
    };
    // Ids run from 1 to 65 without a gap. Outlines of low ids come back under higher ones, but at
    // no fixed distance: entry 9 returns as 34 and entry 11 as 32, so adding a constant to an id
    // does not find its twin.
    return map;
}

// Obstacles have their own numbering, separate from the shapes. Id 3 here is two cells along x,
// while shape 3 is two cells along y, so an id looked up in the wrong table can still find an
// entry, just not the right one.
const std::map<int, BlockShapeMapQuib>& GameLevelConfigQuib::ObsMap() {
    // ObstacleEntry runs once per row, on the first call; C++ guarantees a single build even if
    // threads arrive together. Hollow outlines need no special care, since a box cell that no
    // offset names stays '0'. Obstacle 8 lists 10 cells in a 4 by 4 box and gets
    // "1001100110011111". Obstacle 10 has x from -1 to 1 and y up to 7, so its 10 cells sit in a
    // box 3 wide and 8 high.
    static const std::map<int, BlockShapeMapQuib> map{
        {1, ObstacleEntry({{0, 0}})},  // 障碍物1格
        {2, ObstacleEntry({{0, 0}, {0, 1}})},  // 障碍物竖2格
        {3, ObstacleEntry({{0, 0}, {1, 0}})},  // 障碍物横2格
        {4, ObstacleEntry({{0, 0}, {0, 1}, {0, 2}})},  // 障碍物竖3格
        {5, ObstacleEntry({{0, 0}, {1, 0}, {2, 0}})},  // 障碍物横3格
        {6, ObstacleEntry({{0, 0}, {0, 1}, {0, 2}, {0, 3}})},  // 障碍物竖4格
        {7, ObstacleEntry({{0, 0}, {1, 0}, {2, 0}, {3, 0}})},  // 障碍物横4格
        {8, ObstacleEntry({{0, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}})},  // 障碍物U朝下
        {9, ObstacleEntry({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {3, 2}, {0, 3}, {3, 3}})},  // 障碍物U朝上
        {10, ObstacleEntry({{0, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}})},  // 障碍物十朝上
        {11, ObstacleEntry({{0, 0}, {0, 1}, {0, 2}, {1, 2}})},  // 障碍物L右下
        {12, ObstacleEntry({{0, 0}, {0, 1}, {-1, 2}, {0, 2}})},  // 障碍物L左下
        {13, ObstacleEntry({{0, 0}, {1, 0}, {0, 1}, {0, 2}})},  // 障碍物L右上
        {14, ObstacleEntry({{0, 0}, {1, 0}, {1, 1}, {1, 2}})},  // 障碍物L左上
    };
    return map;
}

// The pointer leads into the static table: the caller must not delete it, and it stays good while
// the program runs. An id outside the table, such as 0 or 66, gives null, so check the result
// before reading it.
const BlockShapeMapQuib* GameLevelConfigQuib::FindShape(int shapeID) {
    auto it = ShapeMap().find(shapeID);
    // Both calls to ShapeMap return the same map, which is what makes comparing an iterator from
    // one with the end of the other valid. It would break if the accessor returned a copy.
    return it == ShapeMap().end() ? nullptr : &it->second;
}

// Works like FindShape, over ids 1 to 14. A number that is valid for a shape can be null here, as
// 15 is.
const BlockShapeMapQuib* GameLevelConfigQuib::FindObs(int obstacleID) {
    auto it = ObsMap().find(obstacleID);
    return it == ObsMap().end() ? nullptr : &it->second;
}

// Keys and texts as the screens use them. The first block is the original table; the blocks after
// it hold the texts the screens show beyond it, one block per screen, in both languages.
const std::map<std::string, LanguageTxt>& GameLevelConfigQuib::language() {
    // Each row is the key, then the Chinese text, then the English one; swapped texts would still
    // compile. Long texts are several literals that the compiler joins, so the comma between the
    // two languages is all that separates them. The texts have no placeholders: amounts such as 20
    // seconds, 450 gold or 30 minutes are typed in, so a change to one of those rules also needs
    // its texts changed, in both languages.
    static const std::map<std::string, LanguageTxt> table{
        {"jinbibuzu", {"金币不足", "Not enough gold"}},
        {"gadsjiazai", {"广告加载中...", "AD loading..."}},
        {"gadsbofang", {"广告播放中…\n（模拟广告）", "Advert playing…\n(simulated advert)"}},
        {"tilibuzu", {"体力不足", "Not enough energy"}},
        {"jixu", {"继续", "CONTINUE"}},
        {"likai", {"离开", "Leave"}},
        {"likaitishi", {"重新挑战将消耗1点生命值", "Proceeding will cost you 1 life"}},
        {"goumai", {"购买道具", "Buy Booster"}},
        {"shibai", {"挑战未成功", "Level Failed!"}},
        {"zaishiyici", {"再试一次", "Retry"}},
        {"homeui", {"返回主页", "Home"}},
        {"jixuyouxi", {"继续游戏", "CONTINUE"}},
        {"zanting", {"暂停", "PAUSE"}},
        {"gouamidaoju", {"购买", "Buy"}},
        {"levelname", {"关卡 ", "LEVEL"}},
        {"chongwan", {"重新挑战 ", "Retry"}},
        {"adsbuy", {"获取 ", "Get"}},
        {"shezhi", {"设置 ", "Settings"}},
        {"yinxiao", {"音效", "Audio"}},
        {"yinyue", {"音乐", "Music"}},
        {"zhendong", {"震动", "Vibration"}},
        {"kaishiyouxi", {"开始游戏", "PLAY"}},
        {"rankno", {"暂未开通", "PLAY"}},
        {"fuhuo", {"复活", "Revive"}},
        {"xiayiguan", {"跳过关卡", "Skip Level"}},
        {"tuichutishi", {"退出挑战将消耗1点生命值", "Exiting the challenge will consume 1 life"}},

        // ---- notices ----
        {"tilimanle", {"当前体力已满", "Lives are already full"}},
        {"cundangzhidu", {"进度暂时无法保存，将稍后重试", "Progress cannot be saved right now"}},

        // ---- splash, privacy consent, sign-in ----
        {"youximing", {"Tintway", "Tintway"}},
        {"youxibiaoyu", {"滑动色块，让每块都从同色的门离开", "Slide each block out through a door of its colour"}},
        {"jiazaizhong", {"加载中…", "Loading..."}},
        {"yinsibiaoti", {"隐私政策", "Privacy Policy"}},
        {"yinsineirong",
         {"欢迎来到 Tintway！开始游戏前，请阅读我们如何对待你的信息：\n"
          "• 游戏进度（关卡、金币、体力和设置）只保存在本设备上。\n"
          "• 登录账号只用于确认你的身份，我们不会读取你的通讯录、位置或照片。\n"
          "• 广告由第三方广告服务提供，它可能使用设备标识来展示和统计广告。\n"
          "• 震动只在你打开震动开关时使用。\n"
          "• 卸载游戏即可删除本设备上的全部游戏数据。",
          "Welcome to Tintway! Before you play, please read how we treat your information:\n"
          "• Your progress (levels, gold, lives and settings) is kept only on this device.\n"
          "• Signing in only confirms who you are; we never read your contacts, location or photos.\n"
          "• Adverts come from a third-party advertising service, which may use a device identifier "
          "to show and count them.\n"
          "• Vibration is used only while its switch is on.\n"
          "• Uninstalling the game removes all of its data from this device."}},
        {"yinsitishi", {"点击“同意”即表示你已阅读并接受以上条款", "By tapping AGREE you accept the terms above"}},
        {"tongyi", {"同意", "AGREE"}},
        {"butongyi", {"不同意", "DECLINE"}},
        {"denglubiaoti", {"账号登录", "Sign In"}},
        {"denglushuoming", {"登录账号后即可开始游戏", "Sign in to your account to start playing"}},
        {"denglu", {"登录", "SIGN IN"}},
        {"dengluzhong", {"正在登录…", "Signing in..."}},
        {"denglushibai", {"登录失败，请重试", "Sign-in failed. Please try again."}},

        // ---- home screen, bottom bar, rank page ----
        {"tiliyiman", {"已满", "Full"}},
        {"tabzhuye", {"主页", "Home"}},
        {"tabpaihang", {"排行", "Rank"}},
        {"tabjinbi", {"金币", "Gold"}},
        {"gengduoyouxi", {"更多游戏", "More Games"}},
        {"jingqingqidai", {"更多好玩的游戏即将上线，敬请期待！", "More games are coming soon!"}},
        {"paihangbang", {"排行榜", "Ranking"}},
        {"rankkaitong", {"排行榜暂未开通，敬请期待", "The ranking is not open yet. Stay tuned!"}},
        {"dangqianguanka", {"当前关卡", "Current level"}},
        {"paihangtishi", {"过关越多，排名越靠前", "Clear more levels to climb the ranking"}},

        // ---- level screen, booster bar ----
        {"lvtitle", {"关卡", "LEVEL"}},
        {"lvhard", {"困难", "HARD"}},
        {"lvhammer", {"锤子", "Hammer"}},
        {"lvhairdryer", {"吹风机", "Hairdryer"}},
        {"lvclock", {"时钟", "Clock"}},
        {"lvhammertip", {"点方块：敲掉它的一层冰、锁或绳子，或把它砸碎", "Tap a block: it loses one ice, lock or rope, or shatters"}},
        {"lvhairdryertip", {"点方块：同色方块各去一层冰、锁或绳，或被吹走", "Tap a block: each block of its colour loses one ice, lock or rope, or flies off"}},

        // ---- result, revival, life cost ----
        {"jieguoguoguan", {"恭喜过关", "LEVEL CLEAR!"}},
        {"jieguojiangli", {"过关奖励", "Reward"}},
        {"jieguolingqu", {"领取", "COLLECT"}},
        {"jieguoshiming", {"失去 1 点生命值", "You lost 1 life"}},
        {"fuhuoshijiandao", {"时间到！", "Time's Up!"}},
        {"fuhuozhadan", {"炸弹爆炸了！", "Boom!"}},
        {"fuhuoshijiantishi", {"复活后再给你 20 秒", "Revive to get 20 more seconds"}},
        {"fuhuozhadantishi", {"复活后炸弹重新倒数 21 秒", "Revive and the bomb counts 21 seconds again"}},
        {"chongwanbiaoti", {"重新挑战", "Replay"}},
        {"chongwanqueding", {"重新挑战", "REPLAY"}},
        {"quxiao", {"取消", "CANCEL"}},

        // ---- store, booster offer ----
        {"sdtitle", {"道具商店", "Boosters"}},
        {"sdtitlehp", {"补充体力", "Get a Life"}},
        {"sdtitlegold", {"免费金币", "Free Gold"}},
        {"sdclock", {"时钟", "Clock"}},
        {"sdclocktip", {"每个时钟让本关多出 20 秒", "Each clock adds 20 seconds to the level"}},
        {"sdhammer", {"锤子", "Hammer"}},
        {"sdhammertip", {"敲掉方块的一层冰、锁或绳子，或把它砸碎", "Knocks one ice, lock or rope off a block, or shatters it"}},
        {"sdhairdryer", {"吹风机", "Hairdryer"}},
        {"sdhairdryertip", {"同色方块各去一层冰、锁或绳子，或被吹走", "Every block of one colour loses one ice, lock or rope, or flies off"}},
        {"sdgold", {"金币", "Gold"}},
        {"sdgoldtip", {"看一段视频，免费领取金币", "Watch a short video for free gold"}},
        {"sdhp", {"体力", "Life"}},
        {"sdhpnow", {"当前体力", "Lives now"}},
        {"sdhpnext", {"下次恢复", "Next life in"}},
        {"sdbuy", {"购买", "BUY"}},
        {"sdfree", {"免费", "FREE"}},
        {"sdfreeget", {"免费领取", "GET FREE"}},
        {"djtitle", {"道具助力", "Need a Hand?"}},
        {"djshuoming", {"这关有点难？带上道具再试一次！", "Tough level? Take a booster along this time!"}},
        {"djuse", {"使用", "USE"}},
        {"djfree", {"免费获取", "GET FREE"}},
        {"djowned", {"拥有", "Owned"}},

        // ---- gold screen ----
        {"paytitle", {"获取金币", "Get Gold"}},
        {"payyongtu", {"金币可以购买道具、体力和复活", "Spend gold on boosters, lives and revivals"}},
        {"payadsgold", {"看广告领取，每天3次", "Watch an ad for free gold, 3 a day"}},
        {"payget", {"领取", "GET"}},
        {"payhp", {"补充体力", "Refill Lives"}},
        {"payhpprice", {"450金币购买1点体力", "1 life for 450 gold"}},
        {"paybuy", {"购买", "BUY"}},
        {"payhpinfo", {"每30分钟恢复1点体力，最多5点", "A life comes back every 30 minutes, up to 5"}},

        // ---- pause, settings ----
        {"yuyan", {"语言", "Language"}},
        {"yuyanming", {"中文", "English"}},

        // ---- tutorials ----
        {"guidezhidao", {"知道了", "GOT IT"}},
        {"guidelingqu", {"领取", "CLAIM"}},
        {"guideitemtime", {"点时钟，多 20 秒！", "Tap the clock for 20 more seconds!"}},
        {"guideitemhammer", {"点锤子，再点一个方块。", "Tap the hammer, then a block."}},
        {"guideitemhairdrye", {"点吹风机，再点一个方块。", "Tap the hairdryer, then a block."}},
        {"guidet1", {"冰冻方块", "Frozen Blocks"}},
        {"guide1a", {"冰冻的方块不能移动。", "A frozen block cannot move."}},
        {"guide1b", {"每离开一个方块，冰就化掉一层。", "Each block that leaves melts one layer."}},
        {"guidet2", {"新道具：时钟", "The Clock"}},
        {"guide2a", {"时钟让本关多出 20 秒。", "A clock adds 20 seconds to the level."}},
        {"guide2b", {"送你 2 个！", "Here are 2 for free!"}},
        {"guidet3", {"新道具：锤子", "The Hammer"}},
        {"guide3a", {"锤子去掉方块的一层阻碍，", "Hammer a block: it loses one handicap,"}},
        {"guide3b", {"没有阻碍的方块直接砸碎。送你 2 个！", "or shatters when it has none. 2 for free!"}},
        {"guidet4", {"箭头方块", "Arrow Blocks"}},
        {"guide4a", {"带箭头的方块只能沿箭头方向移动。", "An arrow block slides only along its arrows."}},
        {"guidet5", {"新道具：吹风机", "The Hairdryer"}},
        {"guide5a", {"吹风机吹向同色的所有方块，", "It blows on every block of one colour:"}},
        {"guide5b", {"去掉一层阻碍或把它们吹走。", "each loses a handicap or flies off."}},
        {"guidet6", {"锁和钥匙", "Locks and Keys"}},
        {"guide6a", {"带锁的方块不能移动。", "A locked block cannot move."}},
        {"guide6b", {"钥匙方块离开时，锁就打开一层。", "Each key block that leaves opens one step."}},
        {"guidet35", {"绳子和剪刀", "Ropes and Scissors"}},
        {"guide35a", {"被绳子捆住的方块不能移动。", "A roped block cannot move."}},
        {"guide35b", {"同色的剪刀方块离开时剪断绳子。", "Scissors of its colour cut it as they leave."}},
        {"guidet44", {"彩色闸门", "Colour Gates"}},
        {"guide44a", {"只有同色的方块能通过闸门，", "Only blocks of its colour may cross a gate;"}},
        {"guide44b", {"其他方块会被挡住。", "it stops all the others."}},
        {"guidet52", {"粘连方块", "Linked Blocks"}},
        {"guide52a", {"粘在一起的方块一起移动，", "Linked blocks move as one;"}},
        {"guide52b", {"每一块都从同色的门离开。", "each part leaves through a door of its colour."}},
        {"guidet51", {"炸弹方块", "Bomb Blocks"}},
        {"guide51a", {"炸弹在倒数，", "A bomb counts down:"}},
        {"guide51b", {"在数到 0 之前让它离开！", "get it out before it reaches 0!"}},
        {"guidet60", {"星星方块", "Star Blocks"}},
        {"guide60a", {"星星方块只能从带星星的门离开。", "A star block leaves only through a star door."}},
        {"guidet75", {"冰冻的门", "Frozen Doors"}},
        {"guide75a", {"冰冻的门不能通过。", "No block passes a frozen door."}},
        {"guide75b", {"每离开一个方块，冰就化掉一层。", "Each block that leaves melts one layer."}},
        {"guidet110", {"藏起来的方块", "Hidden Blocks"}},
        {"guide110a", {"有的方块里面藏着另一个方块，", "Some blocks carry another block inside;"}},
        {"guide110b", {"外面的方块离开后它就出现。", "it appears once the outer one has left."}},
        {"guidet160", {"机关门", "Mechanical Doors"}},
        {"guide160a", {"每有一个方块离开，", "After every block that leaves,"}},
        {"guide160b", {"机关门就在开和关之间切换。", "a mechanical door opens or shuts."}},
        {"guidet210", {"会走的锁", "Walking Locks"}},
        {"guide210a", {"锁住的门不能通过。", "No block passes a locked door."}},
        {"guide210b", {"每离开一个方块，锁就走到下一扇门。", "After each exit it walks to the next door."}},
        {"guidet270", {"木箱", "Crates"}},
        {"guide270a", {"木箱盖住下面的方块。", "A crate covers the blocks under it."}},
        {"guide270b", {"每离开一个方块数字减一，到 0 就消失。", "Each exit takes 1 off; at 0 it is gone."}},
        {"guidet272", {"大障碍物", "Large Obstacles"}},
        {"guide272a", {"障碍物固定不动，", "Obstacles never move:"}},
        {"guide272b", {"让方块绕过它们。", "slide your blocks around them."}},
    };
    // A key written twice raises no error: the map keeps one row and drops the other, so search
    // the table before adding a key. The map sorts by key, which means the order of the rows above
    // matters only to people reading them.
    return table;
}

// Language 1, the number of LanguageEnum::Zw, selects Chinese; any other number, 0 included,
// selects English. For "jixu", 1 gives "继续" and 2 gives "CONTINUE".
std::string GameLevelConfigQuib::Getlanguage(const std::string& stxt, int languageEnum) {
    // Bound by reference, because a plain auto would copy the whole table on each lookup.
    const auto& t = language();
    auto it = t.find(stxt);
    // An unknown key gives an empty string, with no log entry and no fallback to the key. A
    // misspelt key therefore shows up as a missing label, since Text::Paint draws nothing for an
    // empty text. Keys must match exactly, case included.
    if (it == t.end()) return {};
    // The caller gets its own copy and may append to it without touching the table. The text comes
    // exactly as written, with the trailing space that some Chinese rows have and their English
    // texts lack, as in "levelname", so code that joins a number to it gets different spacing in
    // each language.
    return languageEnum == 1 ? it->second.ZW : it->second.EN;
}
