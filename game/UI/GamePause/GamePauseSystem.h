#pragma once
// The pause screen during a level and the settings screen on the home page: one panel. Both hold
// the sound-effect, music and vibration switches (stored at once; 0 means on) and the language
// choice; over a level it also offers to continue, to go home (a life, once the first move is
// made) and to skip the level for a rewarded advert; on the home page only a close key.
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Base/SystemBase.h"

class GamePausePanel : public UIBase {
public:
    engine::Ref<engine::Object> uCost;  // the leave confirmation
    engine::Ref<engine::Text> uLevel;   // its level line
    engine::Ref<engine::Object> uSetting;
    engine::Ref<engine::Object> uiAudioOn;
    engine::Ref<engine::Object> uiMusicOn;
    engine::Ref<engine::Object> uiZhenDOn;
    engine::Ref<engine::Object> btnHome;
    engine::Ref<engine::Object> uContinue;
    engine::Ref<engine::Object> uNext;
    engine::Ref<engine::Object> uClose;

    // Built with the panel: the panel face (its height follows the mode), its title label, and
    // each switch row's icon, which shows the switch's state as well as its marker does.
    engine::Ref<engine::Object> uPanel;
    engine::Ref<engine::Text> uTitle;
    engine::Ref<engine::Image> uiAudioIcon;
    engine::Ref<engine::Image> uiMusicIcon;
    engine::Ref<engine::Image> uiZhenDIcon;

    void InitUI() override;
    void HideView() override {}

    void OnBtnContinue();
    void OnBtnBackMain();
    void OnBtnBackMain2();
    void OnBtnNextLevel();
    void OnBtnAudio();
    void OnBtnMusic();
    void OnBtnZhenDong();
    // Chinese <-> English, redrawn at once and kept for the next run.
    void OnBtnLanguage();

protected:
    bool wantsUpdate() const override { return false; }

private:
    void ShowSwitches();
    // The panel as tall as this mode needs, and each key's icon and label centred as one group in
    // the language in force.
    void LayOut(bool inLevel);
    void LayOutKeys();
    // The leave confirmation: home and skip give way to its leave key, continue takes their row
    // and the panel loses the row it no longer needs.
    void LayOutLeaving();
};

class GamePauseSystem : public SystemView<GamePauseSystem, true> {
};
