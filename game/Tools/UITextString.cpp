/*
 * Looks the label's text up by its key; an empty key leaves the text as it is.
 */
#include "game/Tools/UITextString.h"

#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameMgr.h"

void UITextString::Refresh() {
    if (strTxt.empty()) return;
    if (auto* label = GetComponent<engine::Text>()) label->text = GameLevelConfigQuib::Getlanguage(strTxt);
}
