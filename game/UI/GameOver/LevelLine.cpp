#include "game/UI/GameOver/LevelLine.h"

#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameMgr.h"

namespace {
LanguageEnum current() {
    const GameMgr* mgr = GameMgr::Instance();
    return mgr ? mgr->language : GameMgr::ChosenLanguage();
}
}  // namespace

std::string LevelLine::Text(int level) {
    // The table's Chinese word ends in a space and the English one does not: one space either way.
    std::string word = GameLevelConfigQuib::Getlanguage("levelname");
    while (!word.empty() && word.back() == ' ') word.pop_back();
    return word + " " + std::to_string(level);
}

void LevelLine::Show(int level) {
    level_ = level;
    shown_ = current();
    if (auto* t = GetComponent<engine::Text>()) t->text = Text(level);
}

void LevelLine::Update() {
    if (current() != shown_) Show(level_);
}
