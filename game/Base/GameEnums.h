#pragma once
// Enumerations shared by the board, the profile and the screens.

enum class GameRunState : int { None = 0, Win = 1, Lose = 2 };

enum class UseItemType : int { None = 0, Hammer = 1, Hairdrye = 2, Clock = 3 };

enum class BuyType : int { None = 0, Time = 1, ChuiZi = 2, Chui = 3, Gold = 4, HP = 5 };

enum class LanguageEnum : int { None = 0, Zw = 1, En = 2 };

// Door sides use the same numbers.
enum class ExitShapeDirection : int { None = 0, UpExit = 1, DownExit = 2, LeftExit = 3, RightExit = 4 };

enum class GuideType : int {
    None = 0,
    SevenGuide = 1,
    TimeGuide = 2,
    HammerGuide = 3,
    FifteenGuide = 4,
    HairdryeGuide = 5,
    TwentyFiveGuide = 6,
    ThreetyFiveGuide = 7,
    FortyFourGuide = 8,
    CompositeBlockGuide = 9,
    FiftyOneGuide = 10,
    SixtyGuide = 11,
    SeventyFiveGuide = 12,
    OneHundredAndTenGuide = 13,
    OneHundredAndSixtyGuide = 14,
    JumpDoorGuide = 15,
    WoodBoxGuid = 16,
    ObstacleBoxGuid = 17,
};
