#pragma once
// Screen controllers: one plain object per screen and scene, made on first use and gone with the
// scene, owning one panel. A screen is open exactly while its panel object is active.
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/Base/UIBase.h"

template <typename T>
class SystemBase {
public:
    virtual ~SystemBase() = default;

    static T& Instance() { return engine::Scene::Require("screen controller").context().template Get<T>(); }

    engine::Ref<engine::Object> uiView;
    engine::Ref<engine::RectTransform> uiCenter;
    engine::Ref<UIBase> iBase;

    virtual void InitView(engine::Object* ui) {
        if (!ui) return;
        uiView = ui;
        iBase = ui->GetComponent<UIBase>();
        uiCenter = ui->GetComponent<engine::RectTransform>();
    }
    virtual void ShowView(std::function<void()> action = {}) {
        if (action) action();
    }
    virtual void CloseView(std::function<void()> action = {}) {
        if (action) action();
    }

    bool IsOpen() const { return uiView && uiView->activeSelf(); }
};

// The way every controller opens and closes its panel; CloseRunsHideView says whether closing
// also lets the panel clean up.
template <typename T, bool CloseRunsHideView>
class SystemView : public SystemBase<T> {
public:
    void ShowView(std::function<void()> action = {}) override {
        if (this->uiView) {
            this->uiView->SetActive(true);
            if (this->iBase) this->iBase->InitUI();
        }
        SystemBase<T>::ShowView(std::move(action));
    }
    void CloseView(std::function<void()> action = {}) override {
        if (this->uiView) this->uiView->SetActive(false);
        if (CloseRunsHideView && this->iBase) this->iBase->HideView();
        SystemBase<T>::CloseView(std::move(action));
    }

    // The bound panel as its own type (none when unbound).
    template <typename P>
    P* panel() const {
        return dynamic_cast<P*>(this->iBase.get());
    }
};
