#include "game/UI/GamePause/GamePauseSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/GameAudio.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

// A switch's row icon: the plain glyph while on, the struck-through one while off.
void drawIcon(const Ref<Image>& icon, const char* glyph, bool on) {
    if (icon) icon->sprite = UIStyle::IconSprite(on ? std::string(glyph) : std::string(glyph) + "_off");
}

// One switch: 0 (on) becomes 1 (off) and back (through `write`, which may also apply it); the
// marker and the icon follow.
template <typename Write>
void flip(const PrefInt& value, const Ref<Object>& marker, const Ref<Image>& icon, const char* glyph, Write write) {
    const bool nowOn = value != 0;
    write(nowOn);
    SetActive(marker, nowOn);
    drawIcon(icon, glyph, nowOn);
}

// Over a level the home key, continue and skip; on the home page only the close key.
void leaveToHome() {
    if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
    GamePauseSystem::Instance().CloseView();
    GameLevelSystem::Instance().CloseView();
    GameInitSystem::Instance().ShowView();
}

// "关卡 12", "LEVEL 12": the table's English word has no space of its own.
std::string LevelLine(int level) {
    std::string word = GameLevelConfigQuib::Getlanguage("levelname");
    if (!word.empty() && word.back() != ' ') word += ' ';
    return word + std::to_string(level);
}

}  // namespace

void GamePausePanel::InitUI() {
    SetActive(uSetting, true);
    SetActive(uCost, false);
    ShowSwitches();
    const bool inLevel = GameLevelSystem::Instance().IsOpen();
    SetActive(btnHome, inLevel);
    SetActive(uContinue, inLevel);
    SetActive(uNext, inLevel);
    SetActive(uClose, !inLevel);
    // The title says what the screen is this time.
    if (uTitle)
        if (auto* key = uTitle->GetComponent<UITextString>()) {
            key->strTxt = inLevel ? "zanting" : "shezhi";
            key->Refresh();
        }
    LayOut(inLevel);
    UIStyle::OpenPanel(gameObject());
}

void GamePausePanel::ShowSwitches() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const bool audio = cfg->GeteffectAudioOnOff == 0, music = cfg->GetBackGroundAudioOnOff == 0,
               vibration = cfg->GetopenzhendongOnOff == 0;
    SetActive(uiAudioOn, audio);
    SetActive(uiMusicOn, music);
    SetActive(uiZhenDOn, vibration);
    drawIcon(uiAudioIcon, "sound", audio);
    drawIcon(uiMusicIcon, "music", music);
    drawIcon(uiZhenDIcon, "vibration", vibration);
}

void GamePausePanel::OnBtnContinue() { GamePauseSystem::Instance().CloseView(); }

// The sound switches take effect at once: effects playing stop, the music stops or starts.
void GamePausePanel::OnBtnAudio() {
    if (GameConfig* cfg = GameConfig::Instance())
        flip(cfg->GeteffectAudioOnOff, uiAudioOn, uiAudioIcon, "sound", [](bool on) { GameAudio::SetEffectsOn(on); });
}

void GamePausePanel::OnBtnMusic() {
    if (GameConfig* cfg = GameConfig::Instance())
        flip(cfg->GetBackGroundAudioOnOff, uiMusicOn, uiMusicIcon, "music", [](bool on) { GameAudio::SetMusicOn(on); });
}

void GamePausePanel::OnBtnZhenDong() {
    if (GameConfig* cfg = GameConfig::Instance())
        flip(cfg->GetopenzhendongOnOff, uiZhenDOn, uiZhenDIcon, "vibration",
             [cfg](bool on) { cfg->GetopenzhendongOnOff = on ? 0 : 1; });
}

void GamePausePanel::OnBtnLanguage() {
    if (GameMgr* mgr = GameMgr::Instance())
        mgr->SetLanguage(mgr->language == LanguageEnum::En ? LanguageEnum::Zw : LanguageEnum::En);
    LayOutKeys();
}

void GamePausePanel::OnBtnBackMain() {
    MapMgr* map = MapMgr::Instance();
    if (map && map->bPlay) {
        // A level under way costs a life to leave: ask first.
        SetActive(uSetting, false);
        SetActive(uCost, true);
        // Its leave key is the way home now; continue stays as the way back.
        LayOutLeaving();
        if (uLevel)
            if (GameConfig* cfg = GameConfig::Instance())
                uLevel->text = LevelLine(cfg->GameLevelID);
        return;
    }
    leaveToHome();
    if (Ads* ads = Ads::instance()) ads->CloseBanner();
}

void GamePausePanel::OnBtnBackMain2() {
    if (GameConfig* cfg = GameConfig::Instance()) {
        PrefBatch leave;
        cfg->GamelevelHP -= 1;
        cfg->ChackHuiFuTime();
    }
    leaveToHome();
}

void GamePausePanel::OnBtnNextLevel() {
    const Ref<GamePausePanel> self(this);
    auto skip = [self] {
        if (!self) return;
        GameConfig* cfg = GameConfig::Instance();
        if (!cfg) return;
        {
            PrefBatch skipped;
            cfg->Gamefaillevel = 0;
            cfg->GamefaillevelCount = 0;
            cfg->GameLevelID = std::min(cfg->GameLevelID + 1, GameConfig::MaxLevelID);
        }
        if (MapMgr* map = MapMgr::Instance()) map->DestroyMap();
        GameLevelSystem::Instance().ShowView();  // builds the new level
        GamePauseSystem::Instance().CloseView();
    };
    auto refused = [] {
        if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage("gadsjiazai"));
    };
    Ads* ads = Ads::instance();
    if (!ads) {
        Log::Error("no advert bridge \"{}\": the level is not skipped", Ads::kObjectName);
        refused();
        return;
    }
    ads->ShowRewardAds(skip, refused);
}
