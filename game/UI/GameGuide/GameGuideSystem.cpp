#include "game/UI/GameGuide/GameGuideSystem.h"

void GameGuideSystem::CloseView(std::function<void()> action) {
    if (uiView) uiView->SetActive(false);
    if (iBase) iBase->HideView();
    if (CallBack) {
        auto cb = std::move(CallBack);
        CallBack = nullptr;
        cb();
    }
    SystemBase<GameGuideSystem>::CloseView(std::move(action));
}
