#pragma once
// A label that reads "关卡 12" / "LEVEL 12": the table's level word, one space, a number. The
// word follows a change of language at once; the number is the caller's.
#include <string>

#include "engine/core/Object.h"
#include "game/Base/GameEnums.h"

class LevelLine : public engine::Component {
public:
    // The line for `level` in the language in force.
    static std::string Text(int level);
    // Shows `level` on this object's label.
    void Show(int level);
    int level() const { return level_; }

protected:
    void Update() override;

private:
    int level_ = 0;
    LanguageEnum shown_ = LanguageEnum::None;
};
