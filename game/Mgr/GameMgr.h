#pragma once
// The start-up manager: binds every screen controller to its panel at the first frame, shows the
// splash and the home screen, routes after the splash (consent, sign-in), keeps the language of
// all texts, and shows the one-line notices of the whole game (the toast).
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/Singleton.h"

class GameMgr : public Singleton<GameMgr> {
public:
    engine::Ref<engine::Object> uiInitPanel;
    engine::Ref<engine::Object> uiLevelPanel;
    engine::Ref<engine::Object> uiOverPanel;
    engine::Ref<engine::Object> uiCostPanel;
    engine::Ref<engine::Object> uiBuyPanel;
    engine::Ref<engine::Object> uiGuidePanel;
    engine::Ref<engine::Object> uiRankQuibPanel;
    engine::Ref<engine::Object> uiLoginPanel;
    engine::Ref<engine::Object> uiYingSiPanel;
    engine::Ref<engine::Object> uiRevivePanel;
    engine::Ref<engine::Object> uiUseItemPanel;
    engine::Ref<engine::Object> uiPause;
    engine::Ref<engine::Object> uiPay;
    engine::Ref<engine::Object> uiSplashPanel;
    engine::Ref<engine::Object> uErrorlog;
    engine::Ref<engine::Text> txtErrorlog;
    LanguageEnum language = LanguageEnum::Zw;
    engine::RoutineHandle mTime;

    // The player's stored choice of language ("hw_gamelanguage": 1 Chinese, 2 English; missing
    // means Chinese), overridden for one run by the setting "lang" (--lang zh|en).
    inline static const std::string gamelanguage = "gamelanguage";
    static LanguageEnum ChosenLanguage();

    void ShowError(const std::string& v);
    void StartGameMain();
    void InitGameLanguage();
    // Switches every text and picture of the game at once, and keeps the choice.
    void SetLanguage(LanguageEnum lang);

protected:
    void Start() override;
    // The back key (game/Mgr/GameBackKey.h).
    void Update() override;

private:
    engine::Routine HideError();
    void RefreshTexts();
};
